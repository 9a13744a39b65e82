#include "platform/console/renderer.h"

#include <algorithm>
#include <optional>

#include "platform/console/cp437.h"

namespace platform::console {

namespace {

// The terminal's drawing attributes for one cell.
struct Pen {
  int fg = 7;  // ANSI 0-7
  int bg = 0;
  bool bright = false;   // SGR 90-97
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

Pen PenFor(const Cell& cell, const TerminalCapabilities& caps) {
  Pen pen;
  switch (caps.colours) {
    case ColourDepth::kSixteen:
      pen.fg = AnsiColour(cell.fg);
      pen.bright = cell.fg >= 8;
      pen.bg = AnsiColour(cell.bg);
      break;
    case ColourDepth::kEight:
      pen.fg = AnsiColour(cell.fg);
      pen.bold = cell.fg >= 8;
      pen.bg = AnsiColour(cell.bg);
      break;
    case ColourDepth::kNone:
      pen.reverse = (cell.bg & 7) != 0;
      pen.bold = cell.fg >= 8 && !pen.reverse;
      break;
  }
  return pen;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// prefix + rest, built by appending (g++ 12 at -O3 warns falsely about the
// overlapping copy that operator+ on a literal inlines to).
std::string Prefixed(std::string_view prefix, std::string_view rest) {
  std::string out(prefix);
  out += rest;
  return out;
}

class FrameWriter {
 public:
  FrameWriter(const TerminalCapabilities& caps, std::optional<std::pair<int, int>> cursor)
      : caps_(caps), cursor_(cursor) {}

  std::string& out() { return out_; }

  void moveTo(int column, int row) {
    if (cursor_ && cursor_->first == column && cursor_->second == row) return;
    std::string best = absoluteMove(column, row);
    if (cursor_) {
      const auto [c, r] = *cursor_;
      if (r == row) {
        consider(best, horizontalMove(c, column));
        consider(best, Prefixed("\r", horizontalMove(1, column)));
      } else if (r + 1 == row) {
        consider(best, Prefixed("\n", horizontalMove(c, column)));
        consider(best, Prefixed("\n\r", horizontalMove(1, column)));
      }
    }
    out_ += best;
    cursor_ = {column, row};
  }

  // Writes one cell at the cursor; the cursor moves on except in the last column,
  // where the terminal's cursor position is then uncertain.
  void put(const Cell& cell, int column, int row) {
    setPen(PenFor(cell, caps_));
    if (caps_.utf8) {
      out_ += Cp437Utf8(cell.ch);
    } else {
      out_.push_back(Cp437Ascii(cell.ch));
    }
    if (column < Screen::kColumns) {
      cursor_ = {column + 1, row};
    } else {
      cursor_.reset();
    }
  }

  // Reaches (column, row) by writing the model's cells between the cursor and it
  // again, when the cursor stands a few cells before it in the same row, those
  // cells need no colour change, and that is no longer than a cursor move.
  bool rewriteUpTo(const Screen& model, int shownRow, int column, int row) {
    if (!cursor_ || cursor_->second != row || cursor_->first >= column ||
        column - cursor_->first > kLongestRewrite) {
      return false;
    }
    std::size_t cost = 0;
    for (int c = cursor_->first; c < column; ++c) {
      const Cell& cell = model.cell(c, shownRow);
      if (!pen_ || *pen_ != PenFor(cell, caps_)) return false;
      cost += caps_.utf8 ? Cp437Utf8(cell.ch).size() : 1;
    }
    FrameWriter probe(caps_, cursor_);
    probe.moveTo(column, row);
    if (cost > probe.out_.size()) return false;
    for (int c = cursor_->first; c < column; ++c) put(model.cell(c, shownRow), c, row);
    return true;
  }
  static constexpr int kLongestRewrite = 6;  // cells

  bool cursorAt(int column, int row) const {
    return cursor_ && cursor_->first == column && cursor_->second == row;
  }

 private:
  static void consider(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  }

  static std::string absoluteMove(int column, int row) {
    std::string s = "\x1b[";
    if (row != 1 || column != 1) {
      AppendNumber(s, row);
      if (column != 1) {
        s += ';';
        AppendNumber(s, column);
      }
    }
    s += 'H';
    return s;
  }

  static std::string horizontalMove(int from, int to) {
    if (from == to) return {};
    std::string s = "\x1b[";
    const int n = to > from ? to - from : from - to;
    if (n != 1) AppendNumber(s, n);
    s += to > from ? 'C' : 'D';
    return s;
  }

  void setPen(const Pen& pen) {
    if (pen_ && *pen_ == pen) return;
    std::string params;
    auto add = [&params](int code) {
      if (!params.empty()) params += ';';
      AppendNumber(params, code);
    };
    if (!pen_) {
      add(0);
      if (pen.bold) add(1);
      if (pen.reverse) add(7);
      if (caps_.colours != ColourDepth::kNone) {
        add((pen.bright ? 90 : 30) + pen.fg);
        add(40 + pen.bg);
      }
    } else {
      const Pen& was = *pen_;
      if (was.bold && !pen.bold) add(22);
      if (!was.bold && pen.bold) add(1);
      if (was.reverse != pen.reverse) add(pen.reverse ? 7 : 27);
      if (caps_.colours != ColourDepth::kNone) {
        if (was.fg != pen.fg || was.bright != pen.bright) add((pen.bright ? 90 : 30) + pen.fg);
        if (was.bg != pen.bg) add(40 + pen.bg);
      }
    }
    out_ += "\x1b[" + params + "m";
    pen_ = pen;
  }

  const TerminalCapabilities& caps_;
  std::optional<std::pair<int, int>> cursor_;  // column, row; unknown when empty
  std::optional<Pen> pen_;                     // unknown at the start of a frame
  std::string out_;
};

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

bool BlankRow(const Screen& screen, int row) {
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const std::uint8_t ch = screen.cell(column, row).ch;
    if (ch != ' ' && ch != 0) return false;
  }
  return true;
}

// The terminal's row in which the model's cursor stands.
int CursorRow(const Screen& screen, int rows) { return std::min(screen.cursorRow(), rows); }

// The model's row a terminal of `rows` rows shows in its row `row`. Each row is its
// own, but on a terminal of fewer rows than the screen its last row shows the
// screen's last row where that holds text and the row above it none (the status
// line's prompt standing on the second of its rows).
int ShownRow(const Screen& model, int row, int rows) {
  if (rows < Screen::kRows && row == rows && row == Screen::kRows - 1 && BlankRow(model, row) &&
      !BlankRow(model, Screen::kRows)) {
    return Screen::kRows;
  }
  return row;
}

}  // namespace

int AnsiColour(int pcColour) {
  return ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour & 4) >> 2);
}

std::string RenderScreen(const Screen& model, const Screen* last, const TerminalCapabilities& caps,
                         int rows) {
  rows = std::clamp(rows, 1, Screen::kRows);
  // The common case while typed-ahead keys are read: nothing has changed.
  if (last && *last == model && last->cursorColumn() == model.cursorColumn() &&
      last->cursorRow() == model.cursorRow()) {
    return {};
  }
  std::optional<std::pair<int, int>> cursor;
  if (last) cursor = std::pair{last->cursorColumn(), CursorRow(*last, rows)};
  FrameWriter w(caps, cursor);
  bool drew = false;

  if (!last) {
    // Unknown contents: clear in the terminal's own colours (the area beyond the
    // 80 x 25 screen stays so), then draw every cell.
    w.out() += kBeginFrame;
    w.out() += kHideCursor;
    w.out() += "\x1b[0m\x1b[2J";
    drew = true;
  }

  for (int row = 1; row <= rows; ++row) {
    const int shown = ShownRow(model, row, rows);
    const int shownBefore = last ? ShownRow(*last, row, rows) : row;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = model.cell(column, shown);
      if (last && last->cell(column, shownBefore) == cell) continue;
      if (!drew) {
        w.out() += kBeginFrame;
        w.out() += kHideCursor;
        drew = true;
      }
      if (!w.cursorAt(column, row) && !(last && w.rewriteUpTo(model, shown, column, row))) {
        w.moveTo(column, row);
      }
      w.put(cell, column, row);
    }
  }

  w.moveTo(model.cursorColumn(), CursorRow(model, rows));
  if (drew) {
    w.out() += kShowCursor;
    w.out() += kEndFrame;
  }
  return w.out();
}

}  // namespace platform::console
