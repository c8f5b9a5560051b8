// The entry point of fieldlines, the program in a window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/sdl/sdl_backend.h"

#ifndef FIELDLINES_VERSION
#define FIELDLINES_VERSION "0"
#endif

namespace {

void PrintUsage() {
  std::printf(
      "Использование: fieldlines [ПАРОЛЬ]\n"
      "Электростатическое поле зарядов: силовые и эквипотенциальные линии поля\n"
      "точечных зарядов. Пароль, если он задан, охраняет оба режима рисования.\n"
      "\n"
      "  --help     эта справка\n"
      "  --version  версия программы\n"
      "\n"
      "В окне: F11 или Alt+Enter — полный экран, Ctrl+Break — прервать.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintUsage();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("fieldlines %s\n", FIELDLINES_VERSION);
    return 0;
  }
  const std::vector<std::string> hostArguments(argv + 1, argv + argc);
  if (!InstallCommandLine("fieldlines", hostArguments)) return 2;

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
