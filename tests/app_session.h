// SPDX-License-Identifier: MIT
// Scripted sessions of the whole program for the application's tests: pieces of
// scripts for the headless runner, and queries over the call log and the snapshot.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/replay_harness.h"

namespace session {

// One finished run: its exit status, its call log and the last screen.
using Session = ReplayResult;

inline Session Play(const std::string& script, const std::vector<std::string>& arguments = {}) {
  return RunReplay(script, arguments);
}

// --- Pieces of scripts -----------------------------------------------------

inline std::string Mouse(int x, int y, int buttons) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(buttons) +
         "\n";
}
// A press and its release at the same place.
inline std::string Click(int x, int y, int buttons) { return Mouse(x, y, buttons) + Mouse(x, y, 0); }
// A click on node (c, r) of the grid.
inline std::string ClickNode(int c, int r, int buttons) { return Click(20 * c, 18 * r, buttons); }
// Clicks a node until it holds strength q, starting from an empty node.
inline std::string PlaceCharge(int c, int r, int q) {
  std::string s;
  for (int k = 0; k < (q < 0 ? -q : q); ++k) s += ClickNode(c, r, q < 0 ? 1 : 2);
  return s;
}
// Enter on the title screen, then the editor's first sample, no button down.
inline const std::string Start = "key enter\n" + Mouse(320, 250, 0);
// A press on the menu button, held: the editor and the drawing modes leave on it.
inline const std::string MenuButton = Mouse(600, 330, 1);
// Picks a menu item with the left button on its row (the pick ends with the release),
// then one more sample without a button for whoever waits for a release next (the
// editor on entry, the fan at its end); any other loop ignores it.
inline std::string Pick(int item) {
  const int y = 137 + 15 * (item - 1) + 5;
  return Click(300, y, 1) + Mouse(300, y, 0);
}

// --- Queries over the call log ----------------------------------------------

constexpr std::size_t None = static_cast<std::size_t>(-1);

inline std::size_t Find(const std::vector<std::string>& log, const std::string& line,
                        std::size_t from = 0) {
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i] == line) return i;
  }
  return None;
}
inline std::size_t FindLast(const std::vector<std::string>& log, const std::string& line) {
  for (std::size_t i = log.size(); i-- > 0;) {
    if (log[i] == line) return i;
  }
  return None;
}
inline bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}
inline int Count(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}
inline int CountPrefix(const std::vector<std::string>& log, const std::string& prefix,
                       std::size_t from = 0, std::size_t to = None) {
  int n = 0;
  for (std::size_t i = from; i < log.size() && i < to; ++i) n += StartsWith(log[i], prefix);
  return n;
}
inline std::vector<std::string> Slice(const std::vector<std::string>& log, std::size_t from,
                                      std::size_t count) {
  std::vector<std::string> part;
  for (std::size_t i = from; i < log.size() && part.size() < count; ++i) part.push_back(log[i]);
  return part;
}
// The lines from `from` on, up to (not including) the first line with prefix `until`.
inline std::vector<std::string> Until(const std::vector<std::string>& log, std::size_t from,
                                      const std::string& until) {
  std::vector<std::string> part;
  for (std::size_t i = from; i < log.size() && !StartsWith(log[i], until); ++i) {
    part.push_back(log[i]);
  }
  return part;
}
// The index where `lines` occur as consecutive log lines, or None.
inline std::size_t FindSequence(const std::vector<std::string>& log,
                                const std::vector<std::string>& lines, std::size_t from = 0) {
  if (lines.empty()) return from;
  for (std::size_t i = from; i + lines.size() <= log.size(); ++i) {
    if (std::equal(lines.begin(), lines.end(), log.begin() + static_cast<std::ptrdiff_t>(i))) {
      return i;
    }
  }
  return None;
}

// The calls that draw the menu, and the call that closes it.
inline const std::string MenuSave = "GetImage 201 132 454 217";
inline const std::string MenuRestore = "PutImage 201 132";
inline const std::string PromptSave = "GetImage 150 165 505 200";
inline const std::string PromptRestore = "PutImage 150 165";

// The glyph the log draws at pixel (px, py) from index `from`: the strength that
// the colour and radius of its disc show, or 0 when no disc is drawn there before
// the next line with prefix `until`.
inline int GlyphAt(const std::vector<std::string>& log, std::size_t from, int px, int py,
                   const std::string& until) {
  const std::string disc = "PieSlice " + std::to_string(px) + " " + std::to_string(py) + " 0 360 ";
  int colour = 0;
  for (std::size_t i = from; i < log.size(); ++i) {
    if (i > from && StartsWith(log[i], until)) break;
    if (StartsWith(log[i], "SetColor ")) colour = std::stoi(log[i].substr(9));
    if (StartsWith(log[i], disc)) {
      const int radius = std::stoi(log[i].substr(disc.size()));
      return (colour == 9 ? -1 : 1) * radius / 4;
    }
  }
  return 0;
}

// --- Queries over the screen ------------------------------------------------

struct Box {
  int left = 640, top = 350, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};
// The bounding box of the pixels of `colour` inside (x1, y1)-(x2, y2).
inline Box BoundsOf(const Session& run, int colour, int x1 = 0, int y1 = 0, int x2 = 639,
                    int y2 = 349) {
  Box box;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (run.Pixel(x, y) != colour) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}
inline int CountColour(const Session& run, int colour, int x1 = 0, int y1 = 0, int x2 = 639,
                       int y2 = 349) {
  return run.CountColor(colour, x1, y1, x2, y2);
}

}  // namespace session
