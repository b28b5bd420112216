#include "render/print_pass.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/display_options.h"
#include "core/string_table.h"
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
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(QPointF(page.x0, page.y0), QPointF(page.W, page.Hc)));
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
