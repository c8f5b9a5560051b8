// SPDX-License-Identifier: MIT
// fieldlines-replay: runs the program against a script and writes what it drew.
//
// --hints writes every hint the program told, one a line: its name, a space and
// its text ("editor Click a node: ..."), so tests read the hint line without it
// being part of the draw log.
//
// Everything is checked before the program starts; a bad option or script line
// ends with a message and status 2. Afterwards the status is the program's exit
// code, or 3 when it needed input that the script no longer had.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "programs/replay.h"

#include "app/main_menu.h"
#include "charges/setup_file.h"
#include "platform/assertion.h"
#include "platform/call_log.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/headless/backend.h"
#include "platform/headless/session.h"
#include "platform/picture_record.h"
#include "platform/setup_actions.h"
#include "platform/texts_table.h"
#include "platform/vector_picture.h"
#include "platform/whole_file.h"
#include "programs/options.h"

namespace {

constexpr const char* Program = "fieldlines-replay";
constexpr int UsageStatus = 2;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Program, message.c_str());
  return UsageStatus;
}

// Sets a path option.
std::function<std::string(const std::string&)> Into(std::string& path) {
  return [&path](const std::string& value) {
    path = value;
    return std::string();
  };
}

}  // namespace

int ReplayMain(int argc, char** argv) {
  std::string scriptPath;
  std::string snapshotPath;
  std::string logPath;
  std::string svgPath;
  std::string loadPath;
  std::string hintsPath;
  Language language = Language::Russian;
  bool noGraphics = false;
  long heapLimit = -1;

  const CommandLine line{
      Program,
      "usage: fieldlines-replay [OPTION]... [--] [ARGUMENT]...\n"
      "Runs fieldlines against a script of mouse and key events and writes what it drew.\n"
      "ARGUMENT... is the program's own command line (the first is the password); one\n"
      "that starts with '-' goes after '--'.\n"
      "\n",
      {
          {"script", "FILE", "the events, one a line (mouse X Y BUTTONS, key, type, break, snapshot)",
           Into(scriptPath)},
          {"load", "SETUP", "start with the charges of a setup file (.fieldlines)", Into(loadPath)},
          {"snapshot", "FILE.png", "write the screen at the end", Into(snapshotPath)},
          {"svg", "FILE.svg|.pdf", "write the picture as a vector drawing at the end", Into(svgPath)},
          {"log", "FILE", "write every call of the platform, one a line", Into(logPath)},
          {"hints", "FILE", "write every hint the program told, one a line: its name and text", Into(hintsPath)},
          {"lang", "ru|en", "the program's language: ru (the original, the default) or en",
           [&](const std::string& text) {
             return ParseLanguage(text, language) ? std::string() : "--lang needs ru or en, not '" + text + "'";
           }},
          {"no-graphics", nullptr, "graphics fail to start, as without a display",
           [&](const std::string&) {
             noGraphics = true;
             return std::string();
           }},
          {"heap-limit", "BYTES", "the memory the program may take for its pop-ups",
           [&](const std::string& text) {
             bool digits = !text.empty() && text.size() <= 9;
             for (char c : text) digits = digits && c >= '0' && c <= '9';
             if (!digits) return "--heap-limit needs a number of bytes, not '" + text + "'";
             heapLimit = std::strtol(text.c_str(), nullptr, 10);
             return std::string();
           }},
          {"help", nullptr, "this help", nullptr},
          {"version", nullptr, "the version and the licence", nullptr},
      },
      "\n"
      "Exit status: the program's own; 2 for a bad option, script line or file (nothing\n"
      "runs); 3 when the program needs input and the script is used up.\n",
      "Try 'fieldlines-replay --help'.",
      true,
  };
  std::vector<std::string> hostArguments;
  switch (ParseCommandLine(line, argc, argv, hostArguments)) {
    case ParseOutcome::Exit:
      return 0;
    case ParseOutcome::Refused:
      return UsageStatus;
    case ParseOutcome::Run:
      break;
  }

  std::string scriptText;
  if (!scriptPath.empty()) {
    // A directory opens like a file and reads as nothing: refuse it as unreadable.
    std::error_code kind;
    if (std::filesystem::is_directory(scriptPath, kind)) {
      return Refuse("cannot read script '" + scriptPath + "': " + std::strerror(EISDIR));
    }
    std::ifstream in(scriptPath, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
      return Refuse("cannot read script '" + scriptPath + "': " + std::strerror(errno));
    }
    scriptText = text.str();
  }
  std::string error;
  if (!HeadlessLoadScript(scriptText, scriptPath.empty() ? "(no script)" : scriptPath, error)) {
    return Refuse(error);
  }
  // The pictures and the hints are written at the end; a place they cannot go is
  // refused now.
  for (const auto& [what, path] : {std::pair{"snapshot", snapshotPath}, std::pair{"drawing", svgPath},
                                   std::pair{"hints", hintsPath}}) {
    if (path.empty()) continue;
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (access(dir.c_str(), W_OK) != 0) {
      return Refuse(std::string("cannot write ") + what + " '" + path + "': " + std::strerror(errno));
    }
  }
  VectorFormat svgFormat = VectorFormat::Svg;
  if (!svgPath.empty() && !VectorFormatOf(svgPath, svgFormat) && svgPath.find('.') != std::string::npos &&
      svgPath.rfind('.') > svgPath.rfind('/') + 1) {
    return Refuse("--svg writes a .svg or .pdf file, not '" + svgPath + "'");
  }
  ChargeSetup setup;
  if (!loadPath.empty() && !ReadSetupFile(loadPath, setup, error)) return Refuse(error);
  if (!InstallCommandLine(Program, hostArguments)) return UsageStatus;
  if (!logPath.empty() && !CallLogStartFileOnly(logPath.c_str())) {
    return Refuse("cannot write log '" + logPath + "': " + std::strerror(errno));
  }

  HeadlessSetNoGraphics(noGraphics);
  InstallSetupActions({OpenSetupIntoChargeTable, SaveChargeTable});
  PutSetupInChargeTable(setup);
  if (!svgPath.empty()) PictureRecordStart();
  SetHeapLimit(heapLimit);
  // The runner is how the tests and the soak run the program: it checks what the
  // code takes for granted.
  SetAssertionsActive(true);
  InterfaceLanguage = language;
  const int status = RunRecorded(Program, RunProgram, snapshotPath);
  if (!svgPath.empty()) {
    std::string problem;
    if (!WriteVectorPicture(svgPath, svgFormat, true, problem)) {
      std::fprintf(stderr, "%s: cannot write drawing '%s': %s\n", Program, svgPath.c_str(), problem.c_str());
    }
    PictureRecordStop();
  }
  if (!hintsPath.empty()) {
    std::string lines;
    for (const std::string& hint : HeadlessHints()) lines += hint + "\n";
    std::string failure;
    if (!WriteWholeFile(hintsPath, lines, true, failure)) {
      std::fprintf(stderr, "%s: cannot write hints '%s': %s\n", Program, hintsPath.c_str(), failure.c_str());
    }
  }
  return status;
}
