// The entry point of the browser program: the command line comes from the page's
// address.
#include "app/main_menu.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/web/web_backend.h"

int main() {
  int code = 0;
  if (!InstallCommandLine("fieldlines", WebAddressArguments())) {
    code = 2;
  } else {
    InstallBackend(WebBackend);
    try {
      RunProgram();
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
  }
  WebProgramEnded(code);
  return code;
}
