// The bode command's figures opened by real renderers: each circuit's SVG by
// rsvg-convert and by headless Chromium, its PDF by pdftoppm, its PNG as it is;
// each picture decoded, of the size asked and with a figure on it.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/stage_examples.h"
#include "support/temp_folder.h"

namespace {

using support_testing::CommandOn;
using support_testing::ReadWholeFile;
using support_testing::StageExample;
using support_testing::StageExamples;
using support_testing::TempFolder;

constexpr int kWidth = 900;
constexpr int kHeight = 650;

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A decoded picture: its size and how much of it is not the corner's colour.
struct Picture {
  int width = 0;
  int height = 0;
  double drawn = 0;  // the share of pixels that differ from the top left one
};

Picture Decode(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (std::memcmp(&rgb[i], &rgb[0], 3) != 0) ++differing;
  }
  picture.drawn = static_cast<double>(differing) / (static_cast<double>(rgb.size()) / 3);
  return picture;
}

// A figure's curves, grid and texts cover a few percent of it, never nearly all.
void ExpectFigure(const Picture& p, const std::string& what) {
  EXPECT_EQ(p.width, kWidth) << what;
  EXPECT_EQ(p.height, kHeight) << what;
  EXPECT_GT(p.drawn, 0.03) << what;
  EXPECT_LT(p.drawn, 0.6) << what;
}

// The --size option's value.
std::string Size() { return std::to_string(kWidth) + "x" + std::to_string(kHeight); }

std::string Bode(const TempFolder& folder, const StageExample& stage, const std::string& name, bool dark = false) {
  const std::string out = folder / name;
  std::vector<std::string> arguments = CommandOn("bode", stage, {"-o", out, "--size", Size()});
  if (dark) arguments.push_back("--dark");
  const e2e::PlainRun run = e2e::RunWithoutTerminal({}, e2e::kDefaultTimeout, arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return out;
}

int Quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST(BodeE2e, EveryCircuitsFigureInEachFormatOpensInARealRenderer) {
  if (!Installed("rsvg-convert") || !Installed("pdftoppm")) GTEST_SKIP() << "rsvg-convert or pdftoppm is missing";
  const TempFolder folder;
  for (const StageExample& stage : StageExamples()) {
    SCOPED_TRACE(stage.circuit);
    ExpectFigure(Decode(Bode(folder, stage, stage.circuit + ".png")), "the PNG");

    const std::string svg = Bode(folder, stage, stage.circuit + ".svg");
    const std::string fromSvg = folder / (stage.circuit + "-rsvg.png");
    ASSERT_EQ(Quietly("rsvg-convert '" + svg + "' -o '" + fromSvg + "'"), 0);
    ExpectFigure(Decode(fromSvg), "rsvg-convert's picture of the SVG");

    // A PDF page of W x H points is W x H pixels at 72 dots an inch.
    const std::string pdf = Bode(folder, stage, stage.circuit + ".pdf", true);
    const std::string fromPdf = folder / (stage.circuit + "-pdf");
    ASSERT_EQ(Quietly("pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + fromPdf + "'"), 0);
    ExpectFigure(Decode(fromPdf + ".png"), "pdftoppm's picture of the dark PDF");
  }
}

// "-o -" is standard output, which gets the PNG that a .png file would hold.
TEST(BodeE2e, StandardOutputGetsThePng) {
  const TempFolder folder;
  const StageExample& stage = StageExamples()[1];
  const std::string file = Bode(folder, stage, "bjt.png");
  const e2e::PlainRun run =
      e2e::RunWithoutTerminal({}, e2e::kDefaultTimeout, CommandOn("bode", stage, {"-o", "-", "--size", Size()}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ReadWholeFile(file));
}

// Chromium as a browser shows it: the SVG in an image, its natural size written
// into the page's title, and a screenshot of the page at that size.
TEST(BodeE2e, ChromiumShowsTheSvgAtItsSize) {
  if (!Installed("chromium")) GTEST_SKIP() << "chromium is missing";
  const TempFolder folder;
  const std::string svg = Bode(folder, StageExamples()[1], "bjt.svg");
  folder.write("page.html",
               "<!DOCTYPE html><html><head><title>loading</title><style>body{margin:0}</style></head><body>"
               "<img src=\"bjt.svg\" onload=\"document.title=this.naturalWidth+'x'+this.naturalHeight\">"
               "</body></html>");
  std::string chromium = "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
                         "--disable-component-update --disable-sync --hide-scrollbars --user-data-dir='" +
                         folder / "profile" + "' --virtual-time-budget=5000";
  if (::geteuid() == 0) chromium += " --no-sandbox";
  const std::string page = "file://" + folder / "page.html";
  ASSERT_EQ(std::system((chromium + " --dump-dom '" + page + "' > '" + folder / "dom.html" + "' 2>/dev/null").c_str()),
            0);
  EXPECT_NE(ReadWholeFile(folder / "dom.html").find("<title>900x650</title>"), std::string::npos)
      << ReadWholeFile(folder / "dom.html");
  const std::string shot = folder / "shot.png";
  ASSERT_EQ(Quietly(chromium + " --window-size=900,650 --screenshot='" + shot + "' '" + page + "'"), 0);
  ExpectFigure(Decode(shot), "Chromium's screenshot");
}

}  // namespace
