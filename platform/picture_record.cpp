// SPDX-License-Identifier: MIT
// The record of the picture: what was drawn since the screen was last cleared, with
// the pop-ups' put-backs as cuts, so that a closed pop-up leaves no trace.
#include "platform/picture_record.h"

#include <algorithm>
#include <climits>

#include "platform/screen.h"

bool PictureRecording = false;

namespace {

PictureRecordData record;

// A rectangle saved by GetImage: where, and how much of the picture was drawn then.
struct SavedBlock {
  const void* block;
  int x1, y1, x2, y2;
  uint32_t items;
};
// Holds at most one entry for a block address, because Saved drops an older one first. The item
// counts mean something only for the present list, so whatever empties the list empties this too.
std::vector<SavedBlock> saved;

// A new primitive's points start at the present end of the shared list. The reference lasts until
// the next push, which may move the items.
PicturePrimitive& Push(PicturePrimitive::Kind kind, uint8_t color) {
  PicturePrimitive p{};
  p.kind = kind;
  p.color = color;
  p.first = static_cast<uint32_t>(record.points.size());
  record.items.push_back(p);
  return record.items.back();
}

// Points go on the end of the shared list, so p must be the last primitive that owns points;
// otherwise its count would run into another's.
void AddPoint(PicturePrimitive& p, int x, int y) {
  record.points.push_back({x, y});
  ++p.count;
}

bool EndsAt(const PicturePrimitive& p, int x, int y) {
  // Without this test a text that has no stroke yet would look at the last point of the primitive
  // before it.
  if (p.count == 0) return false;
  const PicturePoint& last = record.points[p.first + p.count - 1];
  return last.x == x && last.y == y;
}

}  // namespace

void PictureRecordStart() {
  PictureRecordStop();
  PictureRecording = true;
}

void PictureRecordStop() {
  PictureRecording = false;
  record = PictureRecordData{};
  saved.clear();
}

const PictureRecordData& PictureRecord() { return record; }

namespace picture_record {

// Saved blocks go too, since their item counts refer to the list just emptied; putting one back
// later is recorded as pixels.
void Clear() {
  record.items.clear();
  record.points.clear();
  record.pixels.clear();
  record.cuts.clear();
  saved.clear();
}

void Line(int x1, int y1, int x2, int y2, uint8_t color) {
  // A traced line comes as segments end to end: they make one polyline.
  if (!record.items.empty()) {
    PicturePrimitive& last = record.items.back();
    // Only the latest primitive is extended, which keeps the drawing order. (0, 0)-(5, 0) and then
    // (5, 0)-(5, 9) in one colour give a single item with three points.
    if (last.kind == PicturePrimitive::Lines && last.color == color && EndsAt(last, x1, y1)) {
      AddPoint(last, x2, y2);
      return;
    }
  }
  PicturePrimitive& p = Push(PicturePrimitive::Lines, color);
  AddPoint(p, x1, y1);
  AddPoint(p, x2, y2);
}

void Bar(int x1, int y1, int x2, int y2, uint8_t fillColor) {
  PicturePrimitive& p = Push(PicturePrimitive::Bar, 0);
  p.fillColor = fillColor;
  p.a = std::min(x1, x2), p.b = std::min(y1, y2), p.c = std::max(x1, x2), p.d = std::max(y1, y2);
}

void Rectangle(int x1, int y1, int x2, int y2, uint8_t color) {
  PicturePrimitive& p = Push(PicturePrimitive::Rectangle, color);
  p.a = std::min(x1, x2), p.b = std::min(y1, y2), p.c = std::max(x1, x2), p.d = std::max(y1, y2);
}

void Pie(int x, int y, int start, int end, long rx, long ry, uint8_t color, uint8_t fillColor) {
  PicturePrimitive& p = Push(PicturePrimitive::Pie, color);
  p.fillColor = fillColor;
  p.a = x, p.b = y, p.c = static_cast<int32_t>(rx), p.d = static_cast<int32_t>(ry);
  // Clamped first, because the narrowing alone would wrap a large angle round to another one.
  p.start = static_cast<int16_t>(std::clamp(start, -32768, 32767));
  p.end = static_cast<int16_t>(std::clamp(end, -32768, 32767));
}

void TextBegin(uint8_t color) { Push(PicturePrimitive::Text, color); }

// Needs TextBegin before it with nothing pushed in between, as the stroke goes to the last item
// whatever its kind. Strokes (0, 0)-(0, 7), (0, 7)-(4, 7) and (6, 0)-(6, 7) become three points, a
// mark and two points.
void TextStroke(int x1, int y1, int x2, int y2) {
  PicturePrimitive& p = record.items.back();
  if (!EndsAt(p, x1, y1)) {
    if (p.count != 0) AddPoint(p, INT32_MIN, 0);
    AddPoint(p, x1, y1);
  }
  AddPoint(p, x2, y2);
}

void PixelSpan(int x, int y, int width, uint8_t color) {
  // Spans of one colour in a row share an item. Each adds two points, so the item's count is twice
  // its number of spans.
  if (record.items.empty() || record.items.back().kind != PicturePrimitive::Pixels ||
      record.items.back().color != color) {
    Push(PicturePrimitive::Pixels, color);
  }
  PicturePrimitive& p = record.items.back();
  AddPoint(p, x, y);
  AddPoint(p, width, 0);
}

// Copies from Screen at the time of the call, so the drawing must already be done. The corners may
// come in either order; parts off the screen are clipped, and a rectangle wholly outside records
// nothing.
void Pixels(int left, int top, int right, int bottom) {
  const int x1 = std::max(std::min(left, right), 0), x2 = std::min(std::max(left, right), ScreenWidth - 1);
  const int y1 = std::max(std::min(top, bottom), 0), y2 = std::min(std::max(top, bottom), ScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  PicturePrimitive& p = Push(PicturePrimitive::Image, 0);
  p.a = x1, p.b = y1, p.c = x2, p.d = y2;
  // Push set this to an index into the points; an image counts in the pixel list instead.
  p.first = static_cast<uint32_t>(record.pixels.size());
  for (int y = y1; y <= y2; ++y) record.pixels.insert(record.pixels.end(), &Screen[y][x1], &Screen[y][x2] + 1);
  p.count = static_cast<uint32_t>(record.pixels.size() - p.first);
}

void Saved(const void* block, int x1, int y1, int x2, int y2) {
  // A block used again stands for its newest rectangle only, so the search in Put cannot find a
  // stale one.
  std::erase_if(saved, [block](const SavedBlock& s) { return s.block == block; });
  saved.push_back({block, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                   static_cast<uint32_t>(record.items.size())});
}

void Put(const void* block, int x, int y, unsigned operation) {
  const auto found = std::find_if(saved.begin(), saved.end(), [block](const SavedBlock& s) { return s.block == block; });
  // Put back where it was taken, unchanged: what was drawn over it since is cut away.
  if (found != saved.end() && operation == 0 && found->x1 == x && found->y1 == y) {
    // Copied because the erase ends the life of the found entry. With the entry gone, a second put
    // of the same block is recorded as pixels.
    const SavedBlock s = *found;
    saved.erase(found);
    // With nothing drawn since the save there is nothing to cut. Saved at 12 items and put back at
    // 17, the cut covers items 12 to 16.
    if (s.items < record.items.size()) {
      record.cuts.push_back({s.items, static_cast<uint32_t>(record.items.size()), s.x1, s.y1, s.x2, s.y2});
    }
    return;
  }
  // The block opens with its width and height, each less one, low byte first: 0x3F, 0x01 gives 319
  // + 1 = 320. Only the size is taken from it; the pixels come from the screen, which already
  // shows the effect of the operation.
  const uint8_t* header = static_cast<const uint8_t*>(block);
  const int w = (header[0] | (header[1] << 8)) + 1;
  const int h = (header[2] | (header[3] << 8)) + 1;
  Pixels(x, y, x + w - 1, y + h - 1);
}

}  // namespace picture_record
