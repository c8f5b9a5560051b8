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

#ifndef FIELDLINES_VERSION
#define FIELDLINES_VERSION "0"
#endif

namespace {

void PrintUsage() {
  std::printf(
      "Использование: fieldlines [--load РАССТАНОВКА] [ПАРОЛЬ]\n"
      "               fieldlines --open [РАССТАНОВКА]\n"
      "Электростатическое поле зарядов: силовые и эквипотенциальные линии поля\n"
      "точечных зарядов. Пароль, если он задан, охраняет оба режима рисования.\n"
      "\n"
      "  --load ФАЙЛ  начать с зарядами из файла расстановки (.fieldlines)\n"
      "  --open [ФАЙЛ]  то же для файлового менеджера: файл, если он есть, без пароля\n"
      "  --help     эта справка\n"
      "  --version  версия программы\n"
      "\n"
      "В окне: F11 или Alt+Enter — полный экран, Ctrl+Break — прервать,\n"
      "F12 — сохранить расстановку, Shift+F12 — сохранить картинку (PNG, SVG, PDF),\n"
      "Ctrl+F12 или файл, брошенный в окно, — открыть расстановку.\n");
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
  std::vector<std::string> hostArguments(argv + 1, argv + argc);
  // A setup to start with, read before anything opens.
  std::string loadPath;
  if (!hostArguments.empty() && (hostArguments[0] == "--load" || hostArguments[0] == "--open")) {
    const bool open = hostArguments[0] == "--open";
    if (!open && hostArguments.size() < 2) {
      std::fprintf(stderr, "fieldlines: --load needs a setup file\n");
      return 2;
    }
    if (hostArguments.size() >= 2) loadPath = hostArguments[1];
    hostArguments.erase(hostArguments.begin(), hostArguments.begin() + std::min<size_t>(2, hostArguments.size()));
    if (open && !hostArguments.empty()) {
      std::fprintf(stderr, "fieldlines: --open takes one setup file and no password\n");
      return 2;
    }
  }
  ChargeSetup setup;
  std::string error;
  if (!loadPath.empty() && !ReadSetupFile(loadPath, setup, error)) {
    std::fprintf(stderr, "fieldlines: %s\n", error.c_str());
    return 2;
  }
  if (!InstallCommandLine("fieldlines", hostArguments)) return 2;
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
