// SPDX-License-Identifier: MIT
// Whether a window manager runs on an X display: its check window on the root.
#include "platform/sdl/window_manager.h"

#include <SDL_syswm.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <dlfcn.h>
#endif

// Doubt counts as true: false is returned only once the X functions are found and the property
// lookup yields no single item.
bool WindowManagerRunning(SDL_Window* window) {
#ifndef SDL_VIDEO_DRIVER_X11
  (void)window;
  return true;  // an SDL without X11: no X window manager to ask about
#else
  SDL_SysWMinfo info;
  // SDL reads this version to learn the caller's struct layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // The X library SDL has loaded already.
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  // With RTLD_NOLOAD, null means the library isn't resident; nothing gets loaded here.
  if (lib == nullptr) return true;
  using InternAtomFn = Atom (*)(Display*, const char*, Bool);
  using RootFn = ::Window (*)(Display*);
  using GetPropertyFn = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
  using FreeFn = int (*)(void*);
  auto internAtom = reinterpret_cast<InternAtomFn>(dlsym(lib, "XInternAtom"));
  auto root = reinterpret_cast<RootFn>(dlsym(lib, "XDefaultRootWindow"));
  auto getProperty = reinterpret_cast<GetPropertyFn>(dlsym(lib, "XGetWindowProperty"));
  auto xFree = reinterpret_cast<FreeFn>(dlsym(lib, "XFree"));
  bool running = true;
  if (internAtom != nullptr && root != nullptr && getProperty != nullptr && xFree != nullptr) {
    Display* display = info.info.x11.display;
    // True means only if the atom exists: None shows that no client has interned the name, so
    // running stays false.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    running = false;
    if (check != None) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (getProperty(display, root(display), check, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                      &data) == Success) {
        // A missing property also returns Success, but with count 0, so the count decides.
        running = count == 1;
        if (data != nullptr) xFree(data);
      }
    }
  }
  // Drops just the reference dlopen added; SDL's own keeps the library loaded.
  dlclose(lib);
  return running;
#endif
}

