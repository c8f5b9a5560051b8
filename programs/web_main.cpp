// SPDX-License-Identifier: MIT
// The entry point of the browser program. The page's address gives the command line
// (?args=...) and a starting setup (?setup=C,R,Q;...); the page's buttons save the
// charge table, share it as a link, and check a setup file before the program opens
// it in place.
#include <emscripten.h>

#include <map>
#include <optional>
#include <string>

#include "app/main_menu.h"
#include "charges/setup_format.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/setup_actions.h"
#include "platform/web/web_backend.h"

namespace {

std::string answer;  // what the last call from the page gives back

// The setup files the page opened, by their names, until the program opens them:
// the browser's files are the page's, so opening one takes its text from here.
std::map<std::string, std::string> pageFiles;

bool OpenPageFile(const std::string& name, std::string& error) {
  const auto file = pageFiles.find(name);
  if (file == pageFiles.end()) {
    error = name + ": not given by the page";
    return false;
  }
  const std::string text = std::move(file->second);
  pageFiles.erase(file);
  ChargeSetup setup;
  if (!ParseSetupText(text, name, setup, error)) return false;
  PutSetupInChargeTable(setup);
  return true;
}

}  // namespace

extern "C" {

// The charge table now, as the text of a setup file.
EMSCRIPTEN_KEEPALIVE const char* fl_setup_text() {
  answer = FormatSetupText(SetupFromChargeTable());
  return answer.c_str();
}

// The charge table now, in the address form.
EMSCRIPTEN_KEEPALIVE const char* fl_setup_address() {
  answer = FormatSetupAddress(SetupFromChargeTable());
  return answer.c_str();
}

// Checks the text of a setup file named name: 1 when good (fl_answer then gives its
// address form), else 0 (fl_answer gives what is wrong).
EMSCRIPTEN_KEEPALIVE int fl_check_setup_file(const char* text, const char* name) {
  ChargeSetup setup;
  std::string error;
  if (!ParseSetupText(text, name, setup, error)) {
    answer = error;
    return 0;
  }
  answer = FormatSetupAddress(setup);
  return 1;
}

// A setup file the page opened (its text and name): the program opens it where it
// next waits for input (a file of the same name opened again meanwhile replaces
// it). The page checked it first and wakes the program.
EMSCRIPTEN_KEEPALIVE void fl_request_open(const char* text, const char* name) {
  if (pageFiles.insert_or_assign(name, text).second) WebRequestOpen(name);
}

EMSCRIPTEN_KEEPALIVE const char* fl_answer() { return answer.c_str(); }
}

int main() {
  if (const std::optional<std::string> address = WebAddressParameter("setup")) {
    ChargeSetup setup;
    std::string error;
    if (!ParseSetupAddress(*address, setup, error)) {
      WebRefuseStart("setup: " + error);
      return 2;
    }
    PutSetupInChargeTable(setup);
  }
  int code = 0;
  if (!InstallCommandLine("fieldlines", WebAddressArguments())) {
    code = 2;
  } else {
    InstallBackend(WebBackend);
    InstallSetupActions({OpenPageFile, nullptr});  // the page saves setups itself
    try {
      RunProgram();
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
  }
  WebProgramEnded(code);
  return code;
}
