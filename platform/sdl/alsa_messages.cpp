// SPDX-License-Identifier: MIT
// Silencing the ALSA library through its error handler.
#include "platform/sdl/alsa_messages.h"

#include <dlfcn.h>

namespace {

// libasound's handler type and setter (alsa/error.h), stable since ALSA 1.0. The
// library is looked up at run time, as SDL does, so that neither building nor
// running needs it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void Discard(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaMessages() {
  static bool done = false;
  if (done) return;
  done = true;
  // Never closed: the handler is ALSA's global state for as long as SDL uses it.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(Discard);
}
