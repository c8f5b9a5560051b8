// The entry point of fieldlines, the program in a window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/texts.h"

#ifndef FIELDLINES_VERSION
#define FIELDLINES_VERSION "0"
#endif

namespace {

void PrintUsage() { std::fputs(Text(TextId::WindowUsage), stdout); }

}  // namespace

int main(int argc, char** argv) {
  // --lang first, so that every message after it is in that language.
  int first = 1;
  if (argc > first && std::strncmp(argv[first], "--lang", 6) == 0) {
    const char* code = argv[first][6] == '=' ? argv[first] + 7 : nullptr;
    if (argv[first][6] == 0 && argc > first + 1) code = argv[++first];
    if (code == nullptr || !ParseLanguage(code, InterfaceLanguage)) {
      std::fprintf(stderr, "fieldlines: %s '%s'\n", Text(TextId::BadLanguage), code == nullptr ? "" : code);
      return 2;
    }
    ++first;
  }
  if (argc == first + 1 && std::strcmp(argv[first], "--help") == 0) {
    PrintUsage();
    return 0;
  }
  if (argc == first + 1 && std::strcmp(argv[first], "--version") == 0) {
    std::printf("fieldlines %s\n", FIELDLINES_VERSION);
    return 0;
  }
  const std::vector<std::string> hostArguments(argv + first, argv + argc);
  if (!InstallCommandLine("fieldlines", hostArguments, InterfaceLanguage)) return 2;

  InstallBackend(WindowBackend);
  int code = 0;
  try {
    RunProgram();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  std::fflush(stdout);
  SdlBackendShutdown();
  return code;
}
