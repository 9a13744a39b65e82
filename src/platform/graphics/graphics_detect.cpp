#include "platform/graphics/graphics_detect.h"

#include <algorithm>
#include <charconv>

#include "platform/console/control_sequence.h"

namespace platform::graphics {

namespace {

constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kSixelGeometryQuery = "\x1b[?2;1;0S";
constexpr std::string_view kWindowSizeQuery = "\x1b[14t";
constexpr std::string_view kCellSizeQuery = "\x1b[16t";
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
constexpr int kSixelAttribute = 4;
// xterm's own font when nothing says otherwise: the image then stays small enough.
constexpr int kFallbackCellWidth = 6;
constexpr int kFallbackCellHeight = 13;

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find(';', at), text.size());
    int v = 0;
    std::from_chars(text.data() + at, text.data() + end, v);
    values.push_back(v);
    at = end + 1;
  }
  return values;
}

// The end of a string terminator (ESC \ or BEL) from `from`, or npos.
std::size_t StringEnd(std::string_view s, std::size_t from, std::size_t& bodyEnd) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\a') {
      bodyEnd = i;
      return i + 1;
    }
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\') {
      bodyEnd = i;
      return i + 2;
    }
  }
  return std::string_view::npos;
}

using Csi = console::ControlSequence;

// Takes one answer to a query; false when the CSI sequence is none (then it is a
// key the user typed, such as an arrow key).
bool TakeCsiAnswer(const Csi& csi, TerminalReplies& r) {
  if (csi.final == 'c' && csi.params.starts_with('?')) {
    r.attributes = Parameters(csi.params.substr(1));
    ++r.attributeReplies;
    r.sixel = r.sixel || std::find(r.attributes.begin(), r.attributes.end(), kSixelAttribute) !=
                             r.attributes.end();
    return true;
  }
  if (csi.final == 'S' && csi.params.starts_with("?2;")) {
    const std::vector<int> p = Parameters(csi.params.substr(1));
    if (p.size() >= 4 && p[1] == 0) {
      r.sixelWidth = p[2];
      r.sixelHeight = p[3];
    }
    return true;
  }
  if (csi.final == 't' && !csi.params.starts_with('?')) {
    const std::vector<int> p = Parameters(csi.params);
    if (p.size() >= 3 && p[0] == 4) {
      r.windowHeight = p[1];
      r.windowWidth = p[2];
      return true;
    }
    if (p.size() >= 3 && p[0] == 6) {
      r.cellHeight = p[1];
      r.cellWidth = p[2];
      return true;
    }
  }
  return false;
}

}  // namespace

std::string WrapForTmux(std::string_view sequence) {
  std::string out = "\x1bPtmux;";
  for (const char c : sequence) {
    if (c == '\x1b') out += '\x1b';
    out += c;
  }
  out += "\x1b\\";
  return out;
}

std::string DetectionQueries(bool insideTmux) {
  const std::string_view queries[] = {kKittyQuery, kSixelGeometryQuery, kWindowSizeQuery,
                                      kCellSizeQuery, kDeviceAttributesQuery};
  std::string out;
  for (const std::string_view q : queries) out += insideTmux ? WrapForTmux(q) : std::string(q);
  if (insideTmux) out += kDeviceAttributesQuery;
  return out;
}

bool DetectionComplete(std::string_view received, bool insideTmux) {
  return ParseReplies(received).attributeReplies >= (insideTmux ? 2 : 1);
}

TerminalReplies ParseReplies(std::string_view s) {
  TerminalReplies r;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '\x1b' || i + 1 >= s.size()) {
      r.keys += s[i++];
      continue;
    }
    const char kind = s[i + 1];
    if (kind == '_' || kind == 'P') {
      // An application program command (the kitty answer) or a device control
      // string: up to its terminator. One cut off by the deadline is dropped.
      std::size_t bodyEnd = 0;
      const std::size_t end = StringEnd(s, i + 2, bodyEnd);
      if (end == std::string_view::npos) break;
      const std::string_view body = s.substr(i + 2, bodyEnd - i - 2);
      if (kind == '_' && body.starts_with("Gi=31") && body.find(";OK") != std::string_view::npos)
        r.kitty = true;
      i = end;
      continue;
    }
    if (kind == '[') {
      const Csi csi = console::ReadControlSequence(s, i + 2);
      if (csi.end == std::string_view::npos) {
        // Cut off by the deadline: an answer if it looks like one, else keys.
        if (i + 2 < s.size() && s[i + 2] == '?') break;
        r.keys.append(s.substr(i));
        break;
      }
      if (!TakeCsiAnswer(csi, r)) r.keys.append(s.substr(i, csi.end - i));
      i = csi.end;
      continue;
    }
    r.keys += s[i++];
  }
  return r;
}

DisplayChoice ChooseDisplay(const TerminalReplies& replies, const TerminalLink::Size& size,
                            bool utf8, bool linuxConsole, const std::vector<GraphicsMode>& modes) {
  DisplayChoice choice;
  choice.kind = replies.kitty ? DisplayKind::kKitty : replies.sixel ? DisplayKind::kSixel
                                                            : DisplayKind::kCharacters;
  if (modes.empty()) return choice;

  if (choice.kind == DisplayKind::kCharacters) {
    // A terminal that reports no size is taken to be the screen the program draws.
    choice.columns = size.columns > 0 ? std::min(size.columns, kLargestPictureColumns) : 80;
    choice.rows = size.rows > 0 ? std::min(size.rows, kLargestPictureRows) : 25;
    choice.style = !utf8 ? CharacterStyle::kAscii
                   : linuxConsole ? CharacterStyle::kBlocks
                                  : CharacterStyle::kBraille;
    // Character cells are about twice as high as wide: the middle mode's shape fits
    // them best, and the picture is drawn at the cells' own resolution anyway.
    const GraphicsMode mode = modes[modes.size() / 2];
    choice.maxX = mode.maxX;
    choice.maxY = mode.maxY;
    return choice;
  }

  // The pixels available: the cells of the window but its last row, so that the
  // cursor below the image never scrolls the screen.
  int cellWidth = replies.cellWidth;
  int cellHeight = replies.cellHeight;
  if (cellWidth <= 0 || cellHeight <= 0) {
    const int pw = replies.windowWidth > 0 ? replies.windowWidth : size.pixelWidth;
    const int ph = replies.windowHeight > 0 ? replies.windowHeight : size.pixelHeight;
    cellWidth = pw > 0 ? pw / std::max(1, size.columns) : kFallbackCellWidth;
    cellHeight = ph > 0 ? ph / std::max(1, size.rows) : kFallbackCellHeight;
  }
  // Reckoned wide, then bounded: an answer of absurd cell or window sizes must not
  // overflow, nor make the picture larger than any screen.
  long long wide = static_cast<long long>(cellWidth) * size.columns;
  long long high = static_cast<long long>(cellHeight) * (size.rows - 1);
  if (replies.sixelWidth > 0 && choice.kind == DisplayKind::kSixel) {
    wide = std::min<long long>(wide, replies.sixelWidth);
    high = std::min<long long>(high, replies.sixelHeight);
  }
  const int width = static_cast<int>(std::clamp<long long>(wide, 1, kLargestImageSide));
  const int height = static_cast<int>(std::clamp<long long>(high, 1, kLargestImageSide));

  // The tallest mode that fits as it is, zoomed by the largest whole factor the
  // window has room for (large fonts, high-resolution screens); else the mode that
  // keeps most pixels when drawn smaller to fit.
  for (const GraphicsMode& mode : modes) {
    if (mode.maxX < width && mode.maxY < height) {
      choice.zoom = std::min(width / (mode.maxX + 1), height / (mode.maxY + 1));
      choice.maxX = mode.maxX;
      choice.maxY = mode.maxY;
      choice.imageWidth = (mode.maxX + 1) * choice.zoom;
      choice.imageHeight = (mode.maxY + 1) * choice.zoom;
      return choice;
    }
  }
  long long bestArea = -1;
  for (const GraphicsMode& mode : modes) {
    const double scale = std::min(static_cast<double>(width) / (mode.maxX + 1),
                                  static_cast<double>(height) / (mode.maxY + 1));
    const int w = std::max(1, static_cast<int>((mode.maxX + 1) * scale));
    const int h = std::max(1, static_cast<int>((mode.maxY + 1) * scale));
    if (static_cast<long long>(w) * h > bestArea) {
      bestArea = static_cast<long long>(w) * h;
      choice.maxX = mode.maxX;
      choice.maxY = mode.maxY;
      choice.imageWidth = std::min(w, width);
      choice.imageHeight = std::min(h, height);
    }
  }
  return choice;
}

TerminalReplies Probe(TerminalLink& link, std::chrono::milliseconds timeout) {
  const bool tmux = link.insideTmux();
  link.send(DetectionQueries(tmux));
  const TerminalLink::Clock::time_point deadline = TerminalLink::Clock::now() + timeout;
  const std::string received = link.receive(
      deadline, [tmux](std::string_view bytes) { return DetectionComplete(bytes, tmux); });
  TerminalReplies replies = ParseReplies(received);
  if (!replies.keys.empty()) link.keepAsKeys(replies.keys);
  return replies;
}

}  // namespace platform::graphics
