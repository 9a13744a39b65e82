#include "figures/figure_render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "figures/figure_png.h"
#include "figures/svg_groups.h"

namespace figures {

namespace {

struct Rgb {
  double r, g, b;
};

constexpr Rgb Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

struct Palette {
  Rgb background, text, frame, grid, minorGrid, marker;
  std::array<Rgb, 6> curves;
};

// The exact network, the model, then the overlays: colours that stay apart for
// the colour-blind, in a darker set on white and a lighter one on the dark ground.
constexpr Palette kLight = {Hex(0xFFFFFF), Hex(0x1A1A1A), Hex(0x4D4D4D), Hex(0xD4D4D4), Hex(0xECECEC), Hex(0x555555),
                            {Hex(0x1F5FA8), Hex(0xD1521B), Hex(0x2E8B3A), Hex(0x8A3FA0), Hex(0xB8860B), Hex(0x17A2B8)}};
constexpr Palette kDark = {Hex(0x15181D), Hex(0xE8E8E8), Hex(0xA0A4AA), Hex(0x3B4048), Hex(0x262A31), Hex(0xB0B0B0),
                           {Hex(0x6FB1F2), Hex(0xFF9452), Hex(0x6CD37A), Hex(0xD291E6), Hex(0xF2C94C), Hex(0x5ED6E6)}};

Rgb CurveColour(const Palette& palette, int colour) {
  return palette.curves[static_cast<std::size_t>(std::abs(colour)) % palette.curves.size()];
}

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr const char* kMinus = "\xE2\x88\x92";

// Labels written with a true minus sign, as a figure in print has them.
std::string WithMinusSign(std::string text) {
  if (!text.empty() && text[0] == '-') text.replace(0, 1, kMinus);
  return text;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The drawing's target with what it needs on the way: the pango layout for every
// text, and for an SVG the groups that name its parts.
class Canvas {
 public:
  Canvas(cairo_t* cr, bool svg, double fontPx) : cr_(cr), svg_(svg), fontPx_(fontPx) {}
  ~Canvas() {
    if (layout_ != nullptr) g_object_unref(layout_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  const std::vector<SvgGroup>& groups() const { return groups_; }

  void begin(SvgGroup group) {
    if (!svg_) return;
    open_.push_back(groups_.size());
    mark(OpeningMarkerHeight(groups_.size()));
    groups_.push_back(std::move(group));
  }
  void end() {
    if (!svg_) return;
    mark(ClosingMarkerHeight(open_.back()));
    open_.pop_back();
  }

  void setFont(double px, bool bold) {
    fontPx_ = px;
    bold_ = bold;
    if (layout_ != nullptr) applyFont();
  }

  // The text with its anchor at (x, y): ax and ay 0 for the left or top edge, 0.5
  // for the middle, 1 for the right or bottom edge. A `maxWidth` above 0 cuts a
  // longer text short with an ellipsis.
  void text(const std::string& text, double x, double y, double ax, double ay, const Rgb& colour,
            double maxWidth = 0) {
    PangoLayout* layout_ = layout();
    pango_layout_set_width(layout_, maxWidth > 0 ? static_cast<int>(maxWidth * PANGO_SCALE) : -1);
    pango_layout_set_ellipsize(layout_, maxWidth > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    pango_layout_set_text(layout_, text.c_str(), -1);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout_, &ink, &logical);
    const double w = static_cast<double>(logical.width) / PANGO_SCALE;
    const double h = static_cast<double>(logical.height) / PANGO_SCALE;
    cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
    cairo_move_to(cr_, x - ax * w - static_cast<double>(logical.x) / PANGO_SCALE, y - ay * h);
    pango_cairo_show_layout(cr_, layout_);
  }

  double textWidth(const std::string& text) {
    PangoLayout* layout_ = layout();
    pango_layout_set_width(layout_, -1);
    pango_layout_set_text(layout_, text.c_str(), -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
  }

 private:
  // Made at the first text: pango waits there for fontconfig, which the lines
  // before it need not do.
  PangoLayout* layout() {
    if (layout_ != nullptr) return layout_;
    layout_ = pango_cairo_create_layout(cr_);
    // Unhinted outlines at their exact advances: the same text takes the same
    // room in the SVG, the PNG and the PDF.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout_);
    applyFont();
    return layout_;
  }

  void applyFont() {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    pango_font_description_set_absolute_size(font, fontPx_ * PANGO_SCALE);
    pango_font_description_set_weight(font, bold_ ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);
  }

  void mark(double height) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, 0, kGroupMarkerWidth, height);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }

  cairo_t* cr_;
  bool svg_;
  double fontPx_;
  bool bold_ = false;
  PangoLayout* layout_ = nullptr;
  std::vector<SvgGroup> groups_;
  std::vector<std::size_t> open_;
};

void SetColour(cairo_t* cr, const Rgb& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

void SetStyle(cairo_t* cr, LineStyle style, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
  switch (style) {
    case LineStyle::kSolid:
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      break;
    case LineStyle::kDashed: {
      const double dashes[] = {6 * width, 4 * width};
      cairo_set_dash(cr, dashes, 2, 0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      break;
    }
    case LineStyle::kDotted: {
      const double dashes[] = {0, 2.5 * width};
      cairo_set_dash(cr, dashes, 2, 0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      break;
    }
  }
}

void ClipTo(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_clip(cr);
}

// The points as one path, broken where a value is missing.
void CurvePath(cairo_t* cr, const std::vector<CurvePoint>& points, const FrequencyAxis& f, const ValueAxis& v) {
  bool drawing = false;
  for (const CurvePoint& p : points) {
    if (!(p.hz > 0) || !std::isfinite(p.value)) {
      drawing = false;
      continue;
    }
    const double x = f.x(p.hz);
    const double y = v.y(p.value);
    if (drawing) {
      cairo_line_to(cr, x, y);
    } else {
      cairo_move_to(cr, x, y);
      drawing = true;
    }
  }
}

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Every how many labels one is written, so that neighbours keep `room` apart.
int LabelStride(double pixelsApart, double room) {
  if (pixelsApart <= 0) return 1;
  return std::max(1, static_cast<int>(std::ceil(room / pixelsApart)));
}

struct Panel {
  const Box& box;
  const ValueAxis& axis;
};

void DrawGrid(Canvas& canvas, const BodeAxes& axes, const Palette& palette) {
  cairo_t* cr = canvas.cr();
  const BodeGeometry& g = axes.geometry;
  const std::array<Panel, 2> panels = {Panel{g.gain, axes.gain}, Panel{g.phase, axes.phase}};
  const double thin = std::max(0.5, g.lineWidth * 0.6);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, thin);

  canvas.begin({"minor-grid", {}});
  SetColour(cr, palette.minorGrid);
  for (const double f : MinorTicks(axes.frequency.from, axes.frequency.to)) {
    const double x = axes.frequency.x(f);
    for (const Panel& p : panels) Line(cr, x, p.box.top, x, p.box.bottom());
  }
  cairo_stroke(cr);
  canvas.end();

  SetColour(cr, palette.grid);
  for (const double f : DecadeTicks(axes.frequency.from, axes.frequency.to)) {
    canvas.begin({"", {{"class", "decade"}, {"data-hz", NumberText(f)}}});
    const double x = axes.frequency.x(f);
    for (const Panel& p : panels) Line(cr, x, p.box.top, x, p.box.bottom());
    cairo_stroke(cr);
    canvas.end();
  }
  const std::array<const char*, 2> classes = {"gain-line", "phase-line"};
  const std::array<const char*, 2> attributes = {"data-db", "data-deg"};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    for (const double v : panels[i].axis.ticks()) {
      canvas.begin({"", {{"class", classes[i]}, {attributes[i], NumberText(v)}}});
      const double y = panels[i].axis.y(v);
      Line(cr, panels[i].box.left, y, panels[i].box.right(), y);
      cairo_stroke(cr);
      canvas.end();
    }
  }
}

void DrawTickMarks(cairo_t* cr, const BodeAxes& axes, const Palette& palette) {
  const BodeGeometry& g = axes.geometry;
  SetColour(cr, palette.frame);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, std::max(0.5, g.lineWidth * 0.7));
  for (const Box* box : {&g.gain, &g.phase}) {
    for (const double f : DecadeTicks(axes.frequency.from, axes.frequency.to)) {
      const double x = axes.frequency.x(f);
      Line(cr, x, box->bottom(), x, box->bottom() - g.fontPx * 0.45);
    }
    for (const double f : MinorTicks(axes.frequency.from, axes.frequency.to)) {
      const double x = axes.frequency.x(f);
      Line(cr, x, box->bottom(), x, box->bottom() - g.fontPx * 0.25);
    }
    cairo_rectangle(cr, box->left, box->top, box->width, box->height);
  }
  cairo_stroke(cr);
}

void DrawBands(Canvas& canvas, const std::vector<Band>& bands, const FrequencyAxis& f, const ValueAxis& v,
               const Box& box, const Palette& palette) {
  cairo_t* cr = canvas.cr();
  for (const Band& band : bands) {
    canvas.begin({band.id, {}});
    cairo_save(cr);
    ClipTo(cr, box);
    CurvePath(cr, band.lower, f, v);
    for (auto p = band.upper.rbegin(); p != band.upper.rend(); ++p) cairo_line_to(cr, f.x(p->hz), v.y(p->value));
    cairo_close_path(cr);
    SetColour(cr, CurveColour(palette, band.colour), 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    canvas.end();
  }
}

// A dotted curve's line, drawn thinner than the others', and the radius of its
// dots, on the curves and in the legend alike.
double StrokeWidth(const Curve& curve, double width) { return curve.dotted ? width * 0.7 : width; }
double DotRadius(double width) { return width * 1.8; }

void DrawCurves(Canvas& canvas, const std::vector<Curve>& curves, const FrequencyAxis& f, const ValueAxis& v,
                const Box& box, const Palette& palette, double width) {
  cairo_t* cr = canvas.cr();
  for (const Curve& curve : curves) {
    canvas.begin({curve.id, {}});
    cairo_save(cr);
    ClipTo(cr, box);
    CurvePath(cr, curve.points, f, v);
    SetStyle(cr, curve.style, StrokeWidth(curve, width));
    SetColour(cr, CurveColour(palette, curve.colour));
    cairo_stroke(cr);
    if (curve.dotted) {
      for (const CurvePoint& p : curve.points) {
        if (!(p.hz > 0) || !std::isfinite(p.value)) continue;
        cairo_new_sub_path(cr);
        cairo_arc(cr, f.x(p.hz), v.y(p.value), DotRadius(width), 0, 2 * std::numbers::pi);
      }
      cairo_fill(cr);
    }
    cairo_restore(cr);
    canvas.end();
  }
}

bool Shown(const Marker& marker, const BodeAxes& axes) {
  return marker.hz >= axes.frequency.from && marker.hz <= axes.frequency.to;
}

void DrawMarkers(Canvas& canvas, const BodeFigure& figure, const BodeAxes& axes, const Palette& palette) {
  cairo_t* cr = canvas.cr();
  const BodeGeometry& g = axes.geometry;
  for (const Marker& marker : figure.markers) {
    if (!Shown(marker, axes)) continue;
    canvas.begin({marker.id, {{"data-hz", NumberText(marker.hz)}}});
    const double x = axes.frequency.x(marker.hz);
    SetStyle(cr, LineStyle::kDashed, std::max(0.75, g.lineWidth * 0.7));
    SetColour(cr, palette.marker);
    Line(cr, x, g.gain.top, x, g.gain.bottom());
    Line(cr, x, g.phase.top, x, g.phase.bottom());
    cairo_stroke(cr);
    const double y = axes.gain.y(marker.gainDb);
    if (y >= g.gain.top && y <= g.gain.bottom()) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, g.lineWidth * 2.4, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
    canvas.end();
  }
}

// The label on the side of the pass band, where the curve is high and the
// panel's lower part is free.
void DrawMarkerLabels(Canvas& canvas, const BodeFigure& figure, const BodeAxes& axes, const Palette& palette) {
  const BodeGeometry& g = axes.geometry;
  for (const Marker& marker : figure.markers) {
    if (!Shown(marker, axes)) continue;
    canvas.begin({marker.id + "-label", {{"class", "marker-label"}, {"data-hz", NumberText(marker.hz)}}});
    const double x = axes.frequency.x(marker.hz);
    const bool right = !figure.hasMidband || marker.hz < figure.midbandHz;
    canvas.text(marker.label, x + (right ? 0.4 : -0.4) * g.fontPx, g.gain.bottom() - 0.3 * g.fontPx, right ? 0 : 1,
                1, palette.text);
    canvas.end();
  }
}

void DrawMidband(Canvas& canvas, const BodeFigure& figure, const BodeAxes& axes, const Palette& palette) {
  if (!figure.hasMidband || figure.midbandHz < axes.frequency.from || figure.midbandHz > axes.frequency.to) return;
  const BodeGeometry& g = axes.geometry;
  canvas.begin({"midband-gain", {{"data-db", NumberText(figure.midbandDb)}}});
  canvas.text(figure.midbandLabel, axes.frequency.x(figure.midbandHz), axes.gain.y(figure.midbandDb) + 0.5 * g.fontPx,
              0.5, 0, palette.text);
  canvas.end();
}

void DrawAxisLabels(Canvas& canvas, const BodeAxes& axes, const Palette& palette) {
  const BodeGeometry& g = axes.geometry;
  const double f = g.fontPx;
  canvas.begin({"axis-labels", {}});
  const std::vector<double> decades = DecadeTicks(axes.frequency.from, axes.frequency.to);
  if (!decades.empty()) {
    const double apart = decades.size() > 1 ? axes.frequency.x(decades[1]) - axes.frequency.x(decades[0]) : 0;
    const int stride = LabelStride(apart, canvas.textWidth("100 MHz") + f);
    for (std::size_t i = 0; i < decades.size(); i += static_cast<std::size_t>(stride)) {
      canvas.text(SiText(decades[i], "Hz"), axes.frequency.x(decades[i]), g.frequencyLabelsTop, 0.5, 0, palette.text);
    }
  }
  const std::array<Panel, 2> panels = {Panel{g.gain, axes.gain}, Panel{g.phase, axes.phase}};
  for (std::size_t p = 0; p < panels.size(); ++p) {
    const ValueAxis& axis = panels[p].axis;
    const std::vector<double> ticks = axis.ticks();
    const int stride = LabelStride(std::fabs(axis.y(axis.low) - axis.y(axis.low + axis.step)), f * 1.3);
    for (std::size_t i = 0; i < ticks.size(); i += static_cast<std::size_t>(stride)) {
      const std::string label = p == 0 ? SiText(ticks[i], "dB", 4, false) : NumberText(ticks[i]) + "\xC2\xB0";
      canvas.text(WithMinusSign(label), panels[p].box.left - 0.4 * f, axis.y(ticks[i]), 1, 0.5, palette.text);
    }
  }
  canvas.end();
}

void DrawLegend(Canvas& canvas, const BodeFigure& figure, const BodeAxes& axes, const Palette& palette) {
  cairo_t* cr = canvas.cr();
  const BodeGeometry& g = axes.geometry;
  const double f = g.fontPx;
  const double y = g.legend.top + g.legend.height / 2;
  double x = g.legend.left;
  canvas.begin({"legend", {}});
  for (const Curve& curve : figure.gain) {
    if (curve.legend.empty()) continue;
    SetStyle(cr, curve.style, StrokeWidth(curve, g.lineWidth));
    SetColour(cr, CurveColour(palette, curve.colour));
    Line(cr, x, y, x + 2.4 * f, y);
    cairo_stroke(cr);
    if (curve.dotted) {
      cairo_arc(cr, x + 1.2 * f, y, DotRadius(g.lineWidth), 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
    canvas.text(curve.legend, x + 2.9 * f, y, 0, 0.5, palette.text);
    x += 2.9 * f + canvas.textWidth(curve.legend) + 1.4 * f;
  }
  for (const Band& band : figure.gainBands) {
    if (band.legend.empty()) continue;
    SetColour(cr, CurveColour(palette, band.colour), 0.22);
    cairo_rectangle(cr, x, y - 0.4 * f, 2.4 * f, 0.8 * f);
    cairo_fill(cr);
    canvas.text(band.legend, x + 2.9 * f, y, 0, 0.5, palette.text);
    x += 2.9 * f + canvas.textWidth(band.legend) + 1.4 * f;
  }
  canvas.end();
}

// The title, centred in its box in a larger bold font and cut short to the box's
// width. It is a figure's last text, so the font is not set back.
void DrawTitle(Canvas& canvas, const std::string& title, const Box& box, double fontPx, const Palette& palette) {
  canvas.begin({"title", {}});
  canvas.setFont(fontPx * 1.2, true);
  canvas.text(title, box.left + box.width / 2, box.top + box.height / 2, 0.5, 0.5, palette.text, box.width);
  canvas.end();
}

// Everything but the texts: lines, fills and dots, which need no font.
void DrawGeometry(Canvas& canvas, const BodeFigure& figure, const BodeAxes& axes) {
  cairo_t* cr = canvas.cr();
  const Palette& palette = figure.dark ? kDark : kLight;
  const BodeGeometry& g = axes.geometry;
  SetColour(cr, palette.background);
  cairo_paint(cr);

  DrawGrid(canvas, axes, palette);
  DrawBands(canvas, figure.gainBands, axes.frequency, axes.gain, g.gain, palette);
  DrawBands(canvas, figure.phaseBands, axes.frequency, axes.phase, g.phase, palette);
  DrawCurves(canvas, figure.gain, axes.frequency, axes.gain, g.gain, palette, g.lineWidth);
  DrawCurves(canvas, figure.phase, axes.frequency, axes.phase, g.phase, palette, g.lineWidth);
  DrawTickMarks(cr, axes, palette);
  DrawMarkers(canvas, figure, axes, palette);
}

// The texts over the drawing, with the legend, whose entries stand as far apart
// as their texts are wide. pango waits for fontconfig at the first of them.
void DrawTexts(Canvas& canvas, const BodeFigure& figure, const BodeAxes& axes) {
  const Palette& palette = figure.dark ? kDark : kLight;
  const BodeGeometry& g = axes.geometry;
  DrawMarkerLabels(canvas, figure, axes, palette);
  DrawMidband(canvas, figure, axes, palette);
  DrawAxisLabels(canvas, axes, palette);
  DrawLegend(canvas, figure, axes, palette);
  DrawTitle(canvas, figure.title, g.title, g.fontPx, palette);
}

std::string StatusText(cairo_status_t status) { return std::string("cairo: ") + cairo_status_to_string(status); }

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The picture's lines drawn in bands of rows at once, each by a cairo context of
// its own onto its rows of the one image (cairo draws on separate contexts and
// surfaces from several threads); the texts then onto the whole, by this thread
// alone, while pango's fonts are shared.
std::string DrawPicture(cairo_surface_t* image, const BodeFigure& figure, const BodeAxes& axes) {
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return StatusText(cairo_surface_status(image));
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int bands = PictureBands(height);
  std::vector<std::string> errors(static_cast<std::size_t>(bands));
  {
    std::vector<std::jthread> workers;
    for (int b = 0; b < bands; ++b) {
      const int first = height * b / bands;
      const int rows = height * (b + 1) / bands - first;
      workers.emplace_back([=, &figure, &axes, &errors] {
        const SurfacePtr band(cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(first) * stride,
                                                                  CAIRO_FORMAT_RGB24, width, rows, stride),
                              cairo_surface_destroy);
        const ContextPtr cr(cairo_create(band.get()), cairo_destroy);
        cairo_translate(cr.get(), 0, -first);
        Canvas canvas(cr.get(), false, axes.geometry.fontPx);
        DrawGeometry(canvas, figure, axes);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) errors[static_cast<std::size_t>(b)] = StatusText(cairo_status(cr.get()));
        cairo_surface_flush(band.get());
      });
    }
  }
  for (const std::string& error : errors) {
    if (!error.empty()) return error;
  }
  cairo_surface_mark_dirty(image);
  const ContextPtr cr(cairo_create(image), cairo_destroy);
  {
    Canvas canvas(cr.get(), false, axes.geometry.fontPx);
    DrawTexts(canvas, figure, axes);
  }
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return StatusText(cairo_status(cr.get()));
  cairo_surface_flush(image);
  return {};
}


// The histogram's drawing, lines and texts in one go: it is small enough for one
// thread.
void DrawHistogram(Canvas& canvas, const HistogramFigure& figure, const HistogramAxes& a) {
  cairo_t* cr = canvas.cr();
  const Palette& palette = figure.dark ? kDark : kLight;
  SetColour(cr, palette.background);
  cairo_paint(cr);

  cairo_set_line_width(cr, 1);
  SetColour(cr, palette.grid);
  for (const double c : a.count.ticks()) {
    Line(cr, a.plot.left, a.count.y(c), a.plot.right(), a.count.y(c));
  }
  cairo_stroke(cr);

  canvas.begin({"histogram", {}});
  const std::size_t bars = figure.counts.size();
  const Rgb bar = CurveColour(palette, 0);
  for (std::size_t b = 0; b < bars; ++b) {
    const double x0 = a.plot.left + a.plot.width * static_cast<double>(b) / static_cast<double>(bars);
    const double x1 = a.plot.left + a.plot.width * static_cast<double>(b + 1) / static_cast<double>(bars);
    const double y = a.count.y(static_cast<double>(figure.counts[b]));
    canvas.begin({"", {{"data-count", std::to_string(figure.counts[b])}}});
    cairo_rectangle(cr, x0, y, x1 - x0, a.plot.bottom() - y);
    SetColour(cr, bar);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.5);
    SetColour(cr, palette.background);
    cairo_stroke(cr);
    canvas.end();
  }
  canvas.end();

  SetColour(cr, palette.frame);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, a.plot.left, a.plot.top, a.plot.width, a.plot.height);
  for (const double t : a.valueTicks) Line(cr, a.value.x(t), a.plot.bottom(), a.value.x(t), a.plot.bottom() + 4);
  cairo_stroke(cr);

  for (std::size_t m = 0; m < figure.marks.size(); ++m) {
    const HistogramMark& mark = figure.marks[m];
    if (!std::isfinite(mark.value) || mark.value < a.value.low || mark.value > a.value.high) continue;
    const HistogramMarkLook& look = a.marks[m];
    const double x = a.value.x(mark.value);
    canvas.begin({mark.id, {{"data-value", NumberText(mark.value)}}});
    const Rgb colour = CurveColour(palette, look.colour);
    SetStyle(cr, look.style, a.lineWidth);
    SetColour(cr, colour);
    Line(cr, x, a.plot.top, x, a.plot.bottom());
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    canvas.text(mark.label, x, a.plot.top + 2 + look.row * a.fontPx * 1.3, 0.5, 0, colour);
    canvas.end();
  }

  for (const double c : a.count.ticks()) {
    canvas.text(NumberText(c), a.plot.left - a.fontPx * 0.5, a.count.y(c), 1, 0.5, palette.text);
  }
  const double room = canvas.textWidth(WithMinusSign(SiText(a.value.high, figure.unit, 4, figure.prefixed))) * 1.3;
  const int stride = a.valueTicks.size() > 1
                         ? LabelStride(a.value.x(a.valueTicks[1]) - a.value.x(a.valueTicks[0]), room)
                         : 1;
  for (std::size_t t = 0; t < a.valueTicks.size(); t += static_cast<std::size_t>(stride)) {
    canvas.text(WithMinusSign(SiText(a.valueTicks[t], figure.unit, 4, figure.prefixed)), a.value.x(a.valueTicks[t]),
                a.valueLabelsTop, 0.5, 0, palette.text);
  }
  canvas.text(figure.axisTitle, a.plot.left + a.plot.width / 2, a.axisTitleTop, 0.5, 0, palette.text);
  DrawTitle(canvas, figure.title, a.title, a.fontPx, palette);
}

// One drawing onto the surface of `format`; the bytes, or the first failure.
RenderedFigure RenderOnce(int width, int height, FigureFormat format, const std::string& title, double fontPx,
                          const std::function<void(Canvas&)>& draw) {
  RenderedFigure result;
  const auto onto = [&](cairo_surface_t* surface, bool svg, std::vector<SvgGroup>* groups) -> std::string {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return StatusText(cairo_surface_status(surface));
    const ContextPtr cr(cairo_create(surface), cairo_destroy);
    {
      Canvas canvas(cr.get(), svg, fontPx);
      draw(canvas);
      if (groups != nullptr) *groups = canvas.groups();
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return StatusText(cairo_status(cr.get()));
    cairo_surface_flush(surface);
    return {};
  };
  const auto finish = [&](cairo_surface_t* surface) {
    cairo_surface_finish(surface);
    if (result.error.empty() && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      result.error = StatusText(cairo_surface_status(surface));
    }
  };
  switch (format) {
    case FigureFormat::kPng: {
      const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
      result.error = onto(surface.get(), false, nullptr);
      if (!result.error.empty()) return result;
      result.bytes = RgbPng(cairo_image_surface_get_data(surface.get()), width, height,
                            cairo_image_surface_get_stride(surface.get()), result.error);
      return result;
    }
    case FigureFormat::kPdf: {
      const SurfacePtr surface(cairo_pdf_surface_create_for_stream(AppendToString, &result.bytes, width, height),
                               cairo_surface_destroy);
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "zorvane");
      result.error = onto(surface.get(), false, nullptr);
      finish(surface.get());
      return result;
    }
    case FigureFormat::kSvg: {
      std::string cairoSvg;
      std::vector<SvgGroup> groups;
      {
        const SurfacePtr surface(cairo_svg_surface_create_for_stream(AppendToString, &cairoSvg, width, height),
                                 cairo_surface_destroy);
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
        result.error = onto(surface.get(), true, &groups);
        finish(surface.get());
      }
      if (!result.error.empty()) return result;
      GroupedSvg grouped = WithGroups(cairoSvg, groups);
      result.bytes = std::move(grouped.svg);
      result.error = std::move(grouped.error);
      return result;
    }
  }
  return result;
}

}  // namespace

void PrepareFonts() { pango_cairo_font_map_get_default(); }

RenderedFigure RenderBode(const BodeFigure& figure, int width, int height, FigureFormat format) {
  const BodeAxes axes = BodeAxesFor(figure, width, height);
  if (format != FigureFormat::kPng) {
    return RenderOnce(width, height, format, figure.title, axes.geometry.fontPx, [&](Canvas& canvas) {
      DrawGeometry(canvas, figure, axes);
      DrawTexts(canvas, figure, axes);
    });
  }
  // A PNG's lines are drawn in bands of rows on several threads.
  RenderedFigure result;
  const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
  result.error = DrawPicture(surface.get(), figure, axes);
  if (!result.error.empty()) return result;
  result.bytes = RgbPng(cairo_image_surface_get_data(surface.get()), width, height,
                        cairo_image_surface_get_stride(surface.get()), result.error);
  return result;
}

RenderedFigure RenderHistogram(const HistogramFigure& figure, int width, int height, FigureFormat format) {
  const HistogramAxes axes = HistogramAxesFor(figure, width, height);
  return RenderOnce(width, height, format, figure.title, axes.fontPx,
                    [&](Canvas& canvas) { DrawHistogram(canvas, figure, axes); });
}

}  // namespace figures
