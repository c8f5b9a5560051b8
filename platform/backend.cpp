// SPDX-License-Identifier: MIT
// The installed backend. Until a program installs one, every call stops with a
// message: a service used before start-up is a fault of the program.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void NoBackend() {
  std::fputs("fieldlines: a platform service was called before a backend was installed\n", stderr);
  std::abort();
}

const Backend Missing = {
    []() -> bool { NoBackend(); },
    [] { NoBackend(); },
    [] { NoBackend(); },
    []() -> MouseSample { NoBackend(); },
    [](bool) { NoBackend(); },
    [] { NoBackend(); },
    [](int) { NoBackend(); },
    [](int) { NoBackend(); },
    [](Hint) { NoBackend(); },
};

const Backend* installed = &Missing;

}  // namespace

void InstallBackend(const Backend& backend) { installed = &backend; }

const Backend& InstalledBackend() { return *installed; }
