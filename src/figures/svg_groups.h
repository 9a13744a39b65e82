// Names for the parts of a figure in its SVG. cairo's SVG surface writes every
// stroke, fill and run of glyphs as an anonymous element (its tags, which could
// carry names, reach only PDF in this cairo), so the drawing brackets each named
// part with two tiny rectangles of a height found nowhere else in the figure, at
// the picture's corner; cairo writes them like any fill, in order, and here each
// becomes the opening or the closing tag of a group with the part's id and
// attributes. Pure.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace figures {

// A named part of the figure: `id` (may be empty) and further attributes
// ("class", "data-hz" ...), written in this order.
struct SvgGroup {
  std::string id;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// The rectangle that opens or closes group `index`: its corner at the origin,
// this wide and as high as these give.
inline constexpr double kGroupMarkerWidth = 0.5;
inline double OpeningMarkerHeight(std::size_t index) { return 2.0 * static_cast<double>(index) + 1; }
inline double ClosingMarkerHeight(std::size_t index) { return 2.0 * static_cast<double>(index) + 2; }

// A value for an XML attribute: & < > and " as entities.
std::string XmlEscaped(std::string_view text);

struct GroupedSvg {
  std::string svg;
  std::string error;  // a marker missing, repeated or unknown: empty when none
};

// cairo's SVG with each marker element replaced by its group's tag. Every group's
// two markers must be found once each, the opening before the closing.
GroupedSvg WithGroups(std::string_view cairoSvg, const std::vector<SvgGroup>& groups);

}  // namespace figures
