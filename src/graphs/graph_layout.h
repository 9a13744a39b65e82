// The graph screen shared by the frequency-response and the phase-response graph:
// margins as fixed fractions of the screen, the value axis on the left, the
// frequency axis along the bottom with one equally spaced position per table row,
// its ticks and labels, and the curve through the rows. All pixel arithmetic is
// integer: 16 bits for the layout and positions, 32 bits for the curve's y.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/response_records.h"
#include "platform/graphics/graphics.h"

namespace graphs {

struct GraphLayout {
  std::int16_t xMargin = 0;  // maxX div 12: left and right margin
  std::int16_t yMargin = 0;  // maxY div 7: top and bottom margin
  std::int16_t yUnit = 0;    // yMargin div 10: vertical unit of label placement
  std::int16_t xUnit = 0;    // xMargin div 10: horizontal unit of label placement
  std::int16_t markStep = 1; // table rows from one labelled frequency to the next
  double gainStep = 0;       // label step of the gain scale, dB
  // The screen's maximum coordinates as reported after entering graphics mode.
  std::int16_t maxX = 0;
  std::int16_t maxY = 0;
};

// The y of the frequency axis, the bottom of the plot area.
std::int16_t AxisY(const GraphLayout& layout);
// Horizontal distance between two table rows: (maxX - 2 xMargin) div rowCount.
std::int16_t RowStep(const GraphLayout& layout, int rowCount);

// The number of rows between labelled frequencies for a spacing setting: its integer
// part, at least 1 (a smaller spacing would never move along the axis) and at most
// the largest 16-bit number (so that no low bits of a huge setting come out as 0).
std::int16_t MarkStepFor(double valuesBetweenMarks);

// Enters graphics mode, computes the margins and units from the screen's size and
// draws the value axis and the frequency axis.
void DrawGraphFrame(platform::graphics::Graphics& graphics, GraphLayout& layout);
// A tick two pixels long to the left of the value axis at y.
void DrawValueTick(platform::graphics::Graphics& graphics, const GraphLayout& layout, int y);
// The ticks and labels of the frequency axis, staggered on two rows where they would
// crowd, and the unit text " Hz".
void DrawFrequencyAxis(platform::graphics::Graphics& graphics, const GraphLayout& layout,
                       const core::ResponseTable& table, const core::SweepSettings& sweep);
// The label of one frequency (at most 20 characters), its form chosen from the
// table's frequency span.
std::string FrequencyLabelText(double frequency, const core::SweepSettings& sweep);

// The title position shared by both graphs: (maxX div 3, yMargin div 3).
int TitleX(const GraphLayout& layout);
int TitleY(const GraphLayout& layout);

// The y pixel of a value normalised so that 0 is the top of the scale and 1 its
// bottom, moved down by offset / 14000 of the screen's height. A value so far off
// the scale that the arithmetic would overflow is held at a point far off the
// screen on the same side.
std::int16_t CurveY(const GraphLayout& layout, double norm, double offset);

using NormalisedValue = std::function<double(const core::ResponseRow&)>;
// The curve from the axis origin through every table row that fits on the axis.
void PlotCurve(platform::graphics::Graphics& graphics, const GraphLayout& layout,
               const core::ResponseTable& table, const NormalisedValue& norm, double offset);

}  // namespace graphs
