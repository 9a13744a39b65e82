#include <algorithm>

#include "core/number_text.h"
#include "graphs/plots.h"

namespace graphs {

namespace {
constexpr std::size_t kScaleLabelCapacity = 6;
constexpr double kDegreesPerLabel = 30.0;
constexpr double kCurveOffset = 350.5;
}  // namespace

void PlotPhaseResponse(platform::graphics::Graphics& graphics, GraphLayout& layout,
                       const core::ResponseTable& table, const core::SweepSettings& sweep, double Avs) {
  const bool positiveGain = Avs > 0;

  // 1. Screen, layout and axes.
  DrawGraphFrame(graphics, layout);

  // 2. Phase scale: 30 degrees are 30/36 of a fourteenth of the height (16-bit).
  const auto product = static_cast<std::int16_t>(layout.maxY * 30);
  const int labelStep = std::max(1, (product / 36) / 14);
  int y = AxisY(layout);
  double v = positiveGain ? -180.0 : 0.0;
  while (y >= layout.yMargin) {
    DrawValueTick(graphics, layout, y);
    // The label hangs below its tick.
    graphics.outTextXY(0, y, core::FixedText(v, 5, 0, kScaleLabelCapacity));
    y -= labelStep;
    v += kDegreesPerLabel;
  }

  // 3. Axis title.
  graphics.outTextXY(0, y - layout.yUnit, "Angle in Degrees");

  // 4. Frequency axis; 5. title.
  DrawFrequencyAxis(graphics, layout, table, sweep);
  graphics.outTextXY(TitleX(layout), TitleY(layout), "  PHASE RESPONSE");

  // 6. The curve: the bottom of the scale lies on the axis, one turn up at the top.
  PlotCurve(graphics, layout, table,
            [positiveGain](const core::ResponseRow& row) {
              const double p = positiveGain ? row.phaseDeg + 180.0 : row.phaseDeg;
              return 1.0 - p / 360.0;
            },
            kCurveOffset);
}

}  // namespace graphs
