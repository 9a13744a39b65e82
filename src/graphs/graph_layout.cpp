/*
 * Computes the graph's pixel layout and draws its axes, frequency labels and curve. DrawGraphFrame
 * must run first, because it fills in the screen size, margins and units that the other functions
 * read from the layout. The axis labels and the curve both space table rows by RowStep, which
 * keeps a label under its row's point. Numbers in the comments below are for a 640 by 480 screen,
 * where maxX is 639 and maxY 479.
 */
#include "graphs/graph_layout.h"

#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace graphs {

namespace {

constexpr std::size_t kFrequencyLabelCapacity = 20;
constexpr double kStaggerFrom = 20'000'000.0;    // Hz: labels crowd from here on
constexpr double kScientificAbove = 15'000'000.0;  // Hz

// The low 16 bits of a sum or product, as the layout's 16-bit arithmetic keeps them.
std::int16_t Low16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

std::int16_t AxisY(const GraphLayout& layout) { return Low16(layout.maxY - layout.yMargin); }

// The division drops the remainder: 533 pixels over 12 rows give 44, so the last row ends short of
// the right margin.
std::int16_t RowStep(const GraphLayout& layout, int rowCount) {
  return Low16((layout.maxX - 2 * layout.xMargin) / rowCount);
}

std::int16_t MarkStepFor(double valuesBetweenMarks) {
  // Written as a negated comparison so that NaN also gives 1.
  if (!(valuesBetweenMarks >= 1.0)) return 1;
  // Checked before the cast, since converting a double that does not fit the integer type is
  // undefined in C++.
  if (valuesBetweenMarks >= std::numeric_limits<std::int16_t>::max())
    return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(valuesBetweenMarks);
}

void DrawGraphFrame(platform::graphics::Graphics& graphics, GraphLayout& layout) {
  graphics.enterGraphicsMode();
  // The size is read after entering graphics mode, and the units come after the margins they
  // derive from: 479 / 7 is 68, and 68 / 10 is 6.
  layout.maxX = Low16(graphics.maxX());
  layout.maxY = Low16(graphics.maxY());
  layout.yMargin = Low16(layout.maxY / 7);
  layout.xMargin = Low16(layout.maxX / 12);
  layout.yUnit = Low16(layout.yMargin / 10);
  layout.xUnit = Low16(layout.xMargin / 10);
  const int axisY = AxisY(layout);
  graphics.line(layout.xMargin, axisY, layout.xMargin, layout.yMargin);
  graphics.line(layout.xMargin, axisY, layout.maxX - layout.xMargin, axisY);
}

void DrawValueTick(platform::graphics::Graphics& graphics, const GraphLayout& layout, int y) {
  graphics.line(layout.xMargin - 2, y, layout.xMargin, y);
}

std::string FrequencyLabelText(double frequency, const core::SweepSettings& sweep) {
  const std::size_t cap = kFrequencyLabelCapacity;
  // This test comes first, so a table starting below 1 Hz keeps fixed labels even when it reaches
  // beyond 15 MHz.
  if (sweep.lowerLimit < 1.0) {
    if (frequency < 100) return core::FixedText(frequency, 7, 2, cap);
    if (frequency < 10000) return core::FixedText(frequency, 7, 1, cap);
    return core::FixedText(frequency, 6, 0, cap);
  }
  if (sweep.upperLimit > kScientificAbove) return core::ScientificText(frequency, 17, cap);
  if (frequency < 10) return core::FixedText(frequency, 3, 0, cap);
  if (frequency < 1'000'000) return core::FixedText(frequency, 4, 0, cap);
  return core::FixedText(frequency, 5, 0, cap);
}

void DrawFrequencyAxis(platform::graphics::Graphics& graphics, const GraphLayout& layout,
                       const core::ResponseTable& table, const core::SweepSettings& sweep) {
  const int rowCount = table.rowCount;
  // A step below 1 would divide by zero just below or keep the loop from moving on.
  const int markStep = layout.markStep < 1 ? 1 : layout.markStep;
  const int axisY = AxisY(layout);
  const int axisEnd = layout.maxX - layout.xMargin;
  // With 12 rows and a step of 1 the quotient is 12, which staggers; a quotient of exactly 10 does
  // not.
  const bool crowded =
      sweep.upperLimit >= kStaggerFrom || Low16(rowCount / markStep) > 10;
  const int advance = RowStep(layout, rowCount) * markStep;
  const int labelX = 5 * layout.xUnit;

  bool staggerNext = false;
  bool staggerUsed = false;
  // Positions and row numbers are 16-bit; a step that would pass the largest of them
  // ends the axis instead of wrapping round to its start.
  for (int x = layout.xMargin, r = 1; x <= axisEnd && r <= rowCount;
       x += advance, r += markStep, staggerNext = !staggerNext) {
    const std::string label = FrequencyLabelText(table.row(r).frequency, sweep);
    if (staggerNext && crowded) {
      graphics.line(x, axisY, x, axisY + 6 * layout.yUnit);
      graphics.outTextXY(x - labelX, axisY + 8 * layout.yUnit, label);
      staggerUsed = true;
    } else {
      graphics.line(x, axisY, x, axisY + 2);
      graphics.outTextXY(x - labelX, axisY + 3 * layout.yUnit, label);
    }
    if (x + advance > std::numeric_limits<std::int16_t>::max()) break;
  }
  // The unit text moves down only if a lower label was really drawn: 411 + 36 is 447, otherwise
  // 411 + 18 is 429. A single label leaves it up even when crowded is true.
  const int unitY = axisY + (staggerUsed ? 6 : 3) * layout.yUnit;
  graphics.outTextXY(axisEnd + layout.xUnit, unitY, " Hz");
}

int TitleX(const GraphLayout& layout) { return layout.maxX / 3; }
int TitleY(const GraphLayout& layout) { return layout.yMargin / 3; }

std::int16_t CurveY(const GraphLayout& layout, double norm, double offset) {
  // maxY x T must fit 32 bits and the y 16 bits: T is held to the range in which
  // y stays within 30000 pixels of the top margin, far off the screen either way.
  const double limit = layout.maxY > 0 ? (30000.0 * 14000.0) / layout.maxY : 0.0;
  double t = 10000.0 * norm + offset;
  // NaN fails ordinary comparisons, so it is tested by name; it ends up far below the scale.
  if (std::isnan(t) || t > limit) t = limit;
  if (t < -limit) t = -limit;
  // For norm 1 and offset 250.5, T is 10250. Then 479 * 10250 / 14 / 1000 is 350, and the margin
  // of 68 makes y 418.
  const auto T = static_cast<std::int32_t>(t);
  const std::int32_t y = layout.yMargin + ((static_cast<std::int32_t>(layout.maxY) * T) / 14) / 1000;
  return Low16(y);
}

void PlotCurve(platform::graphics::Graphics& graphics, const GraphLayout& layout,
               const core::ResponseTable& table, const NormalisedValue& norm, double offset) {
  const int rowStep = RowStep(layout, table.rowCount);
  const int axisEnd = layout.maxX - layout.xMargin;
  int previousX = layout.xMargin;
  int previousY = AxisY(layout);
  // The first row lies on the value axis itself, so the first segment is a vertical line from the
  // origin to that row's value.
  for (int x = layout.xMargin, r = 1; x <= axisEnd && r <= table.rowCount; x += rowStep, ++r) {
    const int y = CurveY(layout, norm(table.row(r)), offset);
    graphics.line(previousX, previousY, x, y);
    previousX = x;
    previousY = y;
  }
}

}  // namespace graphs
