// fieldlines-replay: runs the program against a script and writes what it drew.
//
//   fieldlines-replay [--script FILE] [--snapshot FILE.png] [--log FILE]
//                     [--hints FILE] [--lang ru|en] [--no-graphics]
//                     [--heap-limit BYTES] [--] [ARGUMENT...]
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
#include <utility>

#include "programs/replay.h"

#include "app/main_menu.h"
#include "charges/setup_file.h"
#include "platform/assertion.h"
#include "platform/call_log.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/headless/backend.h"
#include "platform/headless/session.h"
#include "platform/texts_table.h"
#include "platform/whole_file.h"
#include "platform/picture_record.h"
#include "platform/setup_actions.h"
#include "platform/vector_picture.h"

namespace {

constexpr const char* Program = "fieldlines-replay";
constexpr int UsageStatus = 2;

void Usage() {
  std::fprintf(stderr,
               "usage: %s [--script FILE] [--load SETUP] [--snapshot FILE.png] [--svg FILE.svg|.pdf]\n"
               "       [--log FILE] [--hints FILE] [--lang ru|en] [--no-graphics] [--heap-limit BYTES]\n"
               "       [--] [ARGUMENT...]\n",
               Program);
}

int Refuse(const std::string& message, bool withUsage = false) {
  std::fprintf(stderr, "%s: %s\n", Program, message.c_str());
  if (withUsage) Usage();
  return UsageStatus;
}

}  // namespace

int ReplayMain(int argc, char** argv) {
  std::string scriptPath;
  std::string snapshotPath;
  std::string logPath;
  std::string hintsPath;
  Language language = Language::Russian;
  std::string svgPath;
  std::string loadPath;
  bool noGraphics = false;
  long heapLimit = -1;
  std::vector<std::string> hostArguments;

  int i = 1;
  for (; i < argc; ++i) {
    const std::string option = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (option == "--") {
      ++i;
      break;
    } else if (option == "--script" || option == "--snapshot" || option == "--log" ||
               option == "--svg" || option == "--load" || option == "--hints" || option == "--lang" ||
               option == "--heap-limit") {
      std::string text;
      if (!value(text)) {
        return Refuse("option " + option + " needs a value", true);
      }
      if (option == "--script") {
        scriptPath = text;
      } else if (option == "--snapshot") {
        snapshotPath = text;
      } else if (option == "--log") {
        logPath = text;
      } else if (option == "--hints") {
        hintsPath = text;
      } else if (option == "--lang") {
        if (!ParseLanguage(text, language)) return Refuse("--lang needs ru or en, not '" + text + "'");
      } else if (option == "--svg") {
        svgPath = text;
      } else if (option == "--load") {
        loadPath = text;
      } else {
        bool digits = !text.empty() && text.size() <= 9;
        for (char c : text) digits = digits && c >= '0' && c <= '9';
        if (!digits) return Refuse("--heap-limit needs a number of bytes, not '" + text + "'");
        heapLimit = std::strtol(text.c_str(), nullptr, 10);
      }
    } else if (option == "--no-graphics") {
      noGraphics = true;
    } else if (option == "--help") {
      Usage();
      return 0;
    } else if (option.size() > 1 && option[0] == '-') {
      return Refuse("unknown option '" + option + "'", true);
    } else {
      break;  // the program's own arguments begin
    }
  }
  for (; i < argc; ++i) hostArguments.emplace_back(argv[i]);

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
