// SPDX-License-Identifier: MIT
// The SDL2 window backend.
//
// The window has a thread of its own: it owns SDL's video, handles the window's
// events (pointer, keys, resizing, full screen, closing) and presents the picture.
// The program's thread only exchanges small records with it under one mutex, so a
// long drawing is slowed by no more than a copy of the screen per display frame.
// While nothing happens both threads sleep without a timeout: the program's polling
// loops on a condition variable until an input event, the window thread in SDL's
// event wait until an event or a frame is pending.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/file_actions.h"
#include "platform/key_translation.h"
#include "platform/setup_actions.h"
#include "platform/texts_table.h"
#include "platform/user_folders.h"
#include "platform/graphics.h"
#include "platform/hint.h"
#include "platform/screen.h"
#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/file_chooser.h"
#include "platform/readout.h"
#include "platform/sdl/window_icon.h"
#include "platform/strip.h"
#include "platform/sdl/window_manager.h"

const char* const AppId = "io.github.fieldlines.fieldlines";
const char* const WindowTitle = "Электростатическое поле зарядов";

namespace {

using Clock = std::chrono::steady_clock;

// The default window: twice the screen's width at 4:3, when it fits the desktop.
constexpr int DefaultWidth = 1280;
constexpr int DefaultHeight = (960 * (ScreenHeight + StripHeight) + ScreenHeight - 1) / ScreenHeight;
// The largest share of the time that presenting frames may take while the program
// draws continuously.
constexpr double PresentShare = 0.2;
constexpr double MaxFramePauseMs = 100.0;
// The window thread's niceness, above the program's own.
constexpr int WindowThreadNice = 5;

// A file key pressed or a file dropped on the window, for the program's thread.
struct FileRequest {
  KeyMeaning what;   // SaveSetup, SavePicture or OpenSetup
  std::string path;  // OpenSetup: the file
};

// What the two threads share. Every field is guarded by mutex.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;  // input, a frame tick, the window closed, readiness

  // Window thread -> program.
  bool ready = false;     // the window is up
  bool failed = false;    // the window could not be opened
  bool closed = false;    // the user closed the window
  int16_t x = 0, y = 0;   // pointer, in screen pixels
  int16_t buttons = 0;    // buttons down now
  std::deque<MouseSample> transitions;  // button changes not yet sampled, oldest first
  uint64_t inputSerial = 0;             // counts pointer and button events
  std::vector<uint8_t> keys;            // bytes for the keyboard buffer
  bool breakKey = false;                // Ctrl+Break or Ctrl+C
  std::vector<FileRequest> requests;    // the window's file keys and drops

  // Program -> window thread.
  std::vector<uint8_t> frame = std::vector<uint8_t>(ScreenWidth * ScreenHeight);
  bool frameNew = false;
  bool framePending = false;  // the screen changed since the last frame handed over
  bool cursorVisible = false;
  bool cursorNew = false;
  std::string notice;  // what the title says after the program's name
  bool noticeNew = false;
  bool stop = false;
  // Around the picture. Program -> window thread: the texts of the strip, in the
  // language in effect. Window thread -> program: a language switched by the strip's
  // control, and the pointer's place for a readout (at most once a display frame).
  std::string hintText;
  std::string readout;
  Language language = Language::Russian;
  bool stripNew = false;
  bool languageRequest = false;
  bool readoutDue = false;
  int16_t readoutX = 0, readoutY = 0;
  bool readoutOver = false;
};

Shared shared;
// Set by the window thread whenever the program should look at the shared record: a
// display frame is due, keys arrived or the window was closed. Read on every drawing
// operation, so it is a single relaxed load there.
std::atomic<bool> attention{false};
// Set when the window thread wants a new frame (at most once a display frame, and
// only after the program said the screen changed).
std::atomic<bool> frameDue{false};
// Whether an SDL wake-up event is already on its way to the window thread.
std::atomic<bool> wakePosted{false};
// Read by the program's thread, written by the window thread when it starts and ends.
std::atomic<Uint32> wakeEvent{static_cast<Uint32>(-1)};

std::thread windowThread;
bool displayOpen = false;
bool ending = false;                 // the program is being ended from the event pump
uint64_t handedGeneration = ~0ull;   // the ScreenGeneration last handed to the window
bool pendingTold = false;            // the window knows of a change not yet handed over
uint64_t lastSampledSerial = 0;
std::deque<FileRequest> fileRequests;  // taken from the window, not run yet

// Whether a file request waits, in the shared record or taken in (mutex held).
bool FileRequestWaiting() { return !shared.requests.empty() || !fileRequests.empty(); }
Clock::time_point lastSampleTime{};
// Samples closer together than this are a loop polling back to back.
constexpr auto BackToBack = std::chrono::milliseconds(2);

// ---- Geometry -------------------------------------------------------------------

}  // namespace

PictureRect LetterboxRect(int width, int height) {
  PictureRect r{0, 0, width, height};
  if (width <= 0 || height <= 0) return {0, 0, 1, 1};
  if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
    r.w = static_cast<int>(std::lround(height * 4.0 / 3.0));
  } else {
    r.h = static_cast<int>(std::lround(width * 3.0 / 4.0));
  }
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

void LayoutRects(int width, int height, bool withStrip, PictureRect& picture, PictureRect& strip) {
  if (!withStrip) {
    picture = LetterboxRect(width, height);
    strip = {picture.x, picture.y + picture.h, picture.w, 0};
    return;
  }
  picture = LetterboxRect(width, static_cast<int>(static_cast<long>(height) * ScreenHeight / (ScreenHeight + StripHeight)));
  const int stripH = std::max(1, static_cast<int>(std::lround(picture.h * double(StripHeight) / ScreenHeight)));
  picture.y = std::max(0, (height - picture.h - stripH) / 2);
  strip = {picture.x, picture.y + picture.h, picture.w, stripH};
}

void SharpScaleFactors(const PictureRect& rect, int maxTexture, int& kx, int& ky) {
  kx = std::max(1, (rect.w + ScreenWidth - 1) / ScreenWidth);
  ky = std::max(1, (rect.h + ScreenHeight - 1) / ScreenHeight);
  if (maxTexture > 0) {
    kx = std::max(1, std::min(kx, maxTexture / ScreenWidth));
    ky = std::max(1, std::min(ky, maxTexture / ScreenHeight));
  }
}

void DrawableToScreen(const PictureRect& rect, double px, double py, int& sx, int& sy) {
  sx = static_cast<int>(std::floor((px - rect.x) * ScreenWidth / rect.w));
  sy = static_cast<int>(std::floor((py - rect.y) * ScreenHeight / rect.h));
  sx = std::clamp(sx, 0, ScreenWidth - 1);
  sy = std::clamp(sy, 0, ScreenHeight - 1);
}

namespace {

// ---- The window thread ------------------------------------------------------------

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screen = nullptr;  // 640 x 350, drawn with nearest-neighbour
  SDL_Texture* sharp = nullptr;   // integer multiple of the screen, drawn linearly
  int sharpW = 0, sharpH = 0;
  bool sharpValid = false;
  int maxTexture = 0;
  std::vector<uint8_t> frame = std::vector<uint8_t>(ScreenWidth * ScreenHeight);
  std::vector<uint32_t> pixels = std::vector<uint32_t>(ScreenWidth * ScreenHeight);
  bool frameValid = false;
  int16_t buttons = 0;  // buttons down, as the window thread tracks them
  int16_t x = 0, y = 0;
  // Around the picture: the strip below it and the help page over it.
  SDL_Texture* strip = nullptr;  // StripWidth x StripHeight
  SDL_Texture* help = nullptr;   // 640 x 350: the help page over the picture
  bool stripVisible = true;
  bool helpOpen = false;
  StripContent content;          // what the strip shows now
  int16_t swallowed = 0;         // buttons whose press went to the strip or the help page
  bool overPicture = false;      // the pointer is over the picture
  Uint64 lastAsk = 0;            // when a readout was last asked for
  bool askPending = false;       // the pointer moved since: ask at the next frame
};

// Wakes the window thread out of SDL_WaitEventTimeout.
void WakeWindowThread() {
  if (wakeEvent == static_cast<Uint32>(-1)) return;
  if (wakePosted.exchange(true)) return;
  SDL_Event e{};
  e.type = wakeEvent;
  if (SDL_PushEvent(&e) < 1) wakePosted = false;
}

// Tells the program to look (called with the mutex held).
void NotifyProgram() {
  attention.store(true, std::memory_order_relaxed);
  shared.changed.notify_all();
}

void CurrentRects(Window& w, PictureRect& picture, PictureRect& strip) {
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(w.renderer, &dw, &dh);
  LayoutRects(dw, dh, w.stripVisible, picture, strip);
}

// Maps window coordinates (in the window's own units) to a screen pixel; tells
// whether the point lies on the picture, and the strip's pixel under it (-1 when
// it is not on the strip).
void WindowToScreen(Window& w, int wx, int wy, int16_t& sx, int16_t& sy, bool* onPicture = nullptr,
                    int* stripX = nullptr, int* stripY = nullptr) {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(w.window, &ww, &wh);
  SDL_GetRendererOutputSize(w.renderer, &dw, &dh);
  const double px = (wx + 0.5) * dw / std::max(ww, 1);
  const double py = (wy + 0.5) * dh / std::max(wh, 1);
  PictureRect picture{}, strip{};
  LayoutRects(dw, dh, w.stripVisible, picture, strip);
  int x = 0, y = 0;
  DrawableToScreen(picture, px, py, x, y);
  sx = static_cast<int16_t>(x);
  sy = static_cast<int16_t>(y);
  if (onPicture != nullptr) {
    *onPicture = px >= picture.x && px < picture.x + picture.w && py >= picture.y && py < picture.y + picture.h;
  }
  if (stripX != nullptr && stripY != nullptr) {
    const bool on = w.stripVisible && px >= strip.x && px < strip.x + strip.w && py >= strip.y && py < strip.y + strip.h;
    *stripX = on ? static_cast<int>((px - strip.x) * StripWidth / strip.w) : -1;
    *stripY = on ? static_cast<int>((py - strip.y) * StripHeight / strip.h) : -1;
  }
}

// Puts indexed pixels into a streaming texture of their size.
void UploadIndexed(SDL_Texture* texture, const std::vector<uint8_t>& indices, int width) {
  std::vector<uint32_t> argb(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) argb[i] = 0xFF000000u | Palette[indices[i] & 15];
  SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
}

void UploadStrip(Window& w) {
  if (w.strip != nullptr) UploadIndexed(w.strip, DrawStrip(w.content), StripWidth);
}

void UploadHelp(Window& w) {
  if (w.help == nullptr) return;
  std::vector<uint8_t> page = w.frame;
  DrawHelpPage(w.content.language, page);
  UploadIndexed(w.help, page, ScreenWidth);
}

void Render(Window& w) {
  PictureRect out{}, stripRect{};
  CurrentRects(w, out, stripRect);
  int kx = 1, ky = 1;
  SharpScaleFactors(out, w.maxTexture, kx, ky);
  const int sw = ScreenWidth * kx, sh = ScreenHeight * ky;
  if (w.sharp == nullptr || sw != w.sharpW || sh != w.sharpH) {
    if (w.sharp != nullptr) SDL_DestroyTexture(w.sharp);
    w.sharp = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
    if (w.sharp != nullptr) SDL_SetTextureScaleMode(w.sharp, SDL_ScaleModeLinear);
    w.sharpW = sw;
    w.sharpH = sh;
    w.sharpValid = false;
  }
  if (w.sharp != nullptr && !w.sharpValid) {
    SDL_SetRenderTarget(w.renderer, w.sharp);
    SDL_RenderCopy(w.renderer, w.screen, nullptr, nullptr);
    SDL_SetRenderTarget(w.renderer, nullptr);
    w.sharpValid = true;
  }
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  const SDL_Rect dst{out.x, out.y, out.w, out.h};
  // Without render targets the screen goes straight to the window, still sharp.
  SDL_RenderCopy(w.renderer, w.sharp != nullptr ? w.sharp : w.screen, nullptr, &dst);
  // The help page and the strip are the window's own: never in the screen.
  if (w.helpOpen && w.help != nullptr) SDL_RenderCopy(w.renderer, w.help, nullptr, &dst);
  if (w.stripVisible && w.strip != nullptr) {
    const SDL_Rect below{stripRect.x, stripRect.y, stripRect.w, stripRect.h};
    SDL_RenderCopy(w.renderer, w.strip, nullptr, &below);
  }
  SDL_RenderPresent(w.renderer);
}

void UploadFrame(Window& w) {
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    w.pixels[static_cast<size_t>(i)] = 0xFF000000u | Palette[w.frame[static_cast<size_t>(i)] & 15];
  }
  SDL_UpdateTexture(w.screen, nullptr, w.pixels.data(), ScreenWidth * 4);
  w.sharpValid = false;
}

// Full screen by hand where no window manager runs: the whole display, no frame.
struct {
  bool on = false;
  int x = 0, y = 0, w = 0, h = 0;
} ownFullScreen;

void ToggleFullScreen(Window& w) {
  if (ownFullScreen.on) {
    SDL_SetWindowBordered(w.window, SDL_TRUE);
    SDL_SetWindowSize(w.window, ownFullScreen.w, ownFullScreen.h);
    SDL_SetWindowPosition(w.window, ownFullScreen.x, ownFullScreen.y);
    ownFullScreen.on = false;
    return;
  }
  const bool full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full || WindowManagerRunning(w.window)) {
    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect bounds{};
  const int display = SDL_GetWindowDisplayIndex(w.window);
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
  // The window's size and place to come back to. Right after coming back from full
  // screen SDL may still report the full-screen size (the X server has not answered
  // yet): then the place saved before holds.
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w.window, &x, &y);
  SDL_GetWindowSize(w.window, &width, &height);
  if (ownFullScreen.w == 0 || width != bounds.w || height != bounds.h) {
    ownFullScreen.x = x;
    ownFullScreen.y = y;
    ownFullScreen.w = width;
    ownFullScreen.h = height;
  }
  SDL_SetWindowBordered(w.window, SDL_FALSE);
  SDL_SetWindowPosition(w.window, bounds.x, bounds.y);
  SDL_SetWindowSize(w.window, bounds.w, bounds.h);
  ownFullScreen.on = true;
}

// SDL names keys by the same places and modifier bits as the key table.
static_assert(SDL_SCANCODE_C == KeyPlace::C && SDL_SCANCODE_F11 == KeyPlace::F11 &&
              SDL_SCANCODE_KP_PERIOD == KeyPlace::KeypadPeriod && SDL_SCANCODE_UP == KeyPlace::Up);
static_assert(KMOD_SHIFT == KeyModShift && KMOD_CTRL == KeyModCtrl && KMOD_ALT == KeyModAlt &&
              KMOD_NUM == KeyModNumLock && SDLK_CANCEL == KeySymCancel);

// The title: the program's name, and after it the latest message about files.
void SetNotice(Window& w, const std::string& notice) {
  const std::string name = Text(TextId::WindowTitleText, w.content.language);
  const std::string title = notice.empty() ? name : name + " — " + notice;
  SDL_SetWindowTitle(w.window, title.c_str());
}

void RequestOpen(const std::string& path) {
  std::lock_guard lock(shared.mutex);
  shared.requests.push_back({KeyMeaning::OpenSetup, path});
  NotifyProgram();
}

void ToggleHelp(Window& w);

void HandleKeyDown(Window& w, const SDL_KeyboardEvent& e) {
  // The window's own keys for what lies around the picture: F1 help, F2 the strip.
  const bool plain = (e.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI)) == 0;
  if (plain && (e.keysym.scancode == SDL_SCANCODE_F1 || e.keysym.scancode == SDL_SCANCODE_F2)) {
    if (e.repeat) return;
    if (e.keysym.scancode == SDL_SCANCODE_F1) {
      ToggleHelp(w);
    } else {
      w.stripVisible = !w.stripVisible;
    }
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&expose);
    return;
  }
  const KeyTranslation t = TranslateKey(e.keysym.scancode, e.keysym.sym, e.keysym.mod);
  switch (t.meaning) {
    case KeyMeaning::FullScreen:
      if (!e.repeat) ToggleFullScreen(w);
      break;
    case KeyMeaning::Break: {
      std::lock_guard lock(shared.mutex);
      shared.breakKey = true;
      NotifyProgram();
      break;
    }
    case KeyMeaning::SaveSetup:
    case KeyMeaning::SavePicture:
      if (!e.repeat) {
        std::lock_guard lock(shared.mutex);
        shared.requests.push_back({t.meaning, {}});
        NotifyProgram();
      }
      break;
    case KeyMeaning::OpenSetup:
      // No path: the program's thread asks the desktop's file chooser for one.
      if (!e.repeat) RequestOpen({});
      break;
    case KeyMeaning::Bytes: {
      std::lock_guard lock(shared.mutex);
      shared.keys.insert(shared.keys.end(), t.bytes, t.bytes + t.count);
      NotifyProgram();
      break;
    }
    case KeyMeaning::Text:
      break;  // keys with a character arrive as text input
  }
}

void HandleTextInput(const SDL_TextInputEvent& e) {
  const std::string bytes = TextInputBytes(e.text);
  if (bytes.empty()) return;
  std::lock_guard lock(shared.mutex);
  shared.keys.insert(shared.keys.end(), bytes.begin(), bytes.end());
  NotifyProgram();
}

void UpdatePointer(Window& w, int wx, int wy) {
  WindowToScreen(w, wx, wy, w.x, w.y, &w.overPicture);
}

// Asks the program for the readout at the pointer (mutex held), at most once a
// display frame; a later move is asked for when the frame has passed.
constexpr Uint64 ReadoutIntervalMs = 16;
void AskReadout(Window& w) {
  const Uint64 now = SDL_GetTicks64();
  if (now < w.lastAsk + ReadoutIntervalMs) {
    w.askPending = true;
    return;
  }
  w.lastAsk = now;
  w.askPending = false;
  shared.readoutDue = true;
  shared.readoutX = w.x;
  shared.readoutY = w.y;
  shared.readoutOver = w.overPicture && !w.helpOpen;
}

// Records the buttons as they are now; a change is queued so that every press is
// sampled at least once, however short.
void PublishPointer(Window& w, bool buttonChange) {
  std::lock_guard lock(shared.mutex);
  shared.x = w.x;
  shared.y = w.y;
  if (buttonChange && w.buttons != shared.buttons) {
    shared.transitions.push_back(MouseSample{w.x, w.y, w.buttons});
  }
  shared.buttons = w.buttons;
  ++shared.inputSerial;
  AskReadout(w);
  NotifyProgram();
}

void SwitchLanguage(Window& w) {
  w.content.language = w.content.language == Language::Russian ? Language::English : Language::Russian;
  SDL_SetWindowTitle(w.window, Text(TextId::WindowTitleText, w.content.language));
  std::lock_guard lock(shared.mutex);
  shared.language = w.content.language;
  shared.languageRequest = true;
  AskReadout(w);
  NotifyProgram();
}

void ToggleHelp(Window& w) {
  w.helpOpen = !w.helpOpen;
  w.content.helpOpen = w.helpOpen;
  if (w.helpOpen) UploadHelp(w);
  UploadStrip(w);
}

// A press on the strip: its control's action. Nothing of it reaches the program.
void RunStripAction(Window& w, StripAction action) {
  switch (action) {
    case StripAction::Open:
      RequestOpen({});  // the desktop's file chooser, asked from the program's thread
      break;
    case StripAction::Save:
    case StripAction::Picture: {
      std::lock_guard lock(shared.mutex);
      shared.requests.push_back({action == StripAction::Save ? KeyMeaning::SaveSetup : KeyMeaning::SavePicture, {}});
      NotifyProgram();
      break;
    }
    case StripAction::Language:
      SwitchLanguage(w);
      UploadStrip(w);
      if (w.helpOpen) UploadHelp(w);
      break;
    case StripAction::Help:
      ToggleHelp(w);
      break;
    case StripAction::Hide:
      w.stripVisible = false;
      break;
    case StripAction::None:
      break;
  }
}

int16_t ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

void HandleEvent(Window& w, const SDL_Event& e, bool& redraw) {
  if (e.type == wakeEvent) {
    wakePosted = false;
    return;
  }
  switch (e.type) {
    case SDL_QUIT: {
      std::lock_guard lock(shared.mutex);
      shared.closed = true;
      NotifyProgram();
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
          std::lock_guard lock(shared.mutex);
          shared.closed = true;
          NotifyProgram();
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A button held when the window loses the focus counts as released.
          if (w.buttons != 0) {
            w.buttons = 0;
            SDL_CaptureMouse(SDL_FALSE);
            PublishPointer(w, true);
          }
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          redraw = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      w.sharpValid = false;
      redraw = true;
      break;
    case SDL_MOUSEMOTION:
      UpdatePointer(w, e.motion.x, e.motion.y);
      PublishPointer(w, false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int16_t bit = ButtonBit(e.button.button);
      if (bit == 0) break;
      UpdatePointer(w, e.button.x, e.button.y);
      // A press that closes the help page or works a control of the strip, and its
      // release, never reach the program.
      if (e.type == SDL_MOUSEBUTTONUP && (w.swallowed & bit) != 0) {
        w.swallowed = static_cast<int16_t>(w.swallowed & ~bit);
        break;
      }
      if (e.type == SDL_MOUSEBUTTONDOWN && w.buttons == 0) {
        int16_t sx = 0, sy = 0;
        int stripX = -1, stripY = -1;
        WindowToScreen(w, e.button.x, e.button.y, sx, sy, nullptr, &stripX, &stripY);
        if (w.helpOpen || stripX >= 0) {
          if (w.helpOpen && stripX < 0) ToggleHelp(w);
          else RunStripAction(w, StripActionAt(w.content.language, stripX, stripY));
          w.swallowed = static_cast<int16_t>(w.swallowed | bit);
          redraw = true;
          break;
        }
      }
      const int16_t before = w.buttons;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        w.buttons = static_cast<int16_t>(w.buttons | bit);
      } else {
        w.buttons = static_cast<int16_t>(w.buttons & ~bit);
      }
      // Held outside the window, the pointer is still followed.
      if (before == 0 && w.buttons != 0) SDL_CaptureMouse(SDL_TRUE);
      if (before != 0 && w.buttons == 0) SDL_CaptureMouse(SDL_FALSE);
      PublishPointer(w, true);
      break;
    }
    case SDL_KEYDOWN:
      HandleKeyDown(w, e.key);
      break;
    case SDL_TEXTINPUT:
      HandleTextInput(e.text);
      break;
    case SDL_DROPFILE:
      if (e.drop.file != nullptr) {
        RequestOpen(e.drop.file);
        SDL_free(e.drop.file);
      }
      break;
    default:
      break;
  }
}

void SetIcon(SDL_Window* window) {
  std::vector<uint8_t> pixels = WindowIconPixels();
  if (pixels.empty()) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WindowIconSize, WindowIconSize, 32,
                                                          WindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// Why the window could not be opened; written by the window thread before it reports
// the failure.
std::string openFailure;

// The video drivers SDL may try, unless the user names them: none that draws off
// screen, which nobody would see, and no Wayland without the folder of its socket
// (its library would print a warning before X11 is tried).
void ChooseVideoDrivers() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return;
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const bool waylandReachable = (wayland != nullptr && wayland[0] == '/') || (runtime != nullptr && runtime[0] != 0);
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i);
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") continue;
    if (driver == "wayland" && !waylandReachable) continue;
    drivers += (drivers.empty() ? "" : ",") + driver;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The language the program gave when it opened the display.
Language InterfaceLanguageAtOpen() {
  std::lock_guard lock(shared.mutex);
  return shared.language;
}

bool OpenWindow(Window& w) {
  ChooseVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string where;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* value = SDL_getenv(name);
      if (where.empty() && value != nullptr && value[0] != 0) where = std::string(name) + "=" + value;
    }
    openFailure = where.empty() ? "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)"
                                : "cannot open a window (" + where + "): " + SDL_GetError();
    return false;
  }
  wakeEvent = SDL_RegisterEvents(1);

  int width = DefaultWidth, height = DefaultHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Room for the window's frame and title bar.
    const int roomW = usable.w - 16, roomH = usable.h - 64;
    if (width > roomW || height > roomH) {
      const int unit = std::max(160, std::min(roomW / 4, roomH * ScreenHeight / (ScreenHeight + StripHeight) / 3));
      width = 4 * unit;
      height = 3 * unit + 3 * unit * StripHeight / ScreenHeight;
    }
  }
  w.window = SDL_CreateWindow(Text(TextId::WindowTitleText, InterfaceLanguageAtOpen()), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (w.window == nullptr) {
    openFailure = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(w.window, 320, 240);
  SetIcon(w.window);

  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (w.renderer == nullptr) {
    openFailure = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(w.renderer, &info) == 0) {
    w.maxTexture = std::min(info.max_texture_width, info.max_texture_height);
  }
  w.screen = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                               ScreenHeight);
  if (w.screen == nullptr) {
    openFailure = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(w.screen, SDL_ScaleModeNearest);
  w.strip = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, StripWidth,
                              StripHeight);
  w.help = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                             ScreenHeight);
  if (w.strip != nullptr) SDL_SetTextureScaleMode(w.strip, SDL_ScaleModeNearest);
  if (w.help != nullptr) SDL_SetTextureScaleMode(w.help, SDL_ScaleModeNearest);
  {
    std::lock_guard lock(shared.mutex);
    w.content.language = shared.language;
    w.content.hint = shared.hintText;
    w.content.readout = shared.readout;
  }
  UploadStrip(w);

  SDL_ShowCursor(SDL_DISABLE);  // the driver starts with the cursor hidden
  SDL_StartTextInput();
  UploadFrame(w);  // black
  SDL_ShowWindow(w.window);
  Render(w);
  return true;
}

void CloseWindow(Window& w) {
  if (w.strip != nullptr) SDL_DestroyTexture(w.strip);
  if (w.help != nullptr) SDL_DestroyTexture(w.help);
  if (w.sharp != nullptr) SDL_DestroyTexture(w.sharp);
  if (w.screen != nullptr) SDL_DestroyTexture(w.screen);
  if (w.renderer != nullptr) SDL_DestroyRenderer(w.renderer);
  if (w.window != nullptr) SDL_DestroyWindow(w.window);
  w = Window{};
  wakeEvent = static_cast<Uint32>(-1);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int FrameIntervalMs(Window& w) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(w.window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 24) {
    return std::max(4, 1000 / mode.refresh_rate);
  }
  return 1000 / 60;
}

void WindowThreadMain() {
  // Presenting gives way to the program's computation when every core is busy (the
  // fan's workers); the threads a software renderer starts inherit this.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), WindowThreadNice);
  pthread_setname_np(pthread_self(), "window");
  Window w;
  const bool opened = OpenWindow(w);
  {
    std::lock_guard lock(shared.mutex);
    if (opened) {
      shared.ready = true;
    } else {
      shared.failed = true;
    }
    shared.changed.notify_all();
  }
  if (!opened) {
    CloseWindow(w);
    return;
  }

  int interval = FrameIntervalMs(w);
  Uint64 lastTick = 0;
  Uint64 nextRender = 0;  // the earliest time for the next frame by the cost of the last
  bool pending = false;   // a frame is pending: the program changed the screen
  for (;;) {
    bool redraw = false;
    SDL_Event e;
    // No frame pending: nothing to do until an event comes (the program's requests
    // come as one too). Otherwise the frame is due at the display's rate, unless
    // presenting is so costly (a renderer without a graphics card) that it would take
    // more than its share of the processor from the program's computation.
    const Uint64 due = std::max(lastTick + static_cast<Uint64>(interval), nextRender);
    const Uint64 now = SDL_GetTicks64();
    // A readout put off by the frame's limit wakes the thread when the frame has passed.
    const Uint64 wake = pending && w.askPending ? std::min(due, w.lastAsk + ReadoutIntervalMs)
                        : pending              ? due
                                               : w.lastAsk + ReadoutIntervalMs;
    const bool got = !pending && !w.askPending ? SDL_WaitEvent(&e) != 0
                                               : now < wake && SDL_WaitEventTimeout(&e, static_cast<int>(wake - now)) != 0;
    if (got) {
      HandleEvent(w, e, redraw);
      while (SDL_PollEvent(&e)) HandleEvent(w, e, redraw);
    }

    bool newFrame = false, cursorNew = false, cursorVisible = false, stop = false, noticeNew = false;
    bool stripNew = false;
    std::string notice;
    {
      std::lock_guard lock(shared.mutex);
      if (shared.frameNew) {
        w.frame.swap(shared.frame);
        shared.frameNew = false;
        newFrame = true;
      }
      cursorNew = shared.cursorNew;
      cursorVisible = shared.cursorVisible;
      shared.cursorNew = false;
      if (shared.noticeNew) {
        notice = shared.notice;
        shared.noticeNew = false;
        noticeNew = true;
      }
      if (w.askPending && SDL_GetTicks64() >= w.lastAsk + ReadoutIntervalMs) {
        AskReadout(w);
        NotifyProgram();
      }
      if (shared.stripNew) {
        w.content.hint = shared.hintText;
        w.content.readout = shared.readout;
        shared.stripNew = false;
        stripNew = true;
      }
      stop = shared.stop;
      pending = shared.framePending;
      if (pending && SDL_GetTicks64() >= due) {
        lastTick = SDL_GetTicks64();
        shared.framePending = pending = false;
        frameDue.store(true, std::memory_order_relaxed);
        NotifyProgram();
      }
    }
    if (stop) break;
    if (cursorNew) SDL_ShowCursor(cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    if (noticeNew) SetNotice(w, notice);
    if (newFrame) UploadFrame(w);
    if (newFrame && w.helpOpen) UploadHelp(w);
    if (stripNew) UploadStrip(w);
    if (newFrame || redraw || stripNew) {
      const Uint64 start = SDL_GetPerformanceCounter();
      Render(w);
      const double seconds =
          static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
      // Never slower than a few frames a second, however the time was spent (the
      // process may have been stopped meanwhile).
      const double pause = std::min(seconds * 1000.0 * (1.0 / PresentShare - 1.0), MaxFramePauseMs);
      nextRender = SDL_GetTicks64() + static_cast<Uint64>(pause);
      if (redraw) interval = FrameIntervalMs(w);
    }
  }
  CloseWindow(w);
}

// ---- The program's side -----------------------------------------------------------

void BackendCloseDisplay();

[[noreturn]] void EndByWindowClose() {
  ending = true;
  // As leaving through the menu: graphics closed, text screen cleared, exit code 0.
  if (GraphicsActive()) CloseGraph();
  if (displayOpen) BackendCloseDisplay();
  ClearText();
  EndProgram(0);
}

// Hands the screen to the window thread (mutex held).
void HandOffFrame() {
  std::memcpy(shared.frame.data(), Screen, sizeof Screen);
  shared.frameNew = true;
  shared.framePending = false;
  handedGeneration = ScreenGeneration;
  pendingTold = false;
  frameDue.store(false, std::memory_order_relaxed);
}

// Takes in what the window thread has for the program: keys, a break, the window
// closed, a frame to hand over.
// The strip's side of the program: a language the strip's control switched (every
// text takes it at its next redraw) and the readout at the pointer, never while the
// program draws. On the program's thread, which alone reads the charge table.
void TakeAroundPicture() {
  bool languageRequest = false, readoutDue = false, over = false;
  int16_t x = 0, y = 0;
  Language language = InterfaceLanguage;
  {
    std::lock_guard lock(shared.mutex);
    languageRequest = shared.languageRequest;
    shared.languageRequest = false;
    language = shared.language;
    readoutDue = shared.readoutDue && CurrentHint() != Hint::Drawing;
    if (readoutDue) shared.readoutDue = false;
    x = shared.readoutX;
    y = shared.readoutY;
    over = shared.readoutOver;
  }
  if (languageRequest) InterfaceLanguage = language;
  if (!languageRequest && !readoutDue) return;
  FieldReadout readout;
  std::string text;
  if (!over) text = Text(TextId::ReadoutOutside);
  else if (ReadoutAt(x, y, readout)) text = FormatReadout(readout);
  {
    std::lock_guard lock(shared.mutex);
    if (languageRequest) shared.hintText = HintText(CurrentHint());
    if (over && text.empty()) text = shared.readout;  // no source yet: keep the last
    shared.readout = text;
    shared.stripNew = true;
  }
  WakeWindowThread();
}

void Service() {
  if (!displayOpen || ending) return;
  attention.store(false, std::memory_order_relaxed);
  bool closed = false, handed = false;
  std::vector<uint8_t> keys;
  std::vector<FileRequest> requests;
  bool breakKey = false;
  {
    std::lock_guard lock(shared.mutex);
    closed = shared.closed;
    keys.swap(shared.keys);
    requests.swap(shared.requests);
    breakKey = shared.breakKey;
    shared.breakKey = false;
    if (frameDue.load(std::memory_order_relaxed) && ScreenGeneration != handedGeneration) {
      HandOffFrame();
      handed = true;
    }
  }
  for (uint8_t b : keys) KeyBufferPush(b);
  for (FileRequest& r : requests) fileRequests.push_back(std::move(r));
  if (breakKey) SignalBreak();
  if (handed) WakeWindowThread();
  TakeAroundPicture();
  if (closed) EndByWindowClose();
}

void ServiceIfAsked() {
  if (attention.load(std::memory_order_relaxed)) Service();
}

// Shows a message in the window's title and on standard error.
void Notify(const std::string& message) {
  std::fprintf(stderr, "fieldlines: %s\n", message.c_str());
  {
    std::lock_guard lock(shared.mutex);
    shared.notice = message;
    shared.noticeNew = true;
  }
  WakeWindowThread();
}

// Runs the file requests taken in so far. Only where the program waits for input
// (never inside a drawing), so that an opened setup unwinds a program at rest.
void RunFileRequests() {
  while (!fileRequests.empty() && !ending) {
    const FileRequest request = std::move(fileRequests.front());
    fileRequests.pop_front();
    std::string message;
    if (request.what == KeyMeaning::SaveSetup) {
      SaveSetupToDocuments(message);
    } else if (request.what == KeyMeaning::SavePicture) {
      SavePictureToPictures(message);
    } else if (request.path.empty()) {
      // Ctrl+F12: the desktop's chooser, when one of the usual ones is there; its
      // answer comes back as a drop would.
      if (StartFileChooser(UserFolder("DOCUMENTS"), RequestOpen)) continue;
      message = Text(TextId::NoticeNoChooser);
    } else {
      try {
        std::string error;
        if (!OpenSetup(request.path, error)) message = std::string(Text(TextId::NoticeNotOpened)) + " " + error;
      } catch (const ProgramRestart&) {
        Notify(std::string(Text(TextId::NoticeOpened)) + " " + request.path);
        throw;
      }
    }
    Notify(message);
  }
}

// Before the program sleeps: the screen as it is now goes to the window at once.
void HandOffBeforeSleep() {
  ServiceIfAsked();
  if (ScreenGeneration == handedGeneration) return;
  {
    std::lock_guard lock(shared.mutex);
    HandOffFrame();
  }
  WakeWindowThread();
}

// Waits on the shared record until pred holds or the deadline (if any) passes,
// serving the window thread's requests in between; with nothing to serve, the
// thread sleeps without a timeout.
template <typename Pred>
void WaitUntil(std::optional<Clock::time_point> deadline, Pred pred) {
  HandOffBeforeSleep();
  for (;;) {
    ServiceIfAsked();
    std::unique_lock lock(shared.mutex);
    if (pred() || (deadline && Clock::now() >= *deadline)) return;
    const auto wake = [&] { return attention.load(std::memory_order_relaxed) || pred(); };
    if (deadline) {
      shared.changed.wait_until(lock, *deadline, wake);
    } else {
      shared.changed.wait(lock, wake);
    }
    if (pred()) {
      lock.unlock();
      ServiceIfAsked();
      return;
    }
  }
}

// ---- Sound --------------------------------------------------------------------------

struct Speaker {
  bool tried = false;
  SDL_AudioDeviceID device = 0;
  int rate = 48000;
  std::atomic<int> hz{0};
  // Owned by the audio callback.
  double phase = 0.0;
  double amplitude = 0.0;
  int playingHz = 0;
};
Speaker speaker;

constexpr double Volume = 0.2;
constexpr double RampSeconds = 0.004;  // start and stop without a click

void SpeakerCallback(void*, Uint8* stream, int length) {
  float* out = reinterpret_cast<float*>(stream);
  const int count = length / static_cast<int>(sizeof(float));
  const int hz = speaker.hz.load(std::memory_order_relaxed);
  if (hz > 0) speaker.playingHz = hz;
  const double target = hz > 0 ? Volume : 0.0;
  const double step = Volume / (RampSeconds * speaker.rate);
  const double advance = static_cast<double>(speaker.playingHz) / speaker.rate;
  for (int i = 0; i < count; ++i) {
    if (speaker.amplitude < target) speaker.amplitude = std::min(target, speaker.amplitude + step);
    if (speaker.amplitude > target) speaker.amplitude = std::max(target, speaker.amplitude - step);
    if (speaker.amplitude <= 0.0) {
      out[i] = 0.0f;
      continue;
    }
    speaker.phase += advance;
    if (speaker.phase >= 1.0) speaker.phase -= std::floor(speaker.phase);
    out[i] = static_cast<float>(speaker.phase < 0.5 ? speaker.amplitude : -speaker.amplitude);
  }
}

void OpenSpeaker() {
  speaker.tried = true;
  SilenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the program runs silently
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = SpeakerCallback;
  speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (speaker.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  speaker.rate = have.freq > 0 ? have.freq : 48000;
  SDL_PauseAudioDevice(speaker.device, 0);
}

// ---- backend.h -------------------------------------------------------------------------

bool BackendOpenDisplay() {
  if (displayOpen) return true;
  // The window's class is the application id (read from the environment by SDL).
  setenv("SDL_VIDEO_X11_WMCLASS", AppId, 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", AppId, 1);
  SDL_SetHint(SDL_HINT_APP_NAME, WindowTitle);
  // Ctrl+C in the terminal stays the terminal's; in the window it is the break key.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  {
    std::lock_guard lock(shared.mutex);
    shared.ready = shared.failed = shared.closed = shared.stop = false;
    shared.transitions.clear();
    shared.keys.clear();
    shared.requests.clear();
    shared.breakKey = false;
    shared.buttons = 0;
    shared.frameNew = false;
    shared.cursorVisible = false;
    shared.cursorNew = false;
    shared.language = InterfaceLanguage;
    shared.hintText = HintText(CurrentHint());
    shared.readout.clear();
    shared.languageRequest = shared.readoutDue = false;
  }
  windowThread = std::thread(WindowThreadMain);
  bool ok = false;
  {
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [] { return shared.ready || shared.failed; });
    ok = shared.ready;
  }
  if (!ok) {
    windowThread.join();
    return false;
  }
  displayOpen = true;
  handedGeneration = ~0ull;
  frameDue = true;
  return true;
}

void BackendCloseDisplay() {
  if (!displayOpen) return;
  {
    std::lock_guard lock(shared.mutex);
    shared.stop = true;
  }
  WakeWindowThread();
  windowThread.join();
  displayOpen = false;
  attention = false;
}

void BackendScreenChanged() {
  if (!displayOpen) return;
  // The first change after a frame was handed over asks the window for the next one.
  if (!pendingTold) {
    pendingTold = true;
    {
      std::lock_guard lock(shared.mutex);
      shared.framePending = true;
    }
    WakeWindowThread();
  }
  ServiceIfAsked();
}

MouseSample BackendReadMouse() {
  if (!displayOpen) return MouseSample{0, 0, 0};
  ServiceIfAsked();
  RunFileRequests();
  // Nothing new since the last sample: sleep until the next input event instead of
  // spinning, the picture handed over first. A button change that came and went
  // meanwhile is queued, so a tap is still seen. Only a loop that samples back to
  // back waits: the first sample after a longer stretch of work comes at once.
  const auto now = Clock::now();
  bool idle = now - lastSampleTime < BackToBack;
  if (idle) {
    std::lock_guard lock(shared.mutex);
    idle = shared.transitions.empty() && shared.inputSerial == lastSampledSerial;
  }
  if (idle) {
    WaitUntil(std::nullopt, [] {
      return shared.inputSerial != lastSampledSerial || !shared.transitions.empty() || FileRequestWaiting();
    });
    RunFileRequests();
  }
  MouseSample sample{};
  {
    std::lock_guard lock(shared.mutex);
    lastSampledSerial = shared.inputSerial;
    if (!shared.transitions.empty()) {
      // At most one change of the buttons per sample, with the pointer where it happened.
      sample = shared.transitions.front();
      shared.transitions.pop_front();
    } else {
      sample = MouseSample{shared.x, shared.y, shared.buttons};
    }
  }
  lastSampleTime = Clock::now();
  return sample;
}

void BackendSetCursorVisible(bool visible) {
  if (!displayOpen) return;
  {
    std::lock_guard lock(shared.mutex);
    if (shared.cursorVisible == visible && !shared.cursorNew) return;
    shared.cursorVisible = visible;
    shared.cursorNew = true;
  }
  WakeWindowThread();
}

void BackendWaitForKey() {
  if (!displayOpen) {
    // Without a window no key can come: a break is all that can end the wait.
    if (!BreakPending()) SignalBreak();
    return;
  }
  Service();
  RunFileRequests();
  while (KeyBufferEmpty() && !BreakPending()) {
    WaitUntil(std::nullopt, [] { return !shared.keys.empty() || shared.breakKey || FileRequestWaiting(); });
    Service();
    RunFileRequests();
  }
}

void BackendTone(int hz) {
  if (!speaker.tried) {
    if (hz <= 18) return;
    OpenSpeaker();
  }
  speaker.hz.store(hz > 18 ? hz : 0, std::memory_order_relaxed);
}

void BackendDelay(int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  if (!displayOpen) {
    std::this_thread::sleep_until(deadline);
    return;
  }
  while (Clock::now() < deadline) {
    WaitUntil(deadline, [] { return FileRequestWaiting(); });
    Service();
    RunFileRequests();
  }
}

void BackendHintChanged(Hint hint) {
  if (!displayOpen) return;
  {
    std::lock_guard lock(shared.mutex);
    shared.hintText = HintText(hint);
    shared.stripNew = true;
  }
  WakeWindowThread();
  // A readout asked for while the program drew is made now.
  if (hint != Hint::Drawing) TakeAroundPicture();
}

}  // namespace

const Backend WindowBackend = {
    BackendOpenDisplay,      BackendCloseDisplay, BackendScreenChanged, BackendReadMouse,
    BackendSetCursorVisible, BackendWaitForKey,   BackendTone,          BackendDelay,
    BackendHintChanged,
};

const std::string& SdlBackendOpenFailure() { return openFailure; }

void SdlBackendShutdown() {
  ending = true;
  StopFileChooser();
  BackendCloseDisplay();
  if (speaker.device != 0) {
    SDL_CloseAudioDevice(speaker.device);
    speaker.device = 0;
  }
  SDL_Quit();
}
