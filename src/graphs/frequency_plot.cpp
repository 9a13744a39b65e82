#include <algorithm>

#include "core/number_text.h"
#include "graphs/plots.h"

namespace graphs {

namespace {
constexpr std::size_t kScaleLabelCapacity = 6;
constexpr double kCurveOffset = 250.5;
}  // namespace

void PlotFrequencyResponse(platform::graphics::Graphics& graphics, GraphLayout& layout,
                           const core::ResponseTable& table, const core::SweepSettings& sweep,
                           const core::GraphSettings& graph) {
  // 1. Screen, layout and axes.
  DrawGraphFrame(graphics, layout);

  double minGain = graph.minGainDb;
  double maxGain = graph.maxGainDb;
  double gainStep = layout.gainStep;
  if (minGain == maxGain) {
    minGain -= 1.0;
    maxGain += 1.0;
    gainStep = (maxGain - minGain) / 10;
  }

  // 2. Gain scale, while the label's top edge stays below the top margin.
  const int labelStep = std::max(1, layout.maxY / 14);
  int y = AxisY(layout);
  double v = minGain;
  while (layout.yMargin + layout.yUnit <= y) {
    DrawValueTick(graphics, layout, y);
    graphics.outTextXY(0, y - layout.yUnit, core::FixedText(v, 10, 2, kScaleLabelCapacity));
    y -= labelStep;
    v += gainStep;
  }

  // 3. Axis title, one label step above the last label.
  graphics.outTextXY(0, y - layout.yUnit, "Gain in dB");

  // 4. Frequency axis; 5. title.
  DrawFrequencyAxis(graphics, layout, table, sweep);
  graphics.outTextXY(TitleX(layout), TitleY(layout), "  FREQUENCY RESPONSE");

  // 6. The curve: minGainDb lies on the axis, maxGainDb at the top margin.
  const double range = maxGain - minGain;
  PlotCurve(graphics, layout, table,
            [minGain, range](const core::ResponseRow& row) {
              return 1.0 - (row.gainDb - minGain) / range;
            },
            kCurveOffset);
}

}  // namespace graphs
