// SPDX-License-Identifier: MIT
// In a sanitizer build, the window program's leak check would report the blocks that
// the system's display, D-Bus and input-method libraries keep until the process
// ends; their stacks lie in libraries unloaded by then, so they cannot be
// suppressed by name. The program's own memory is checked by the headless tests,
// which keep the leak check on; address and undefined-behaviour checks stay on here.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
