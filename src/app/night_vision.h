// Night vision: dim red colours for the whole program, so that the eyes stay
// used to the dark at the telescope. The scheme lives in the application's
// palette; the desktop's own colours are never touched.
#pragma once

#include <QColor>
#include <QPalette>
#include <functional>

class QApplication;
class QImage;
class QMdiArea;

namespace orbisto {

// One of the thirteen colour elements of the scheme, with its night colour and
// the standard colour that repairs a scheme left over in the palette.
struct SchemeColour {
  QColor night, standard;
};
inline constexpr int kSchemeElements = 13;
// In order: button shadow, 3-D light, highlighted text, button face, active
// caption, active border, application workspace, menu, menu text, button
// highlight, caption text, window text, window.
const SchemeColour* SchemeColours();

// The thirteen colours of a palette, and a palette with the thirteen set.
void ReadScheme(const QPalette& palette, QColor out[kSchemeElements]);
QPalette WithScheme(QPalette palette, const QColor colours[kSchemeElements]);

// The chart in night vision: each pixel's brightness, in red alone.
void TurnChartRed(QImage& chart);

class NightVision {
 public:
  // Saves the application's current colours as the originals. When they are
  // the night colours already, `askRecover` decides: true takes the standard
  // colours as the originals (and sets them).
  explicit NightVision(QMdiArea* workspace, const std::function<bool()>& askRecover);

  bool On() const { return on_; }
  void Set(bool on);
  // Night vision turns the chart red too, unless the user's setting keeps
  // the chart's own colours (kept in the application's settings, beside the
  // configuration file).
  bool ChartIsRed() const { return on_ && !keepChartColours_; }
  bool KeepChartColours() const { return keepChartColours_; }
  void SetKeepChartColours(bool keep);
  // Puts the original colours back (at exit).
  void Restore();

 private:
  void Apply(const QColor colours[kSchemeElements]);

  QMdiArea* workspace_;
  bool on_ = false;
  bool keepChartColours_ = false;
  QColor original_[kSchemeElements];
};

}  // namespace orbisto
