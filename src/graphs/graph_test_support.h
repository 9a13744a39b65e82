// Drawing a graph into a display list of a fixed mode and reading it back, as text
// items and as the framebuffer the pixel backends would show.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/response_records.h"
#include "platform/graphics/display_list.h"
#include "platform/graphics/framebuffer.h"

namespace graphs_testing {

struct Mode {
  int maxX;
  int maxY;
};
inline constexpr Mode kVga{639, 479};
inline constexpr Mode kEga{639, 349};
inline constexpr Mode kCga{639, 199};

// The state a graph is drawn from and a graphics screen that keeps a display list
// of the given mode.
struct GraphContext {
  explicit GraphContext(Mode mode) : graphics(mode.maxX, mode.maxY) {}

  core::AppState app;
  platform::graphics::DisplayListGraphics graphics;

  const platform::graphics::DisplayList& list() const { return graphics.list(); }
  platform::graphics::Framebuffer framebuffer() const { return platform::graphics::Rasterise(graphics.list()); }

  struct Text {
    int x, y;
    std::string text;
    friend bool operator==(const Text&, const Text&) = default;
  };
  std::vector<Text> texts() const {
    std::vector<Text> out;
    for (const auto& item : list().items())
      if (item.kind == platform::graphics::DisplayItem::Kind::kText) out.push_back({item.x1, item.y1, item.text});
    return out;
  }
  const Text* findText(const std::string& text) const {
    static thread_local std::vector<Text> all;
    all = texts();
    for (const Text& t : all)
      if (t.text == text) return &t;
    return nullptr;
  }
};

// True when every pixel of `text` drawn alone at (x, y) is set in `fb`, and the
// text draws at least one pixel.
inline bool ShowsText(const platform::graphics::Framebuffer& fb, int x, int y, const std::string& text) {
  platform::graphics::DisplayList alone;
  alone.reset(fb.width() - 1, fb.height() - 1);
  alone.addText(x, y, text);
  const platform::graphics::Framebuffer expected = platform::graphics::Rasterise(alone);
  int pixels = 0;
  for (int py = 0; py < fb.height(); ++py)
    for (int px = 0; px < fb.width(); ++px)
      if (expected.at(px, py)) {
        if (!fb.at(px, py)) return false;
        ++pixels;
      }
  return pixels > 0;
}

// A table of `rows` rows from 10 Hz up by a factor of 10^(1/3), gains on a slope.
inline core::ResponseTable SweepTable(int rows, double first = 10.0) {
  core::ResponseTable table;
  table.rowCount = static_cast<std::int16_t>(rows);
  for (int i = 1; i <= rows; ++i)
    table.row(i) = {first * std::pow(10.0, (i - 1) / 3.0), -3.0 * (i - 1), -90.0 + 5.0 * (i - 1)};
  return table;
}

}  // namespace graphs_testing
