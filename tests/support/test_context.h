// The fixture for running any screen routine in-process: a fresh state, a scripted
// console, a graphics screen that records what is drawn and a printer that keeps
// what it is sent.
#pragma once

#include <string>
#include <vector>

#include "core/app_state.h"
#include "support/scripted_console.h"

namespace support_testing {

class RecordingGraphics : public platform::graphics::Graphics {
 public:
  struct Line {
    int x1, y1, x2, y2;
  };
  struct Text {
    int x, y;
    std::string text;
  };

  int maxXValue = 639;
  int maxYValue = 479;
  std::vector<std::string> registered;
  std::string failDriver;  // registration of this driver fails
  bool inGraphics = false;
  int entered = 0;
  int presented = 0;  // pictures shown, each once it was complete
  std::vector<Line> lines;
  std::vector<Text> texts;

  std::string registerDriver(std::string_view name) override;
  void enterGraphicsMode() override;
  int maxX() const override { return maxXValue; }
  int maxY() const override { return maxYValue; }
  void line(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
  void outTextXY(int x, int y, std::string_view text) override { texts.push_back({x, y, std::string(text)}); }
  void present() override { ++presented; }
  void leaveGraphicsMode() override { inGraphics = false; }
};

class RecordingPrinter : public platform::printer::Printer {
 public:
  bool online = true;
  std::string failure;  // when set, print() fails with this message
  std::vector<std::string> jobs;

  bool ready() override { return online; }
  bool print(std::string_view text) override;
};

struct TestContext {
  explicit TestContext(std::uint16_t mode = platform::console::kColourTextMode);

  core::AppState app;
  support_testing::ScriptedConsole console;
  RecordingGraphics graphics;
  RecordingPrinter printer;
  core::Context ctx;

  const platform::console::Screen& screen() const { return console.screen(); }
  // The text of a screen row with trailing blanks removed.
  std::string row(int number) const;
};

}  // namespace support_testing

// Compares the screen's text from (column, row) on, as long as the expected text.
#define EXPECT_TEXT_AT(screen, column, row, expected)                                      \
  EXPECT_EQ((screen).text((column), (row), static_cast<int>(std::string_view(expected).size())), \
            std::string_view(expected))
