#include "figures/svg_groups.h"

#include <charconv>

namespace figures {

namespace {

// How cairo writes the path of a marker rectangle 0.5 wide, up to its height.
constexpr std::string_view kMarkerStart = " d=\"M 0 0 L 0.5 0 L 0.5 ";

std::string OpeningTag(const SvgGroup& group) {
  std::string tag = "<g";
  if (!group.id.empty()) tag += " id=\"" + XmlEscaped(group.id) + "\"";
  for (const auto& [name, value] : group.attributes) tag += " " + name + "=\"" + XmlEscaped(value) + "\"";
  return tag + ">";
}

// The marker height of a line that cairo wrote for a marker, 0 for any other line.
long MarkerHeightOf(std::string_view line) {
  if (!line.starts_with("<path")) return 0;
  const std::size_t at = line.find(kMarkerStart);
  if (at == std::string_view::npos) return 0;
  const std::string_view rest = line.substr(at + kMarkerStart.size());
  long height = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), height);
  if (ec != std::errc{}) return 0;
  const std::string expected = " L 0 " + std::to_string(height) + " Z M 0 0 \"";
  if (std::string_view(end, static_cast<std::size_t>(rest.data() + rest.size() - end)).substr(0, expected.size()) !=
      expected) {
    return 0;
  }
  return height;
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

GroupedSvg WithGroups(std::string_view cairoSvg, const std::vector<SvgGroup>& groups) {
  GroupedSvg result;
  result.svg.reserve(cairoSvg.size() + groups.size() * 48);
  std::vector<int> seen(groups.size(), 0);  // 0 none, 1 opened, 2 closed
  std::size_t start = 0;
  while (start < cairoSvg.size()) {
    std::size_t end = cairoSvg.find('\n', start);
    end = end == std::string_view::npos ? cairoSvg.size() : end + 1;
    const std::string_view line = cairoSvg.substr(start, end - start);
    start = end;
    const long height = MarkerHeightOf(line);
    if (height == 0) {
      result.svg += line;
      continue;
    }
    const std::size_t index = static_cast<std::size_t>((height - 1) / 2);
    const bool opening = height % 2 == 1;
    if (index >= groups.size() || seen[index] != (opening ? 0 : 1)) {
      result.error = "the figure's SVG has a stray group mark (" + std::to_string(height) + ")";
      return result;
    }
    seen[index] = opening ? 1 : 2;
    result.svg += opening ? OpeningTag(groups[index]) + "\n" : std::string("</g>\n");
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (seen[i] != 2) {
      result.error = "the figure's SVG lacks the group of '" + groups[i].id + "'";
      return result;
    }
  }
  return result;
}

}  // namespace figures
