#include "core/console_routines.h"

#include <string>

#include "core/number_text.h"

namespace core {

namespace {
constexpr std::size_t kCandidateLength = 64;

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

void SaveStartupScreen(Context& ctx) {
  const platform::console::Rect& whole = ctx.console.screen().window();
  ctx.app.startupTextMode = ctx.console.textMode();
  ctx.app.screenColumns = static_cast<std::uint16_t>(whole.right - whole.left + 1);
  ctx.app.screenRows = static_cast<std::uint16_t>(whole.bottom - whole.top + 1);
}

void OpenWindow(Context& ctx, int left, int top, int width, int height, int background,
                int foreground) {
  platform::console::Screen& screen = ctx.console.screen();
  screen.setWindow(left, top, left + width, top + height);
  if (ctx.app.startupTextMode == platform::console::kMonoTextMode) {
    screen.setBackground(15);
    screen.setTextColor(0);
    screen.clearWindow();
    screen.setWindow(left + 1, top + 1, left + width - 1, top + height - 1);
    screen.setBackground(0);
    screen.setTextColor(15);
  } else {
    screen.setBackground(background);
    screen.setTextColor(foreground);
  }
  screen.clearWindow();
}

namespace {
void OpenStatusLine(Context& ctx, int background, int foreground) {
  platform::console::Screen& screen = ctx.console.screen();
  screen.setWindow(1, ctx.app.screenRows - 1, ctx.app.screenColumns, ctx.app.screenRows);
  screen.setBackground(background);
  screen.setTextColor(foreground);
  screen.clearWindow();
}
}  // namespace

void ShowStatusLine(Context& ctx) { OpenStatusLine(ctx, 15, 0); }
void HideStatusLine(Context& ctx) { OpenStatusLine(ctx, 0, 15); }

double ReadNumber(Context& ctx) {
  std::string line;
  std::size_t pos = 0;
  for (;;) {
    while (pos < line.size() && IsSeparator(line[pos])) ++pos;
    if (pos >= line.size()) {
      // The typed line is used up: Enter on an empty line just keeps waiting.
      line = ctx.console.readLine();
      pos = 0;
      continue;
    }
    std::size_t end = pos;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    const std::string candidate = line.substr(pos, std::min(end - pos, kCandidateLength));
    pos = end;
    if (const auto value = ParseNumber(candidate)) return *value;
    ShowEntryError(ctx);
  }
}

std::uint8_t UpperCase(std::uint8_t key) {
  return (key >= 'a' && key <= 'z') ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

bool IsYes(std::uint8_t key) { return UpperCase(key) == 'Y'; }

void ShowEntryError(Context& ctx) {
  ctx.console.writeLine("   **** ENTRY ERROR ****");
  ctx.console.write("   Try Again  >");
}

void ShowDataSetInvalid(Context& ctx) {
  ctx.console.lineEnd();
  ctx.console.writeLine("     Data set is INVALID");
  ctx.console.writeLine("     Check the Data set for possible entry errors");
}

std::uint8_t WaitPageKey(Context& ctx) {
  ShowStatusLine(ctx);
  ctx.console.lineEnd();
  ctx.console.writeLine("           **** Press Any Key for more *OR* ESC to return to MENU ****");
  return ctx.console.readKey();
}

void WaitAnyKey(Context& ctx) {
  ShowStatusLine(ctx);
  ctx.console.lineEnd();
  ctx.console.writeLine("                           **** Press Any Key ****");
  ctx.console.readKey();
  HideStatusLine(ctx);
}

}  // namespace core
