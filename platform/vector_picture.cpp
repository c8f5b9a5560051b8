// SPDX-License-Identifier: MIT
// The vector drawing of the recorded picture. One screen pixel is one unit across
// and 480/350 of a unit down, so the drawing has the shape the screen is seen at;
// a line is one pixel wide, as on the screen, with its ends on pixel centres.
#include "platform/vector_picture.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "platform/picture_record.h"
#include "platform/screen.h"
#include "platform/whole_file.h"

namespace {

void SetColour(cairo_t* cr, uint8_t index) {
  const uint32_t rgb = Palette[index & 15];
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// The polyline of points first..first+count-1, split where a point is a mark.
void PolylinePath(cairo_t* cr, const PictureRecordData& record, uint32_t first, uint32_t count) {
  bool start = true;
  for (uint32_t i = first; i < first + count; ++i) {
    const PicturePoint& p = record.points[i];
    if (p.x == INT32_MIN) {
      start = true;
      continue;
    }
    if (start) cairo_move_to(cr, p.x + 0.5, p.y + 0.5);
    else cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
    start = false;
  }
}

// A polyline's pixels: a dot is a square of one pixel, a longer line a one-pixel stroke.
void DrawPolyline(cairo_t* cr, const PictureRecordData& record, const PicturePrimitive& p) {
  bool dot = true;
  for (uint32_t i = p.first; i < p.first + p.count; ++i) {
    const PicturePoint& q = record.points[i];
    const PicturePoint& f = record.points[p.first];
    dot = dot && q.x != INT32_MIN && q.x == f.x && q.y == f.y;
  }
  SetColour(cr, p.color);
  if (dot) {
    cairo_rectangle(cr, record.points[p.first].x, record.points[p.first].y, 1, 1);
    cairo_fill(cr);
    return;
  }
  PolylinePath(cr, record, p.first, p.count);
  cairo_stroke(cr);
}

// The ellipse (or wedge) of the pie with radii rx, ry around the pixel's centre.
void PiePath(cairo_t* cr, const PicturePrimitive& p, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, p.a + 0.5, p.b + 0.5);
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  // The sweep as the screen's pie slice takes it: 360 or more is the whole ellipse.
  double sweep = static_cast<double>(p.end) - p.start;
  if (sweep < 0) sweep = std::fmod(sweep, 360.0) + 360.0;
  if (sweep >= 360.0) {
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  } else {
    // Screen angles turn counterclockwise with y growing downwards.
    double from = std::fmod(static_cast<double>(p.start), 360.0);
    if (from < 0) from += 360.0;
    cairo_move_to(cr, 0, 0);
    cairo_arc_negative(cr, 0, 0, 1, -from * std::numbers::pi / 180.0, -(from + sweep) * std::numbers::pi / 180.0);
    cairo_close_path(cr);
  }
  cairo_restore(cr);
}

void DrawPie(cairo_t* cr, const PicturePrimitive& p) {
  PiePath(cr, p, p.c + 0.5, p.d + 0.5);
  SetColour(cr, p.fillColor);
  cairo_fill(cr);
  PiePath(cr, p, p.c, p.d);
  SetColour(cr, p.color);
  cairo_stroke(cr);
}

void DrawImage(cairo_t* cr, const PictureRecordData& record, const PicturePrimitive& p) {
  const int w = p.c - p.a + 1, h = p.d - p.b + 1;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) row[x] = Palette[record.pixels[p.first + static_cast<size_t>(y) * w + x] & 15];
  }
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, p.a, p.b);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, p.a, p.b, w, h);
  cairo_fill(cr);
  cairo_surface_destroy(image);
}

void DrawPrimitive(cairo_t* cr, const PictureRecordData& record, const PicturePrimitive& p) {
  switch (p.kind) {
    case PicturePrimitive::Lines:
    case PicturePrimitive::Text:
      DrawPolyline(cr, record, p);
      break;
    case PicturePrimitive::Bar:
      SetColour(cr, p.fillColor);
      cairo_rectangle(cr, p.a, p.b, p.c - p.a + 1, p.d - p.b + 1);
      cairo_fill(cr);
      break;
    case PicturePrimitive::Rectangle:
      // The outline's pixels exactly: the outer box less the inner one.
      SetColour(cr, p.color);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_rectangle(cr, p.a, p.b, p.c - p.a + 1, p.d - p.b + 1);
      if (p.c - p.a >= 2 && p.d - p.b >= 2) cairo_rectangle(cr, p.a + 1, p.b + 1, p.c - p.a - 1, p.d - p.b - 1);
      cairo_fill(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    case PicturePrimitive::Pie:
      DrawPie(cr, p);
      break;
    case PicturePrimitive::Pixels:
      SetColour(cr, p.color);
      for (uint32_t i = p.first; i + 1 < p.first + p.count; i += 2) {
        cairo_rectangle(cr, record.points[i].x, record.points[i].y, record.points[i + 1].x, 1);
      }
      cairo_fill(cr);
      break;
    case PicturePrimitive::Image:
      DrawImage(cr, record, p);
      break;
  }
}

void DrawPicture(cairo_t* cr) {
  const PictureRecordData& record = PictureRecord();
  cairo_scale(cr, static_cast<double>(VectorWidth) / ScreenWidth, static_cast<double>(VectorHeight) / ScreenHeight);
  cairo_rectangle(cr, 0, 0, ScreenWidth, ScreenHeight);
  cairo_clip(cr);
  SetColour(cr, 0);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (uint32_t i = 0; i < record.items.size(); ++i) {
    // A primitive drawn while a pop-up was up does not show where the pop-up was.
    bool cut = false;
    for (const PictureCut& c : record.cuts) {
      if (i < c.from || i >= c.to) continue;
      if (!cut) cairo_save(cr);
      cut = true;
      // The screen less the rectangle, as the four bands around it.
      const double h = c.y2 - c.y1 + 1;
      cairo_rectangle(cr, 0, 0, ScreenWidth, c.y1);
      cairo_rectangle(cr, 0, c.y2 + 1, ScreenWidth, ScreenHeight - c.y2 - 1);
      cairo_rectangle(cr, 0, c.y1, c.x1, h);
      cairo_rectangle(cr, c.x2 + 1, c.y1, ScreenWidth - c.x2 - 1, h);
      cairo_clip(cr);
    }
    DrawPrimitive(cr, record, record.items[i]);
    if (cut) cairo_restore(cr);
  }
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool EndsWith(const std::string& text, const char* ending) {
  const std::string e(ending);
  if (text.size() < e.size()) return false;
  for (size_t i = 0; i < e.size(); ++i) {
    char c = text[text.size() - e.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != e[i]) return false;
  }
  return true;
}

}  // namespace

bool VectorPicturesAvailable() { return true; }

bool VectorFormatOf(const std::string& path, VectorFormat& format) {
  if (EndsWith(path, ".svg")) format = VectorFormat::Svg;
  else if (EndsWith(path, ".pdf")) format = VectorFormat::Pdf;
  else return false;
  return true;
}

bool WriteVectorPicture(const std::string& path, VectorFormat format, bool overwrite, std::string& error) {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  if (format == VectorFormat::Svg) {
    surface = cairo_svg_surface_create_for_stream(Append, &bytes, VectorWidth, VectorHeight);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  } else {
    surface = cairo_pdf_surface_create_for_stream(Append, &bytes, VectorWidth, VectorHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "fieldlines");
  }
  cairo_t* cr = cairo_create(surface);
  DrawPicture(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot draw: ") + cairo_status_to_string(status);
    return false;
  }
  return WriteWholeFile(path, bytes, overwrite, error);
}
