#include "render/print_pass.h"

#include <QFontMetrics>
#include <QPainter>

#include "catalogs/display_options.h"
#include "core/string_table.h"
#include "render/chart_pass.h"
#include "render/chart_style.h"
#include "render/font_mapping.h"
#include "render/page_layout.h"
#include "render/solar_system_pass.h"

namespace orbisto {

namespace {
constexpr int kCaption = 1030;  // "Orbisto version 1.0"
}  // namespace

void DrawPageCaptionAndFrame(QPainter& p, const PageLayout& page, const DisplayOptions& o) {
  LogFont ruleFont = o.ruleFont;
  ruleFont.height = static_cast<std::int32_t>(ruleFont.height * page.k);
  p.setFont(LogFontToQFont(ruleFont));
  p.setPen(Qt::black);
  p.setBackgroundMode(Qt::TransparentMode);
  // The height is negative (a character height): the caption starts left of
  // the middle by five of them.
  DrawTextAt(p, page.W / 2 + 5.0 * ruleFont.height, page.Hc + 10.0 * page.k,
             QString::fromStdString(Str(kCaption)));
  // One window pixel wide, as the chart's lines are on the page.
  p.setPen(QPen(Qt::black, page.k));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(QPointF(page.x0, page.y0), QPointF(page.W, page.Hc)));
}

void PrintChartPage(QPainter& p, QSizeF size, SkyState& sky, ViewGeometry& view,
                    CatalogueSet* catalogues, const DisplayOptions& options,
                    const DrawingPassInputs& inputs, double printStarFactor) {
  const PageLayout page = PageLayout::For(size.width(), size.height(), view.ViewWidth());
  // White paper: no sky colour, and the horizon is a line, not a picture.
  DisplayOptions paper = options;
  paper.naturalSkyColors = false;
  paper.showLandscape = false;
  const PassPreparation prepared = PrepareChartLayers(sky, paper, view, catalogues, inputs);
  p.save();
  p.setClipRect(QRectF(QPointF(page.x0, page.y0), QPointF(page.W, page.Hc)));
  p.translate(page.x0, page.y0);
  p.scale(page.k, page.k);
  ChartTarget target;
  target.print = true;
  target.area =
      QRect(0, 0, static_cast<int>(view.ViewWidth()), static_cast<int>(view.ViewHeight()));
  target.starFactor = printStarFactor;
  DrawChart(sky, view, catalogues, paper, inputs, prepared, p, target);
  p.restore();
  DrawPageCaptionAndFrame(p, page, options);
}

void PrintSolarSystemPage(QPainter& p, QSizeF size, const SolarSystemInputs& in,
                          const SolarSystemView& view, double printStarFactor) {
  const PageLayout page = PageLayout::For(size.width(), size.height(), view.Width());
  p.save();
  PrintSolarSystem(in, view, p, page, printStarFactor);
  DrawPageCaptionAndFrame(p, page, in.options);
  p.restore();
}

}  // namespace orbisto
