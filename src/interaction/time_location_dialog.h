// The time-and-location dialog: date, local time, UT offset, the place of
// observation (picked from the places file, typed, or clicked on a world map),
// the pressure and the temperature; and the world map dialog.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

#include "interaction/places_file.h"

class QCalendarWidget;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace orbisto {

struct SkyState;

// The dialog's working values: the local civil date and time, the UT offset
// (hours, subtracted from local time to get UT), the place in signed degrees
// (north and west positive), the altitude, pressure and temperature.
struct Observation {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  double utOffset = 0;
  double latitude = 0, longitude = 0;
  double altitude = 0, pressure = 1013, temperature = 10;
};

Observation ReadObservation(const SkyState& s);
// Stores the values and recomputes what depends on the place and the weather
// (sines of the latitude, the observer's geocentric terms, the refraction
// factor). The sky itself is the caller's to recompute.
void StoreObservation(const Observation& o, SkyState& s);

// A magnitude in degrees as shown: whole degrees and minutes, seconds rounded
// to the nearest whole (halves up), 60 seconds carried into the minutes and 60
// minutes into the degrees.
struct DegreesShown {
  int degrees = 0, minutes = 0, seconds = 0;
};
DegreesShown SplitDegrees(double magnitude);

// The world map: a 512 x 257 plate carree picture at (14, 14), 180 degrees
// west at its left edge and 90 degrees north at its top. The place under a
// point of the dialog (latitude, longitude in degrees, north and west
// positive), or nothing outside the picture.
struct MapPlace {
  double latitude = 0, longitude = 0;
};
std::optional<MapPlace> MapPointToPlace(double x, double y);

class WorldMapDialog : public QDialog {
  Q_OBJECT

 public:
  WorldMapDialog(const QImage& map, QWidget* parent = nullptr);

  std::optional<MapPlace> Chosen() const { return chosen_; }
  QLineEdit* latitudeField() const { return latitude_; }
  QLineEdit* longitudeField() const { return longitude_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage map_;
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  std::optional<MapPlace> chosen_;
};

class TimeLocationDialog : public QDialog {
  Q_OBJECT

 public:
  TimeLocationDialog(const Observation& initial, PlacesFile places, QString worldMapPath,
                     QWidget* parent = nullptr);

  // The values the dialog closed with (after Apply).
  Observation Result() const { return result_; }
  const std::vector<PlaceRecord>& Places() const { return places_; }

  // What the dialog reaches outside itself; tests replace them.
  std::function<QDateTime()> utcClock;  // the current instant
  // A message box: the text, its caption (empty: none) and whether it is an error.
  std::function<void(const QString& text, const QString& caption, bool error)> message;
  std::function<bool(const QString& question)> ask;  // Yes/No
  std::function<void(const QUrl&)> openUrl;
  std::function<std::optional<MapPlace>()> pickOnMap;
  QString geographicNamesServer;  // scheme and host of the place-names thesaurus

  QCalendarWidget* calendar() const { return calendar_; }
  QTimeEdit* timeField() const { return time_; }
  QDoubleSpinBox* utOffsetField() const { return utOffset_; }
  QComboBox* locationBox() const { return location_; }
  QSpinBox* latitudeField(int i) const { return latitude_[i]; }    // degrees, minutes, seconds
  QSpinBox* longitudeField(int i) const { return longitude_[i]; }  // degrees, minutes, seconds
  QComboBox* latitudeSide() const { return latitudeSide_; }        // North, South
  QComboBox* longitudeSide() const { return longitudeSide_; }      // West, East
  QSpinBox* altitudeField() const { return altitude_; }
  QDoubleSpinBox* pressureField() const { return pressure_; }
  QDoubleSpinBox* temperatureField() const { return temperature_; }
  QPushButton* button(int id) const;  // by the control numbers below

  static constexpr int kNowButton = 1007, kMapButton = 1065, kAddButton = 1066,
                       kDeleteButton = 1067, kCoordinatesButton = 1068, kApplyButton = 1064,
                       kCancelButton = 2, kHelpButton = 1186;

  void accept() override;  // Apply

 private:
  void Now();
  void AddOrChange();
  void Delete();
  void ShowMap();
  void OpenCoordinatesPage();
  void PlaceChosen();

  Observation ReadFields() const;
  void ShowPlace(double latitude, double longitude);
  void ShowDateTime(const Observation& o);
  void FillPlaceList(const QString& shown);
  PlaceRecord ShownPlace() const;
  bool SaveTable(int successText);

  std::vector<PlaceRecord> places_;
  PlacesFile file_;
  QString worldMapPath_;
  Observation result_;

  QCalendarWidget* calendar_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QDoubleSpinBox* utOffset_ = nullptr;
  QComboBox* location_ = nullptr;
  QSpinBox* latitude_[3] = {};
  QSpinBox* longitude_[3] = {};
  QComboBox* latitudeSide_ = nullptr;
  QComboBox* longitudeSide_ = nullptr;
  QSpinBox* altitude_ = nullptr;
  QDoubleSpinBox* pressure_ = nullptr;
  QDoubleSpinBox* temperature_ = nullptr;
  std::vector<std::pair<int, QPushButton*>> buttons_;
};

// The server of the place-names thesaurus, a setting of the application's
// settings file ("Internet/geographicNamesServer"), written with its default
// when missing so that the user finds it.
QString GeographicNamesServer();

}  // namespace orbisto
