#include "figures/figure_render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <regex>

namespace figures {
namespace {

// A flat gain of 20 dB and a phase of 90 degrees from 10 Hz to 100 kHz, with one
// marker at 1 kHz.
BodeFigure FlatFigure(bool dark = false) {
  BodeFigure f;
  f.title = "A flat stage & <its> \"title\"";
  f.from = 10;
  f.to = 1e5;
  Curve gain{"gain-exact", "exact network", LineStyle::kSolid, 0, {}};
  Curve phase{"phase-exact", "", LineStyle::kSolid, 0, {}};
  for (double hz = 10; hz <= 1e5 * 1.0001; hz *= 1.1) {
    gain.points.push_back({hz, 20});
    phase.points.push_back({hz, 90});
  }
  f.gain.push_back(gain);
  f.phase.push_back(phase);
  f.markers.push_back({"upper-3db", 1000, 17, "1 kHz"});
  f.dark = dark;
  return f;
}

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

Pixels DecodePng(const std::string& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Pixels p;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

TEST(RenderBode, PngOfTheSizeAskedWithTheCurveOnItsAxis) {
  for (const auto& [w, h] : {std::pair{640, 480}, {333, 777}, {1, 1}}) {
    const RenderedFigure r = RenderBode(FlatFigure(), w, h, FigureFormat::kPng);
    ASSERT_EQ(r.error, "");
    const Pixels p = DecodePng(r.bytes);
    EXPECT_EQ(p.width, w);
    EXPECT_EQ(p.height, h);
  }
  const RenderedFigure r = RenderBode(FlatFigure(), 640, 480, FigureFormat::kPng);
  const Pixels p = DecodePng(r.bytes);
  ASSERT_EQ(p.width, 640);
  const BodeAxes axes = BodeAxesFor(FlatFigure(), 640, 480);
  // White ground; the curve's blue at its own height in the gain panel, away from
  // the grid lines, and nothing but ground a few pixels above it.
  EXPECT_EQ(p.at(2, 2)[0], 255);
  // Pixel row r covers r to r + 1: the row of the line's middle is the floor.
  const int x = static_cast<int>(axes.frequency.x(4500));
  const int y = static_cast<int>(std::floor(axes.gain.y(20)));
  const unsigned char* onCurve = p.at(x, y);
  EXPECT_LT(onCurve[0], 120) << "red at the curve";
  EXPECT_GT(onCurve[2], 120) << "blue at the curve";
  const unsigned char* above = p.at(x, y - 6);
  EXPECT_EQ(above[0], 255);
  EXPECT_EQ(above[2], 255);
}

TEST(RenderBode, DarkGround) {
  const Pixels p = DecodePng(RenderBode(FlatFigure(true), 200, 150, FigureFormat::kPng).bytes);
  ASSERT_EQ(p.width, 200);
  EXPECT_LT(p.at(1, 1)[0], 40);
  EXPECT_LT(p.at(1, 1)[1], 40);
}

TEST(RenderBode, SvgNamesItsPartsAndStatesItsSizeInPixels) {
  const RenderedFigure r = RenderBode(FlatFigure(), 800, 600, FigureFormat::kSvg);
  ASSERT_EQ(r.error, "");
  const std::string& svg = r.bytes;
  EXPECT_NE(svg.find("width=\"800px\" height=\"600px\" viewBox=\"0 0 800 600\""), std::string::npos);
  for (const char* id : {"gain-exact", "phase-exact", "upper-3db", "legend", "title", "axis-labels"}) {
    const std::string attribute = std::string("id=\"") + id + "\"";
    const std::size_t first = svg.find(attribute);
    EXPECT_NE(first, std::string::npos) << id;
    EXPECT_EQ(svg.find(attribute, first + 1), std::string::npos) << id << " twice";
  }
  EXPECT_NE(svg.find("<g id=\"upper-3db\" data-hz=\"1000\">"), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"decade\" data-hz=\"100\">"), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"gain-line\" data-db=\"20\">"), std::string::npos);
  EXPECT_EQ(svg.find("L 0.5 0"), std::string::npos) << "a group mark left over";
  // Every group that opens closes.
  const auto count = [&](const std::string& s) {
    std::size_t n = 0;
    for (std::size_t at = svg.find(s); at != std::string::npos; at = svg.find(s, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<g"), count("</g>"));
}

TEST(RenderBode, PdfPageOfTheSizeAsked) {
  const RenderedFigure r = RenderBode(FlatFigure(), 640, 480, FigureFormat::kPdf);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.bytes.substr(0, 5), "%PDF-");
  EXPECT_TRUE(std::regex_search(r.bytes, std::regex(R"(/MediaBox \[ ?0 0 640 480 ?\])"))) << "no page of 640 x 480";
}

}  // namespace
}  // namespace figures
