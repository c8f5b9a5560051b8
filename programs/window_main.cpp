// The entry point of fieldlines, the program in a window.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "charges/setup_file.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/picture_record.h"
#include "platform/setup_actions.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/texts_table.h"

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
  std::vector<std::string> hostArguments(argv + first, argv + argc);
  // A setup to start with, read before anything opens.
  std::string loadPath;
  if (!hostArguments.empty() && (hostArguments[0] == "--load" || hostArguments[0] == "--open")) {
    const bool open = hostArguments[0] == "--open";
    if (!open && hostArguments.size() < 2) {
      std::fprintf(stderr, "fieldlines: %s\n", Text(TextId::LoadNeedsFile));
      return 2;
    }
    if (hostArguments.size() >= 2) loadPath = hostArguments[1];
    hostArguments.erase(hostArguments.begin(), hostArguments.begin() + std::min<size_t>(2, hostArguments.size()));
    if (open && !hostArguments.empty()) {
      std::fprintf(stderr, "fieldlines: %s\n", Text(TextId::OpenTakesOneFile));
      return 2;
    }
  }
  ChargeSetup setup;
  std::string error;
  if (!loadPath.empty() && !ReadSetupFile(loadPath, setup, error)) {
    std::fprintf(stderr, "fieldlines: %s\n", error.c_str());
    return 2;
  }
  if (!InstallCommandLine("fieldlines", hostArguments, InterfaceLanguage)) return 2;
  PutSetupInChargeTable(setup);
  InstallSetupActions({OpenSetupIntoChargeTable, SaveChargeTable});
  // The picture is kept as drawing primitives too, for the vector drawing a save makes.
  PictureRecordStart();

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
