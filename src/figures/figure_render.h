// The Bode figure and the spread's histogram drawn by cairo, their texts set by
// pango in a DejaVu font from fontconfig, into an SVG, a PNG or a PDF from the
// one drawing code. The picture comes back as bytes, so that a file is written
// only once it is complete.
#pragma once

#include <string>

#include "figures/bode_figure.h"
#include "figures/histogram_figure.h"

namespace figures {

enum class FigureFormat { kSvg, kPng, kPdf };

struct RenderedFigure {
  std::string bytes;
  std::string error;  // what failed (cairo's own words): empty when none
};

// Sets fontconfig to work in the background (pango's own thread), so that the
// work before the first text of a figure overlaps with the loading of the fonts.
void PrepareFonts();

// The figure at width x height pixels (the PDF's page in points of the same
// number). In the SVG each curve, band and marker is a group with the figure's id
// and, for a marker, its frequency as data-hz; the grid lines carry their value
// as data-hz, data-db or data-deg.
RenderedFigure RenderBode(const BodeFigure& figure, int width, int height, FigureFormat format);

// The histogram at width x height pixels. In the SVG the bars are the group
// "histogram", each bar's count as data-count, and each mark a group with its id
// and its value as data-value.
RenderedFigure RenderHistogram(const HistogramFigure& figure, int width, int height, FigureFormat format);

}  // namespace figures
