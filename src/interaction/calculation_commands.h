// The small calculation commands: the horizontal coordinates of a position
// typed in, the sidereal time, turning the view towards a typed position, and
// the catalogue information; with the dialog that takes the position.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

namespace orbisto {

struct SkyState;
class ViewGeometry;

// Right ascension in degrees from hours, minutes and seconds of time.
double RightAscensionDegrees(int hours, int minutes, double seconds);
// Declination in degrees. The sign is read from the text of the degrees field,
// so that "-0" with 30 arcminutes is -0.5 degrees.
double DeclinationDegrees(const QString& degreesText, int arcminutes, double arcseconds);

// "Star position :" with the azimuth and altitude of a position of date (RA
// and declination in degrees) for the sky state as it stands.
std::string HorizontalCoordinatesText(const SkyState& s, double raDegrees, double decDegrees);

// Universal Time, local sidereal time and Julian day of the sky state (which
// the caller has just recomputed).
std::string SiderealTimeText(const SkyState& s);

// Refreshes the time of the sky state from its calendar fields, then turns the
// view towards the position when it stands above the horizon; false (nothing
// turned) when it does not.
bool LookInDirection(SkyState& s, ViewGeometry& view, double raDegrees, double decDegrees);

// The "Enter coordinates" dialog: every field starts at 0.
class EnterCoordinatesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit EnterCoordinatesDialog(QWidget* parent = nullptr);

  double RaDegrees() const { return ra_; }
  double DecDegrees() const { return dec_; }

  // How a malformed number is refused (a message box unless replaced).
  std::function<void(const QString& text)> refuse;

  // hours, minutes, seconds, degrees, arcminutes, arcseconds
  QLineEdit* field(int i) const { return fields_[i]; }

  void accept() override;

 private:
  QLineEdit* fields_[6] = {};
  double ra_ = 0, dec_ = 0;
};

}  // namespace orbisto
