// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_layout.h"

#include <cairo.h>

#include <cmath>

#include "platform/utf8.h"
#include "ui/painter.h"

namespace ui {

namespace {

// Measures text through one shared painter on a 1 x 1 surface, uses those widths to break
// paragraphs into lines, and converts between UTF-8 and UTF-32. The painter keeps the font of the
// previous call, so each measuring function sets its own before asking for extents or metrics.
// Being shared and unlocked, it must not be used from two threads at once.
Painter& measurer() {
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  static Painter p(cr);
  return p;
}

}  // namespace

double textWidth(const TFont& font, std::string_view utf8) {
  Painter& p = measurer();
  p.setFont(font);
  return p.textExtents(utf8).width;
}

int lineHeight(const TFont& font) {
  // From the font's design metrics: hinted ones round ascent and descent up each, which makes
  // Arial at 24 pixels 28 high instead of 27.
  static cairo_font_options_t* unhinted = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
  }();
  Painter& p = measurer();
  cairo_t* cr = p.native();
  // The unhinted option lasts only until the restore, so textWidth and fontAscent go on measuring
  // with the context's own options.
  cairo_save(cr);
  cairo_set_font_options(cr, unhinted);
  p.setFont(font);
  FontMetrics m = p.fontMetrics();
  cairo_restore(cr);
  return static_cast<int>(std::lround(m.ascent + m.descent));
}

int fontAscent(const TFont& font) {
  Painter& p = measurer();
  p.setFont(font);
  return static_cast<int>(std::lround(p.fontMetrics().ascent));
}

// Each outer pass takes one paragraph and pushes at least one line: empty text gives one empty
// line, and a final newline adds an empty last one.
std::vector<std::string> wrapText(const TFont& font, std::string_view text, double width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    // Greedy fill at spaces.
    std::string line;
    std::size_t i = 0;
    bool any = false;
    // Size itself is a legal start: after a trailing space it yields an empty last word, which
    // keeps that space when it fits.
    while (i <= para.size()) {
      std::size_t sp = para.find(' ', i);
      std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
      std::string candidate = any ? line + " " + std::string(word) : std::string(word);
      // The first word is taken unmeasured, so an overlong one leaves no empty line before it.
      // With room for four equal characters, "aa bb" is too wide: "aa" is pushed, "bb" starts the
      // next line and the space between them is dropped.
      if (any && textWidth(font, candidate) > width) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      any = true;
      if (sp == std::string_view::npos) break;
      i = sp + 1;
    }
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::u32string toUtf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const platform::utf8::Decoded d = platform::utf8::decode(s);
    if (d.valid) out.push_back(d.cp);
    s.remove_prefix(d.size);
  }
  return out;
}

std::string toUtf8(char32_t c) { return platform::utf8::encode(c); }

std::string toUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) platform::utf8::append(out, c);
  return out;
}

}  // namespace ui
