// SPDX-License-Identifier: MIT
// The web backend: what the browser program sets up around the program's run,
// besides the functions of platform/backend.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

// The browser page as the platform's backend.
extern const Backend WebBackend;

// A parameter of the page's address, percent-decoded; nothing when it has none.
std::optional<std::string> WebAddressParameter(const char* name);
// The command line given in the page's address (?args=..., percent-encoded), as
// host arguments: one element that the program cuts into arguments, or none.
std::vector<std::string> WebAddressArguments();
// Shows the last picture, silences the tone and tells the page that the program
// ended with code (the page shows what was written to the text screen).
void WebProgramEnded(int code);
// Tells the page that the program does not start, and why (a bad address).
void WebRefuseStart(const std::string& message);
// Asks for the setup named name to be opened, through the installed setup actions,
// where the program next waits for input; then the program starts again at the
// editor (ProgramRestart), as in the window.
void WebRequestOpen(const std::string& name);
