#include "cli/graph_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace cli {
namespace {

platform::graphics::DisplayList SmallList() {
  platform::graphics::DisplayList list;
  list.reset(639, 479);
  list.addLine(0, 0, 639, 479);
  list.addLine(53, 411, 586, 411);
  list.addText(0, 65, "Gain <dB> & more");
  return list;
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(GraphPicture, PngOfTheAskedSize) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{320, 100}}) {
    const std::string png = GraphPng(SmallList(), w, h);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), static_cast<std::uint32_t>(w));
    EXPECT_EQ(BigEndian(png, 20), static_cast<std::uint32_t>(h));
  }
}

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GraphPicture, SvgScalesEveryLineAndText) {
  const std::string svg = GraphSvg(SmallList(), 1280, 960);
  EXPECT_NE(svg.find("width=\"1280\" height=\"960\""), std::string::npos);
  EXPECT_EQ(Count(svg, "<line "), 2u);
  EXPECT_NE(svg.find("<line x1=\"0\" y1=\"0\" x2=\"1278\" y2=\"958\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<line x1=\"106\" y1=\"822\" x2=\"1172\" y2=\"822\"/>"), std::string::npos);
  EXPECT_NE(svg.find(">Gain &lt;dB&gt; &amp; more</text>"), std::string::npos);
  EXPECT_NE(svg.find("font-size=\"16\""), std::string::npos) << "8 pixels of the graph screen, doubled";
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(GraphPicture, TheDrawingIsTheGraphScreensMode) {
  core::AppState app;
  app.dataSet = {100, 10, 100000, -20, ""};
  app.sweep = {10, 11000000, 10, 3};
  app.table.rowCount = 2;
  app.table.row(1) = {10, -6, 200};
  app.table.row(2) = {100, 20, 180};
  const platform::graphics::DisplayList list = GraphDisplayList(app, GraphKind::kGain);
  EXPECT_EQ(list.maxX(), 639);
  EXPECT_EQ(list.maxY(), 479);
  bool title = false;
  for (const auto& item : list.items()) title = title || item.text == "  FREQUENCY RESPONSE";
  EXPECT_TRUE(title);
}

}  // namespace
}  // namespace cli
