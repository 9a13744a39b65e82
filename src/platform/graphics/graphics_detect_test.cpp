#include "platform/graphics/graphics_detect.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <functional>
#include <thread>

namespace platform::graphics {
namespace {

// Answers recorded from xterm 379 (80 x 25, window operations not allowed) and
// tmux 3.3a to the queries, in the order they arrived; kitty's as its protocol
// gives them (OK to the query, window and cell size, device attributes 62).
constexpr std::string_view kXtermVt340 =  // xterm -ti vt340, its own font
    "\x1b[?2;0;480;325S\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kXtermVt340DejaVu =  // xterm -ti vt340 -fa 'DejaVu Sans Mono' -fs 12
    "\x1b[?2;0;800;500S\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kPlainXterm = "\x1b[?2;3S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr std::string_view kKitty =
    "\x1b_Gi=31;OK\x1b\\\x1b[4;500;800t\x1b[6;20;10t\x1b[?62;c";
constexpr std::string_view kTmuxItself = "\x1b[?1;2c";  // tmux in xterm, passthrough off
// Recorded from xterm 379 -ti vt340 with DejaVu Sans Mono 22 (18 x 37 pixel cells)
// in a window of 81 x 27 cells: a text area of 1458 x 999 pixels, 1462 x 1003 with
// its border in the pseudo-terminal's size. With its graphics limit raised to
// 2000 x 2000 and window operations allowed the sixel geometry follows the window
// (and one row less gives 1458 x 962); with its defaults the limit stays 1000 x
// 1000 and the window and cell size go unanswered.
constexpr std::string_view kXtermLargeWindow =
    "\x1b[?2;0;1458;999S\x1b[4;999;1458t\x1b[6;37;18t\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kXtermLargeWindowOneRowLess =
    "\x1b[?2;0;1458;962S\x1b[4;962;1458t\x1b[6;37;18t\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kXtermLargeWindowDefaults = "\x1b[?2;0;1000;999S\x1b[?63;1;2;4;6;9;15;16;22;28c";

TEST(DetectionQueries, KittySixelGeometrySizesAndDeviceAttributesLast) {
  EXPECT_EQ(DetectionQueries(false),
            "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
            "\x1b[?2;1;0S\x1b[14t\x1b[16t\x1b[c");
  // Inside tmux each query is wrapped with its ESCs doubled, and tmux's own device
  // attributes answer ends the wait.
  const std::string tmux = DetectionQueries(true);
  EXPECT_EQ(tmux.substr(0, 12), "\x1bPtmux;\x1b\x1b_Gi");
  EXPECT_NE(tmux.find("\x1bPtmux;\x1b\x1b[?2;1;0S\x1b\\"), std::string::npos);
  EXPECT_NE(tmux.find("\x1bPtmux;\x1b\x1b[c\x1b\\"), std::string::npos);
  EXPECT_EQ(tmux.substr(tmux.size() - 4), "\\\x1b[c");
  EXPECT_EQ(WrapForTmux("\x1b[c"), "\x1bPtmux;\x1b\x1b[c\x1b\\");
}

TEST(ParseReplies, RecordedAnswers) {
  const TerminalReplies vt340 = ParseReplies(kXtermVt340);
  EXPECT_TRUE(vt340.sixel);
  EXPECT_FALSE(vt340.kitty);
  EXPECT_EQ(vt340.attributeReplies, 1);
  EXPECT_EQ(vt340.sixelWidth, 480);
  EXPECT_EQ(vt340.sixelHeight, 325);
  EXPECT_EQ(vt340.keys, "");

  const TerminalReplies xterm = ParseReplies(kPlainXterm);
  EXPECT_FALSE(xterm.sixel);
  EXPECT_EQ(xterm.attributes.front(), 64);
  EXPECT_EQ(xterm.sixelWidth, 0);
  EXPECT_EQ(xterm.keys, "");

  const TerminalReplies kitty = ParseReplies(kKitty);
  EXPECT_TRUE(kitty.kitty);
  EXPECT_FALSE(kitty.sixel);
  EXPECT_EQ(kitty.windowWidth, 800);
  EXPECT_EQ(kitty.windowHeight, 500);
  EXPECT_EQ(kitty.cellWidth, 10);
  EXPECT_EQ(kitty.cellHeight, 20);
  EXPECT_EQ(kitty.keys, "");

  EXPECT_FALSE(ParseReplies(kTmuxItself).sixel);
  // 42 is not 4.
  EXPECT_FALSE(ParseReplies("\x1b[?62;42;22c").sixel);
  EXPECT_TRUE(ParseReplies("\x1b[?4c").sixel);
  // A kitty error or another image's answer is no yes.
  EXPECT_FALSE(ParseReplies("\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62c").kitty);
  EXPECT_FALSE(ParseReplies("\x1b_Gi=7;OK\x1b\\\x1b[?62c").kitty);
  // A failed sixel geometry read leaves the size unknown.
  EXPECT_EQ(ParseReplies("\x1b[?2;3;0S\x1b[?62c").sixelWidth, 0);
}

TEST(ParseReplies, KeysTypedDuringTheProbeAreKept) {
  const TerminalReplies r = ParseReplies("a\x1b[?2;0;480;325S\x1b[A" "5\x1b" "y\x1b[?63;4c\r");
  EXPECT_EQ(r.keys, "a\x1b[A" "5\x1b" "y\r");
  EXPECT_TRUE(r.sixel);
  // An answer cut off by the deadline is dropped; a cut-off key is kept.
  EXPECT_EQ(ParseReplies("x\x1b[?63;1;2").keys, "x");
  EXPECT_EQ(ParseReplies("x\x1b_Gi=31;O").keys, "x");
  EXPECT_EQ(ParseReplies("x\x1b[1;").keys, "x\x1b[1;");
  EXPECT_EQ(ParseReplies("\x1b").keys, "\x1b");
}

TEST(DetectionComplete, WaitsForEveryDeviceAttributesAnswer) {
  EXPECT_FALSE(DetectionComplete("\x1b[?2;0;480;325S", false));
  EXPECT_FALSE(DetectionComplete("\x1b[?63;1;2", false));
  EXPECT_TRUE(DetectionComplete(kXtermVt340, false));
  EXPECT_FALSE(DetectionComplete(kTmuxItself, true));
  EXPECT_TRUE(DetectionComplete(std::string(kXtermVt340) + std::string(kTmuxItself), true));
}

const std::vector<GraphicsMode> kAllModes = {{639, 479}, {639, 349}, {639, 199}};

TEST(ChooseDisplay, KindAndModeFromTheAnswersAndTheWindow) {
  struct Case {
    const char* name;
    std::string_view answers;
    TerminalLink::Size size;
    std::vector<GraphicsMode> modes;
    DisplayKind kind;
    int maxY, imageWidth, imageHeight;
  };
  const Case cases[] = {
      // 10 x 20 cells: 800 x 480 below the last row, the 480-line mode fits as it is.
      {"kitty", kKitty, {80, 25, 0, 0}, kAllModes, DisplayKind::kKitty, 479, 640, 480},
      // xterm's 480 x 325 sixel area: the 480-line mode shrunk to 416 x 312 keeps
      // more than the 350-line one shrunk to 480 x 262.
      {"vt340 default font", kXtermVt340, {80, 25, 480, 325}, kAllModes, DisplayKind::kSixel,
       479, 416, 312},
      // DejaVu 12: 10 x 20 cells, but the sixel area reports 800 x 500.
      {"vt340 large font", kXtermVt340DejaVu, {80, 25, 800, 500}, kAllModes,
       DisplayKind::kSixel, 479, 640, 480},
      {"sixel, 640 x 400 window", "\x1b[?63;4c", {80, 25, 640, 400}, kAllModes,
       DisplayKind::kSixel, 349, 640, 350},
      {"sixel, 200 lines only", "\x1b[?63;4c", {80, 25, 640, 250}, kAllModes,
       DisplayKind::kSixel, 199, 640, 200},
      // A larger window: more rows give room.
      {"sixel, no size at all", "\x1b[?63;4c", {120, 50, 0, 0}, kAllModes, DisplayKind::kSixel,
       479, 640, 480},
      // 20 x 40 cells: room for twice the 480-line mode.
      {"sixel, large cells", "\x1b[?63;4c", {80, 25, 1600, 1000}, kAllModes, DisplayKind::kSixel,
       479, 1280, 960},
      {"kitty, large cells", "\x1b_Gi=31;OK\x1b\\\x1b[6;40;20t\x1b[?62;c", {80, 25, 0, 0},
       kAllModes, DisplayKind::kKitty, 479, 1280, 960},
      {"only CGA registered", "\x1b[?63;4c", {80, 25, 800, 500}, {{639, 199}}, DisplayKind::kSixel,
       199, 640, 200},
      {"plain xterm", kPlainXterm, {80, 25, 800, 500}, kAllModes, DisplayKind::kCharacters, 349,
       640, 350},
      {"tmux", kTmuxItself, {80, 25, 0, 0}, kAllModes, DisplayKind::kCharacters, 349, 640, 350},
      {"silent", "", {80, 25, 0, 0}, kAllModes, DisplayKind::kCharacters, 349, 640, 350},
  };
  for (const Case& c : cases) {
    const DisplayChoice choice = ChooseDisplay(ParseReplies(c.answers), c.size, true, false, c.modes);
    EXPECT_EQ(choice.kind, c.kind) << c.name;
    EXPECT_EQ(choice.maxX, 639) << c.name;
    EXPECT_EQ(choice.maxY, c.maxY) << c.name;
    if (c.kind != DisplayKind::kCharacters) {
      EXPECT_EQ(choice.imageWidth, c.imageWidth) << c.name;
      EXPECT_EQ(choice.imageHeight, c.imageHeight) << c.name;
    }
  }
}

// The largest whole zoom of the mode's own picture that fits the cells above the
// last row and the terminal's image limit.
TEST(ChooseDisplay, ZoomsTheModeByTheLargestWholeFactorThatFits) {
  struct Case {
    const char* name;
    std::string_view answers;
    TerminalLink::Size size;
    int zoom, imageWidth, imageHeight;
  };
  const Case cases[] = {
      // 81 x 26 cells of 18 x 37 above the last row: 1458 x 962 holds 1280 x 960.
      {"1458 x 999, limit raised", kXtermLargeWindow, {81, 27, 1462, 1003}, 2, 1280, 960},
      {"1458 x 999, default limit", kXtermLargeWindowDefaults, {81, 27, 1462, 1003}, 1, 640, 480},
      // A text area of 1450 x 1000 in 80 x 25 cells: 24 rows of 40 pixels hold 960.
      {"1450 x 1000 window", "\x1b[?2;0;2000;2000S\x1b[4;1000;1450t\x1b[?63;4c", {80, 25, 1450, 1000}, 2,
       1280, 960},
      // One row less: 925 pixels above the last row, just too few for 960.
      {"one row short of 2x", kXtermLargeWindowOneRowLess, {81, 26, 1462, 966}, 1, 640, 480},
      // A sixel limit one pixel short of 1280 wide.
      {"limit one pixel short of 2x", "\x1b[?2;0;1279;1000S\x1b[6;37;18t\x1b[?63;4c",
       {80, 27, 0, 0}, 1, 640, 480},
      {"kitty with room for 3x", "\x1b_Gi=31;OK\x1b\\\x1b[6;60;25t\x1b[?62;c", {80, 25, 0, 0}, 3, 1920,
       1440},
      {"kitty, 24 pixels short of 3x", "\x1b_Gi=31;OK\x1b\\\x1b[6;59;25t\x1b[?62;c", {80, 25, 0, 0}, 2,
       1280, 960},
  };
  for (const Case& c : cases) {
    const DisplayChoice choice = ChooseDisplay(ParseReplies(c.answers), c.size, true, false, kAllModes);
    EXPECT_NE(choice.kind, DisplayKind::kCharacters) << c.name;
    EXPECT_EQ(choice.maxY, 479) << c.name;
    EXPECT_EQ(choice.zoom, c.zoom) << c.name;
    EXPECT_EQ(choice.imageWidth, c.imageWidth) << c.name;
    EXPECT_EQ(choice.imageHeight, c.imageHeight) << c.name;
  }
  // A window too small for the mode draws it smaller, unzoomed.
  const DisplayChoice small = ChooseDisplay(ParseReplies(kXtermVt340), {80, 25, 480, 325}, true, false, kAllModes);
  EXPECT_EQ(small.zoom, 1);
  EXPECT_EQ(small.imageWidth, 416);
}

// Found by fuzzing: answers of absurd sizes overflowed the pixel count, or asked
// for an image of gigabytes.
TEST(ChooseDisplay, AbsurdSizesGiveAnImageNoLargerThanAnyScreen) {
  struct Case {
    std::string_view name;
    std::string_view answers;
    TerminalLink::Size size;
  };
  const Case cases[] = {
      {"huge cells", "\x1b[6;2000000000;2000000000t\x1b[?62;4c", {80, 25, 0, 0}},
      {"huge window", "\x1b[4;65535;65535t\x1b[?62;4c", {80, 25, 0, 0}},
      {"a window of 58192 columns", "\x1b[?62;4c", {58192, 58339, 0, 0}},
      {"kitty in a huge pixel window", "\x1b_Gi=31;OK\x1b\\\x1b[?62c", {1000, 1000, 65535, 65535}},
  };
  for (const Case& c : cases) {
    const DisplayChoice choice = ChooseDisplay(ParseReplies(c.answers), c.size, true, false, kAllModes);
    EXPECT_NE(choice.kind, DisplayKind::kCharacters) << c.name;
    EXPECT_GE(choice.imageWidth, 1) << c.name;
    EXPECT_GE(choice.imageHeight, 1) << c.name;
    EXPECT_LE(choice.imageWidth, kLargestImageSide) << c.name;
    EXPECT_LE(choice.imageHeight, kLargestImageSide) << c.name;
    EXPECT_EQ(choice.imageWidth, 640 * choice.zoom) << c.name;
  }
  // Characters in a huge window: as many cells as a screen has at most.
  const DisplayChoice characters =
      ChooseDisplay(ParseReplies(kPlainXterm), {65535, 65535, 0, 0}, true, false, kAllModes);
  EXPECT_EQ(characters.columns, kLargestPictureColumns);
  EXPECT_EQ(characters.rows, kLargestPictureRows);
  const DisplayChoice ordinary = ChooseDisplay(ParseReplies(kPlainXterm), {132, 43, 0, 0}, true, false, kAllModes);
  EXPECT_EQ(ordinary.columns, 132);
  EXPECT_EQ(ordinary.rows, 43);
}

TEST(ChooseDisplay, CharacterStyleFromTheLocaleAndTheConsole) {
  const TerminalReplies none;
  const TerminalLink::Size size{};
  EXPECT_EQ(ChooseDisplay(none, size, true, false, kAllModes).style, CharacterStyle::kBraille);
  EXPECT_EQ(ChooseDisplay(none, size, true, true, kAllModes).style, CharacterStyle::kBlocks);
  EXPECT_EQ(ChooseDisplay(none, size, false, false, kAllModes).style, CharacterStyle::kAscii);
  EXPECT_EQ(ChooseDisplay(none, size, false, true, kAllModes).style, CharacterStyle::kAscii);
}

// The program's end of a pseudo-terminal in raw mode, as the terminal backend
// gives it to the graphics layer.
class PtyLink : public TerminalLink {
 public:
  PtyLink(int fd, bool tmux) : fd_(fd), tmux_(tmux) {}
  Size size() const override { return {}; }
  bool utf8() const override { return true; }
  bool linuxConsole() const override { return false; }
  bool insideTmux() const override { return tmux_; }
  void send(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  std::string receive(Clock::time_point deadline,
                      const std::function<bool(std::string_view)>& complete) override {
    std::string got;
    while (!complete(got)) {
      const auto now = Clock::now();
      if (now >= deadline) break;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  void keepAsKeys(std::string_view bytes) override { kept += bytes; }
  void setGraphicsShown(bool) override {}

  std::string kept;

 private:
  int fd_;
  bool tmux_;
};

// A terminal on the other end of the pseudo-terminal: it reads the queries and,
// each time `answer` returns something for what has arrived so far, writes it.
class FakeTerminal {
 public:
  using Answer = std::function<std::string(const std::string& received)>;

  explicit FakeTerminal(Answer answer) : answer_(std::move(answer)) {
    EXPECT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    thread_ = std::thread([this] { run(); });
  }
  ~FakeTerminal() {
    stop_ = true;
    thread_.join();
    ::close(slave_);
    ::close(master_);
  }
  int programSide() const { return slave_; }
  std::string received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[512];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::string reply;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buf, static_cast<std::size_t>(n));
        reply = answer_(received_);
      }
      if (!reply.empty()) (void)!::write(master_, reply.data(), reply.size());
    }
  }

  Answer answer_;
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

// Answers once, when the device attributes request has arrived.
FakeTerminal::Answer AnswerOnce(std::string answer, std::string_view trigger = "\x1b[c") {
  auto done = std::make_shared<bool>(false);
  return [answer, trigger = std::string(trigger), done](const std::string& received) {
    if (*done || received.find(trigger) == std::string::npos) return std::string();
    *done = true;
    return answer;
  };
}

struct ProbeCase {
  const char* name;
  bool tmux;
  FakeTerminal::Answer answer;
  DisplayKind kind;
  std::string keys;
};

TEST(Probe, AgainstFakeTerminalsOnAPseudoTerminal) {
  const std::chrono::milliseconds timeout{400};
  std::vector<ProbeCase> cases;
  cases.push_back({"xterm vt340", false, AnswerOnce(std::string(kXtermVt340)), DisplayKind::kSixel, ""});
  cases.push_back({"plain xterm", false, AnswerOnce(std::string(kPlainXterm)), DisplayKind::kCharacters, ""});
  cases.push_back({"kitty", false, AnswerOnce(std::string(kKitty)), DisplayKind::kKitty, ""});
  cases.push_back({"keys typed meanwhile", false, AnswerOnce("q\x1b[?63;1;4c"), DisplayKind::kSixel, "q"});
  // tmux without passthrough answers only the unwrapped request itself; the wrapped
  // one never comes back, so the probe ends at its deadline.
  cases.push_back({"tmux", true, AnswerOnce(std::string(kTmuxItself), "\x1b\\\x1b[c"),
                   DisplayKind::kCharacters, ""});
  // tmux with passthrough to kitty: the outer terminal's answers come back too.
  cases.push_back({"tmux passthrough", true,
                   AnswerOnce("\x1b_Gi=31;OK\x1b\\\x1b[?62;c" + std::string(kTmuxItself),
                              "\x1b\\\x1b[c"),
                   DisplayKind::kKitty, ""});
  for (ProbeCase& c : cases) {
    FakeTerminal terminal(c.answer);
    PtyLink link(terminal.programSide(), c.tmux);
    const TerminalReplies replies = Probe(link, timeout);
    const DisplayChoice choice = ChooseDisplay(replies, {80, 25, 800, 500}, true, false, kAllModes);
    EXPECT_EQ(choice.kind, c.kind) << c.name;
    EXPECT_EQ(link.kept, c.keys) << c.name;
    // The terminal got exactly the queries.
    for (int i = 0; i < 100 && terminal.received().size() < DetectionQueries(c.tmux).size(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(terminal.received(), DetectionQueries(c.tmux)) << c.name;
  }
}

TEST(Probe, ATerminalThatNeverAnswersDoesNotHoldTheProgram) {
  FakeTerminal terminal([](const std::string&) { return std::string(); });
  PtyLink link(terminal.programSide(), false);
  const auto start = TerminalLink::Clock::now();
  const TerminalReplies replies = Probe(link, std::chrono::milliseconds(300));
  const auto waited = TerminalLink::Clock::now() - start;
  EXPECT_EQ(replies.attributeReplies, 0);
  EXPECT_EQ(ChooseDisplay(replies, {}, true, false, kAllModes).kind, DisplayKind::kCharacters);
  // It waited for the deadline and returned (a hang would never get here).
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

}  // namespace
}  // namespace platform::graphics
