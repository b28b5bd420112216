#include "app/night_vision.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QSettings>
#include <cstdint>

namespace orbisto {

namespace {

enum Element {
  kButtonShadow,
  k3DLight,
  kHighlightedText,
  kButtonFace,
  kActiveCaption,
  kActiveBorder,
  kWorkspace,
  kMenu,
  kMenuText,
  kButtonHighlight,
  kCaptionText,
  kWindowText,
  kWindow
};

const SchemeColour kScheme[kSchemeElements] = {
    {{150, 0, 0}, {128, 128, 128}},      // button shadow
    {{200, 0, 0}, {224, 224, 224}},      // 3-D light
    {{150, 150, 150}, {255, 255, 255}},  // highlighted text
    {{100, 0, 0}, {192, 192, 192}},      // button face
    {{80, 0, 0}, {0, 0, 128}},           // active caption
    {{100, 0, 0}, {192, 192, 192}},      // active border
    {{0, 0, 0}, {128, 128, 128}},        // application workspace
    {{0, 0, 0}, {192, 192, 192}},        // menu
    {{150, 150, 150}, {0, 0, 0}},        // menu text
    {{150, 150, 150}, {255, 255, 255}},  // button highlight
    {{150, 150, 150}, {255, 255, 255}},  // caption text
    {{150, 150, 150}, {0, 0, 0}},        // window text
    {{0, 0, 0}, {255, 255, 255}},        // window
};

// Where each element lives in a Qt palette: the first role is the one read
// back, the others follow it. The workspace is the MDI area's background,
// which the palette's Dark role also gives when the area has no brush of its own.
struct RoleSet {
  QPalette::ColorRole roles[3];
  int count;
};
const RoleSet kRoles[kSchemeElements] = {
    {{QPalette::Shadow, QPalette::Dark}, 2},
    {{QPalette::Midlight}, 1},
    {{QPalette::HighlightedText}, 1},
    {{QPalette::Button}, 1},
    {{QPalette::Highlight}, 1},
    {{QPalette::Mid}, 1},
    {{QPalette::AlternateBase}, 1},
    {{QPalette::Window, QPalette::ToolTipBase}, 2},
    {{QPalette::WindowText, QPalette::ButtonText, QPalette::ToolTipText}, 3},
    {{QPalette::Light}, 1},
    {{QPalette::BrightText}, 1},
    {{QPalette::Text, QPalette::PlaceholderText}, 2},
    {{QPalette::Base}, 1},
};

const char kKeepChartColoursKey[] = "nightVision/keepChartColours";
// The surfaces a disabled control is drawn on. Other disabled roles keep the
// style's own (dimmed text, the greyed field of a disabled edit).
bool IsDisabledSurface(QPalette::ColorRole role) {
  return role == QPalette::Button || role == QPalette::Window;
}

}  // namespace

const SchemeColour* SchemeColours() { return kScheme; }

void TurnChartRed(QImage& chart) {
  if (chart.format() != QImage::Format_RGB32 && chart.format() != QImage::Format_ARGB32)
    chart = chart.convertToFormat(QImage::Format_RGB32);
  const int width = chart.width();
  for (int y = 0; y < chart.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(chart.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = line[x];
      // Perceived brightness, ITU-R BT.601 weights in 256ths (77 + 150 + 29),
      // rounded; it becomes the red channel alone.
      const std::uint32_t level =
          (77 * ((p >> 16) & 0xFF) + 150 * ((p >> 8) & 0xFF) + 29 * (p & 0xFF) + 128) >> 8;
      line[x] = 0xFF000000u | (level << 16);
    }
  }
}

void ReadScheme(const QPalette& palette, QColor out[kSchemeElements]) {
  for (int i = 0; i < kSchemeElements; ++i)
    out[i] = palette.color(QPalette::Active, kRoles[i].roles[0]);
}

QPalette WithScheme(QPalette palette, const QColor colours[kSchemeElements]) {
  for (int i = 0; i < kSchemeElements; ++i) {
    for (int r = 0; r < kRoles[i].count; ++r) {
      palette.setColor(QPalette::Active, kRoles[i].roles[r], colours[i]);
      palette.setColor(QPalette::Inactive, kRoles[i].roles[r], colours[i]);
      // A disabled button or page keeps the scheme's face (it would otherwise
      // stay light in night vision).
      if (IsDisabledSurface(kRoles[i].roles[r]))
        palette.setColor(QPalette::Disabled, kRoles[i].roles[r], colours[i]);
    }
  }
  return palette;
}

NightVision::NightVision(QMdiArea* workspace, const std::function<bool()>& askRecover)
    : workspace_(workspace) {
  keepChartColours_ = QSettings().value(kKeepChartColoursKey, false).toBool();
  QColor current[kSchemeElements];
  ReadScheme(QApplication::palette(), current);
  bool allNight = true;
  for (int i = 0; i < kSchemeElements; ++i) allNight = allNight && current[i] == kScheme[i].night;
  if (allNight && askRecover && askRecover()) {
    for (int i = 0; i < kSchemeElements; ++i) original_[i] = kScheme[i].standard;
    Apply(original_);
  } else {
    for (int i = 0; i < kSchemeElements; ++i) original_[i] = current[i];
  }
}

void NightVision::Apply(const QColor colours[kSchemeElements]) {
  QApplication::setPalette(WithScheme(QApplication::palette(), colours));
  if (workspace_ != nullptr) workspace_->setBackground(colours[kWorkspace]);
}

void NightVision::Set(bool on) {
  on_ = on;
  if (on) {
    QColor night[kSchemeElements];
    for (int i = 0; i < kSchemeElements; ++i) night[i] = kScheme[i].night;
    Apply(night);
  } else {
    Apply(original_);
  }
}

void NightVision::SetKeepChartColours(bool keep) {
  keepChartColours_ = keep;
  QSettings().setValue(kKeepChartColoursKey, keep);
}

void NightVision::Restore() {
  on_ = false;
  Apply(original_);
}

}  // namespace orbisto
