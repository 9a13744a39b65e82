// The renderer's bytes shown by a real terminal emulator must give back the
// screen model: every character and both colours of all 2000 cells, for random
// screens and for random changes from one screen to the next. A terminal of 24
// rows shows the rows but the last, whose text shows in row 24 where that row
// has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "e2e/virtual_terminal.h"
#include "platform/console/cp437.h"
#include "platform/console/renderer.h"

namespace {

using platform::console::Screen;

// Puts one character at a cell through a small window around it, placed so that
// the write neither wraps into the cell's own row again nor scrolls. The last
// cell of the screen cannot be written without a scroll (as on the PC): it gets a
// blank in the chosen colours.
void SetCell(Screen& s, int c, int r, std::uint8_t ch) {
  if (c == Screen::kColumns && r == Screen::kRows) {
    s.setWindow(c, r, c, r);
    s.clearWindow();
    return;
  }
  const int left = c == Screen::kColumns ? c - 1 : c;
  const int top = r == Screen::kRows ? r - 1 : r;
  s.setWindow(left, top, left + 1, top + 1);
  s.gotoXY(c - left + 1, r - top + 1);
  // The four characters that the screen takes as cursor controls are placed as
  // something else.
  if (ch == '\a' || ch == '\b' || ch == '\n' || ch == '\r') ch |= 0x80;
  s.put(ch);
}

Screen RandomScreen(std::mt19937& random, const Screen* from, int changes) {
  Screen s = from ? *from : Screen{};
  std::uniform_int_distribution<int> ch(0, 255), fg(0, 15), bg(0, 7), col(1, 80), row(1, 25);
  const int count = from ? changes : 2000;
  for (int i = 0; i < count; ++i) {
    const int c = from ? col(random) : i % 80 + 1;
    const int r = from ? row(random) : i / 80 + 1;
    s.setTextColor(fg(random));
    s.setBackground(bg(random));
    SetCell(s, c, r, static_cast<std::uint8_t>(ch(random)));
  }
  // The status line's two rows, now and then one of them blank or both, so that
  // a terminal of 24 rows shows each of its two ways.
  const int blanks = std::uniform_int_distribution<int>(0, 5)(random);
  for (int r = 24; r <= 25; ++r) {
    if ((blanks == 1 && r == 24) || (blanks == 2 && r == 25) || blanks == 3) {
      s.setWindow(1, r, 80, r);
      s.clearWindow();
    }
  }
  s.setWindow(1, 1, 80, 25);
  s.gotoXY(col(random), row(random));
  return s;
}

bool BlankText(const Screen& s, int row) {
  for (int c = 1; c <= Screen::kColumns; ++c) {
    if (s.cell(c, row).ch != ' ' && s.cell(c, row).ch != 0) return false;
  }
  return true;
}

void ExpectSameScreen(const e2e::VirtualTerminal& vt, const Screen& model, bool bright16, int frame) {
  int wrong = 0;
  const int rows = vt.rows();
  for (int r = 1; r <= rows; ++r) {
    // On 24 rows, the last one shows the screen's row 25 where only that row of the
    // two holds text.
    const bool fromBelow = rows == 24 && r == 24 && BlankText(model, 24) && !BlankText(model, 25);
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const platform::console::Cell& want = model.cell(c, fromBelow ? 25 : r);
      const e2e::ScreenCell got = vt.cell(c, r);
      std::string wantText;
      platform::console::AppendUtf8(wantText, platform::console::Cp437ToUnicode(want.ch));
      const bool same = got.text == wantText && got.fg == want.fg && got.bg == want.bg &&
                        (bright16 ? !got.bold : true);
      if (!same && ++wrong <= 5) {
        ADD_FAILURE() << "frame " << frame << " cell " << c << "," << r << ": want ch " << int(want.ch)
                      << " fg " << int(want.fg) << " bg " << int(want.bg) << ", got '" << got.text << "' fg "
                      << got.fg << " bg " << got.bg;
      }
    }
  }
  EXPECT_EQ(vt.cursorColumn(), model.cursorColumn()) << "frame " << frame;
  EXPECT_EQ(vt.cursorRow(), std::min(model.cursorRow(), rows)) << "frame " << frame;
}

void RoundTrip(platform::console::ColourDepth depth, int rows = Screen::kRows) {
  std::mt19937 random(20261222);
  const platform::console::TerminalCapabilities caps{true, depth};
  e2e::VirtualTerminal vt(80, rows);
  vt.feed("\x1b[?7l");  // autowrap off, as the terminal backend sets it
  std::optional<Screen> last;
  for (int frame = 0; frame < 300; ++frame) {
    // Every tenth frame starts from an unknown terminal; the others change a few
    // cells of the last frame or many.
    const bool full = frame % 10 == 0;
    const int changes = frame % 3 == 0 ? 400 : 1 + frame % 7;
    const Screen next = RandomScreen(random, full ? nullptr : &*last, changes);
    vt.feed(platform::console::RenderScreen(next, full ? nullptr : &*last, caps, rows));
    ExpectSameScreen(vt, next, depth == platform::console::ColourDepth::kSixteen, frame);
    if (::testing::Test::HasFailure()) return;
    last = next;
  }
}

TEST(RendererRoundTrip, SixteenColourTerminalShowsEveryCellOfRandomScreens) {
  RoundTrip(platform::console::ColourDepth::kSixteen);
}

TEST(RendererRoundTrip, EightColourTerminalShowsBrightTextAsBold) { RoundTrip(platform::console::ColourDepth::kEight); }

TEST(RendererRoundTrip, TerminalOfTwentyFourRowsShowsAllButTheBlankRow) {
  RoundTrip(platform::console::ColourDepth::kSixteen, 24);
}

}  // namespace
