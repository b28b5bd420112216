// The configuration dialog (seven tabs over the display options), its
// "Bitmap stars..." chooser, and the "Zoom setup..." dialog.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "catalogs/display_options.h"

class QCheckBox;
class QPushButton;
class QSlider;
class QTabWidget;

namespace orbisto {

struct SkyState;
struct ViewGeometry;

// What the configuration dialog edits: the display options, refraction (kept
// in the observation) and the projection in use.
struct ConfigurationValues {
  DisplayOptions options;
  bool refractionOn = true;
  int projection = 3;
};

ConfigurationValues ReadConfigurationValues(const SkyState& s, const DisplayOptions& o,
                                            const ViewGeometry& view);

// Stores the values. A new projection takes its home pointing; the faint-star
// selection is forgotten so that the next drawing loads its zones anew; the
// observer's terms follow the refraction switch. The caller recomputes the sky
// and redraws.
void ApplyConfiguration(const ConfigurationValues& v, SkyState& s, DisplayOptions& o,
                        ViewGeometry& view);

// "Open..." of a configuration file: reads it into the options and the
// observation and recomputes the observer's terms; false when it could not be
// read (what the reader left stays). The caller recomputes the sky.
bool OpenConfigurationFile(SkyState& s, DisplayOptions& o, const std::string& path);
// "Save...": writes every setting, the projection in use included.
bool SaveConfigurationFile(const SkyState& s, DisplayOptions& o, const ViewGeometry& view,
                           const std::string& path);

class ConfigurationDialog : public QDialog {
  Q_OBJECT

 public:
  // Control numbers of the pages (those tests and the layout refer to).
  enum Control {
    kShowConstellationNames = 1130,
    kConstellationStyle = 1131,
    kBorders = 1132,
    kFigures = 1133,
    kShowStarNames = 1134,
    kStarStyle = 1135,
    kStarColors = 1136,
    kRealistic = 1137,
    kChooseBitmap = 1182,
    kUseSky2000 = 1138,
    kUseTycho2 = 1139,
    kSizeText = 1140,
    kSizeSpin = 1141,
    kStarLimit = 1143,
    kShowDeepSky = 1144,
    kDeepSkyNames = 1145,
    kDeepSkyPictures = 1146,
    kDeepSkyLimit = 1148,
    kShowMilkyWay = 1149,
    kMilkyWay1 = 1150,
    kMilkyWay2 = 1151,
    kLuminosity = 1153,
    kPlanetNames = 1154,
    kComets = 1155,
    kCometLimit = 1177,
    kAsteroids = 1156,
    kAsteroidLimit = 1180,
    kShowCoordinates = 1157,
    kGridRaDec = 1158,
    kGridAzAlt = 1159,
    kEquator = 1160,
    kEcliptic = 1161,
    kSetiPath = 1165,
    kSetiBrowse = 1166,
    kShowWorkUnit = 1167,
    kStatusLine = 1041,
    kNaturalSky = 1098,
    kRefraction = 1046,
    kProjection = 1163,
    kShowLandscape = 1162,
    kSelectLandscape = 1174,
    kLandscapePosition = 1183,
    kApply = 1,
    kByDefault = 1164,
    kCancel = 2,
    kHelp = 1187,
  };

  ConfigurationDialog(const ConfigurationValues& initial, QString imagesFolder,
                      QWidget* parent = nullptr);

  ConfigurationValues Result() const { return result_; }

  template <class T>
  T* control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : qobject_cast<T*>(it->second);
  }
  QTabWidget* tabs() const { return tabs_; }

  // File and model choosers; tests replace them. An empty path: nothing chosen.
  std::function<QString(const QString& current)> chooseSetiProgram;
  std::function<QString()> chooseLandscape;
  std::function<int(int current)> chooseBitmapModel;  // 0: cancelled

  void SetDefaults();  // "By default": the controls only
  void accept() override;

 private:
  void ShowValues(const ConfigurationValues& v);
  void StarCatalogueClicked();
  void MilkyWayBoxClicked();
  void MilkyWayRadioClicked(int mode);
  void UpdateSizeText();

  ConfigurationValues initial_, result_;
  int bitmapModel_ = 1;
  QString landscapeFile_, setiPath_;
  QTabWidget* tabs_ = nullptr;
  std::map<int, QWidget*> controls_;
  static int lastTab_;  // the tab shown at the last Apply, for this run
};

// "Bitmap stars...": two check boxes that behave as one choice.
class BitmapStarsDialog : public QDialog {
  Q_OBJECT

 public:
  BitmapStarsDialog(int model, QWidget* parent = nullptr);
  int Model() const;
  QCheckBox* box(int model) const { return boxes_[model - 1]; }

 private:
  QCheckBox* boxes_[2] = {};
};

// "Zoom setup...": the zoom step as a percentage from 0 to 25.
class ZoomSetupDialog : public QDialog {
  Q_OBJECT

 public:
  ZoomSetupDialog(double zoomStep, QWidget* parent = nullptr);
  // 1 + percentage / 100, except that 0 gives 1.01: the step always zooms.
  double ZoomStep() const;
  QSlider* slider() const { return slider_; }
  static constexpr int kByDefault = 1007;
  QPushButton* byDefaultButton() const { return byDefault_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSlider* slider_ = nullptr;
  QPushButton* byDefault_ = nullptr;
  int shown_ = 0;  // the percentage painted, updated when the slider is released
};

}  // namespace orbisto
