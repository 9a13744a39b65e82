#include "e2e/virtual_terminal.h"

#include <vterm.h>

#include "platform/console/cp437.h"

namespace e2e {

namespace {

// ANSI colour index to PC colour: the red and blue bits swap back.
int PcColour(int ansi) { return (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

// How many of the bytes end with whole characters: an incomplete UTF-8 character
// at the end is left out. A byte that can neither start nor continue one is
// whole as it stands.
std::size_t WholeCharacters(std::string_view bytes) {
  const std::size_t end = bytes.size();
  for (std::size_t back = 1; back <= 4 && back <= end; ++back) {
    const auto b = static_cast<unsigned char>(bytes[end - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return (b < 0xF8 && length > back) ? end - back : end;
  }
  return end;
}

void OnOutput(const char* bytes, size_t length, void* user) {
  auto* reply = static_cast<std::function<void(std::string_view)>*>(user);
  if (*reply) (*reply)(std::string_view(bytes, length));
}

}  // namespace

// libvterm reports the cursor and the terminal's modes through these.
struct VirtualTerminalCallbacks {
  static int MoveCursor(VTermPos pos, VTermPos, int, void* self) {
    auto* t = static_cast<VirtualTerminal*>(self);
    t->cursorColumn_ = pos.col + 1;
    t->cursorRow_ = pos.row + 1;
    return 1;
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* self) {
    auto* t = static_cast<VirtualTerminal*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) t->altScreen_ = value->boolean;
    return 1;
  }
};

VirtualTerminal::VirtualTerminal(int columns, int rows)
    : vt_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, OnOutput, &reply_);
  screen_ = vterm_obtain_screen(vt_);
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.movecursor = &VirtualTerminalCallbacks::MoveCursor;
    c.settermprop = &VirtualTerminalCallbacks::TermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

void VirtualTerminal::feed(std::string_view bytes) {
  // libvterm shows a character cut between two writes as U+FFFD when text came
  // before it in the same write, so the cut-off start waits for the rest.
  std::string input = std::move(heldBack_);
  input += bytes;
  const std::size_t whole = WholeCharacters(input);
  heldBack_ = input.substr(whole);
  vterm_input_write(vt_, input.data(), whole);
  vterm_screen_flush_damage(screen_);
}

void VirtualTerminal::resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vt_, rows, columns);
}

ScreenCell VirtualTerminal::cell(int column, int row) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  ScreenCell out;
  char32_t ch = c.chars[0];
  if (ch == 0 || ch == static_cast<char32_t>(-1)) ch = ' ';
  platform::console::AppendUtf8(out.text, ch);
  out.cp437 = platform::console::UnicodeToCp437(ch).value_or('?');
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  int fg = 7;
  int bg = 0;
  if (VTERM_COLOR_IS_INDEXED(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) fg = PcColour(c.fg.indexed.idx & 15);
  if (VTERM_COLOR_IS_INDEXED(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) bg = PcColour(c.bg.indexed.idx & 7);
  if (out.bold && fg < 8) fg += 8;  // 8-colour terminals show bright text as bold
  if (out.reverse) std::swap(fg, bg);
  out.fg = fg;
  out.bg = bg & 7;
  return out;
}

std::string VirtualTerminal::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += cell(column, row).text;
  return text;
}

std::string VirtualTerminal::dump() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    std::string number = std::to_string(row);
    if (number.size() < 2) number = " " + number;
    out += number + "|" + rowText(row) + "|\n";
  }
  return out;
}

}  // namespace e2e
