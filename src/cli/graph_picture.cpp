#include "cli/graph_picture.h"

#include <string_view>

#include "cli/value_notation.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/kitty.h"

namespace cli {

namespace {

std::string Scaled(int v, int from, int to) { return ShortestText(static_cast<double>(v) * to / from); }

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

platform::graphics::DisplayList GraphDisplayList(core::AppState app, GraphKind kind) {
  platform::graphics::DisplayListGraphics graphics(kGraphWidth - 1, kGraphHeight - 1);
  graphs::SettleGraphSettings(app);
  graphs::DrawGraph(app, graphics, kind);
  return graphics.list();
}

std::string GraphPng(const platform::graphics::DisplayList& list, int width, int height) {
  return platform::graphics::EncodePng(platform::graphics::Rasterise(list, width, height));
}

std::string GraphSvg(const platform::graphics::DisplayList& list, int width, int height) {
  const int fromW = list.maxX() + 1;
  const int fromH = list.maxY() + 1;
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  // A character cell is 8 x 8 pixels of the graph screen; the font's size is its
  // height, its baseline a little above the cell's bottom.
  const std::string fontSize = Scaled(8, fromH, height);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                    "\" viewBox=\"0 0 " + w + " " + h + "\">\n"
                    "<rect width=\"100%\" height=\"100%\" fill=\"black\"/>\n"
                    "<g stroke=\"white\" stroke-width=\"1\" stroke-linecap=\"square\">\n";
  std::string texts = "<g fill=\"white\" font-family=\"monospace\" font-size=\"" + fontSize + "\">\n";
  for (const platform::graphics::DisplayItem& item : list.items()) {
    if (item.kind == platform::graphics::DisplayItem::Kind::kLine) {
      svg += "<line x1=\"" + Scaled(item.x1, fromW, width) + "\" y1=\"" + Scaled(item.y1, fromH, height) +
             "\" x2=\"" + Scaled(item.x2, fromW, width) + "\" y2=\"" + Scaled(item.y2, fromH, height) +
             "\"/>\n";
    } else {
      texts += "<text x=\"" + Scaled(item.x1, fromW, width) + "\" y=\"" + Scaled(item.y1 + 7, fromH, height) +
               "\" textLength=\"" + Scaled(static_cast<int>(item.text.size()) * 8, fromW, width) +
               "\" xml:space=\"preserve\">" + Escaped(item.text) + "</text>\n";
    }
  }
  return svg + "</g>\n" + texts + "</g>\n</svg>\n";
}

}  // namespace cli
