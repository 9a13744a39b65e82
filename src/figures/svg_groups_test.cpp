#include "figures/svg_groups.h"

#include <gtest/gtest.h>

namespace figures {
namespace {

// A marker element as cairo 1.16 writes a 0.5-wide rectangle at the origin.
std::string Mark(int height) {
  return "<path style=\" stroke:none;fill-rule:nonzero;fill:rgb(0%,0%,0%);fill-opacity:1;\" d=\"M 0 0 L 0.5 0 L 0.5 " +
         std::to_string(height) + " L 0 " + std::to_string(height) + " Z M 0 0 \"/>\n";
}

const std::string kCurve = "<path style=\"fill:none;\" d=\"M 10 10 L 20 20 \"/>\n";

TEST(SvgGroups, MarkersBecomeTheGroupsTagsInPlace) {
  const std::string svg = "<g id=\"surface1\">\n" + Mark(1) + kCurve + Mark(3) + kCurve + Mark(4) + Mark(2) + "</g>\n";
  const GroupedSvg grouped =
      WithGroups(svg, {{"gain-exact", {}}, {"lower-3db", {{"data-hz", "32.0593"}, {"class", "a<b&\"c\""}}}});
  EXPECT_EQ(grouped.error, "");
  EXPECT_EQ(grouped.svg, "<g id=\"surface1\">\n<g id=\"gain-exact\">\n" + kCurve +
                             "<g id=\"lower-3db\" data-hz=\"32.0593\" class=\"a&lt;b&amp;&quot;c&quot;\">\n" + kCurve +
                             "</g>\n</g>\n</g>\n");
}

TEST(SvgGroups, AGroupWithoutIdHasOnlyItsAttributes) {
  const GroupedSvg grouped = WithGroups(Mark(1) + kCurve + Mark(2), {{"", {{"class", "decade"}, {"data-hz", "100"}}}});
  EXPECT_EQ(grouped.svg, "<g class=\"decade\" data-hz=\"100\">\n" + kCurve + "</g>\n");
}

TEST(SvgGroups, OtherPathsAtTheCornerStayAsTheyAre) {
  // Not the marker's shape: wider, or of a height that does not close the path.
  const std::string other = "<path d=\"M 0 0 L 0.5 0 L 0.5 3 L 0 4 Z M 0 0 \"/>\n"
                            "<path d=\"M 0 0 L 1 0 L 1 1 L 0 1 Z M 0 0 \"/>\n";
  const GroupedSvg grouped = WithGroups(Mark(1) + other + Mark(2), {{"x", {}}});
  EXPECT_EQ(grouped.error, "");
  EXPECT_EQ(grouped.svg, "<g id=\"x\">\n" + other + "</g>\n");
}

TEST(SvgGroups, MissingRepeatedOrStrayMarkersAreFaults) {
  const std::vector<SvgGroup> one = {{"gain-exact", {}}};
  EXPECT_NE(WithGroups(Mark(1) + kCurve, one).error, "");            // never closed
  EXPECT_NE(WithGroups(kCurve, one).error, "");                      // never opened
  EXPECT_NE(WithGroups(Mark(2) + Mark(1), one).error, "");           // closed before opened
  EXPECT_NE(WithGroups(Mark(1) + Mark(1) + Mark(2), one).error, "");  // opened twice
  EXPECT_NE(WithGroups(Mark(1) + Mark(2) + Mark(5), one).error, "");  // no such group
}

}  // namespace
}  // namespace figures
