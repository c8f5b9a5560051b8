// SPDX-License-Identifier: MIT
// The entry point of fieldlines, the program in a window.
#include <cstdio>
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
#include "programs/options.h"

namespace {

// The language --lang asks for, looked up before the options are parsed so that
// --help and every message come in it; the parser checks the value itself.
Language RequestedLanguage(int argc, char** argv) {
  Language language = Language::Russian;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strncmp(argv[i], "--lang=", 7) == 0) ParseLanguage(argv[i] + 7, language);
    if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) ParseLanguage(argv[++i], language);
  }
  return language;
}

}  // namespace

int main(int argc, char** argv) {
  InterfaceLanguage = RequestedLanguage(argc, argv);
  std::string loadPath;
  bool open = false;
  const CommandLine line{
      "fieldlines",
      Text(TextId::WindowUsage),
      {
          {"lang", "ru|en", Text(TextId::OptionLang),
           [&](const std::string& value) {
             Language language;
             return ParseLanguage(value, language) ? std::string()
                                                   : std::string(Text(TextId::BadLanguage)) + " '" + value + "'";
           }},
          {"load", Text(TextId::FileValue), Text(TextId::OptionLoad),
           [&](const std::string& value) {
             loadPath = value;
             return std::string();
           }},
          {"open", nullptr, Text(TextId::OptionOpen),
           [&](const std::string&) {
             open = true;
             return std::string();
           }},
          {"help", nullptr, Text(TextId::OptionHelp), nullptr},
          {"version", nullptr, Text(TextId::OptionVersion), nullptr},
      },
      Text(TextId::WindowNotes),
      Text(TextId::WindowTryHelp),
      false,
      InterfaceLanguage,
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
      std::fprintf(stderr, "fieldlines: %s\n", Text(TextId::OpenTakesOneFile));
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
  // After the graphics error on the text screen, the reason on standard error.
  if (!SdlBackendOpenFailure().empty()) std::fprintf(stderr, "fieldlines: %s\n", SdlBackendOpenFailure().c_str());
  SdlBackendShutdown();
  return code;
}
