// The entry point of fieldlines, the program in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "charges/setup_file.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/picture_record.h"
#include "platform/setup_actions.h"
#include "platform/sdl/sdl_backend.h"
#include "programs/options.h"

int main(int argc, char** argv) {
  std::string loadPath;
  bool open = false;
  const CommandLine line{
      "fieldlines",
      "Использование: fieldlines [ПАРАМЕТР]... [--] [ПАРОЛЬ]\n"
      "               fieldlines --open [РАССТАНОВКА]\n"
      "Электростатическое поле зарядов: силовые и эквипотенциальные линии поля\n"
      "точечных зарядов. Пароль, если он задан, охраняет оба режима рисования.\n"
      "\n",
      {
          {"load", "ФАЙЛ", "начать с зарядами из файла расстановки (.fieldlines)",
           [&](const std::string& value) {
             loadPath = value;
             return std::string();
           }},
          {"open", nullptr, "то же для файлового менеджера: файл, если он есть, без пароля",
           [&](const std::string&) {
             open = true;
             return std::string();
           }},
          {"help", nullptr, "эта справка", nullptr},
          {"version", nullptr, "версия и лицензия программы", nullptr},
      },
      "\n"
      "Пароль, который начинается с «-», пишется после «--»: fieldlines -- -пароль.\n"
      "\n"
      "В окне: F11 или Alt+Enter — полный экран, Ctrl+Break — прервать,\n"
      "F12 — сохранить расстановку, Shift+F12 — сохранить картинку (PNG, SVG, PDF),\n"
      "Ctrl+F12 или файл, брошенный в окно, — открыть расстановку.\n",
      "Try 'fieldlines --help'; a password that starts with '-' goes after '--'.",
  };
  std::vector<std::string> hostArguments;
  switch (ParseCommandLine(line, argc, argv, hostArguments)) {
    case ParseOutcome::Exit:
      return 0;
    case ParseOutcome::Refused:
      return 2;
    case ParseOutcome::Run:
      break;
  }
  // --open: a file manager's call, with the setup file if there is one.
  if (open) {
    if (hostArguments.size() > 1 || (!loadPath.empty() && !hostArguments.empty())) {
      std::fprintf(stderr, "fieldlines: --open takes one setup file and no password\n");
      return 2;
    }
    if (!hostArguments.empty()) loadPath = hostArguments.front();
    hostArguments.clear();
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
  // After the graphics error on the text screen, the reason on standard error.
  if (!SdlBackendOpenFailure().empty()) std::fprintf(stderr, "fieldlines: %s\n", SdlBackendOpenFailure().c_str());
  SdlBackendShutdown();
  return code;
}
