/*
 * Turns a typed equatorial position into degrees, and uses such a position to report azimuth and
 * altitude or to turn the view; it also formats the times of the sky state. The dialog's accept
 * checks its six fields and leaves right ascension and declination in degrees for the caller to
 * pass on. Positions travel in degrees between these functions and become radians at the call of
 * EquatorialToHorizontal. HorizontalCoordinatesText takes the sky state's time as it stands, while
 * LookInDirection refreshes it first.
 */
#include "interaction/calculation_commands.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"
#include "objects/formatting.h"
#include "objects/rise_set.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

using units::kDegToRad;
using units::kPi;

// String-table numbers.
constexpr int kStarPosition = 1031, kUniversalTime = 1033, kSiderealTime = 1034, kJulianDay = 1035;
constexpr int kInfoCaption = 1027;
constexpr int kCaption = 5900, kGroup = 5901, kFieldLabels = 5902;  // 5902..5909
constexpr int kOk = 5910, kCancel = 5911, kNotANumber = 5912;

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

// 6 h 30 min is 6.5 hours, times 15 gives 97.5 degrees.
double RightAscensionDegrees(int hours, int minutes, double seconds) {
  return (hours + minutes / 60.0 + seconds / 3600.0) * 15.0;
}

double DeclinationDegrees(const QString& degreesText, int arcminutes, double arcseconds) {
  // The sign is taken off here and put back on the whole sum: "-5" with 30 arcminutes is -(5 +
  // 0.5) = -5.5, whereas adding to -5 would give -4.5. Text that is no whole number counts as 0,
  // so accept checks it beforehand.
  const double degrees = std::fabs(QLocale::c().toInt(degreesText.trimmed()));
  const double magnitude = degrees + arcminutes / 60.0 + arcseconds / 3600.0;
  return degreesText.trimmed().startsWith(QLatin1Char('-')) ? -magnitude : magnitude;
}

std::string HorizontalCoordinatesText(const SkyState& s, double raDegrees, double decDegrees) {
  double azimuth = 0, altitude = 0;
  EquatorialToHorizontal(s, s.localSiderealTime, raDegrees * kDegToRad, decDegrees * kDegToRad,
                         azimuth, altitude);
  // The temporary strings behind c_str() live until the end of this return expression, long enough
  // for the formatting.
  return StrFormat(kStarPosition, FormatAngle(azimuth / kDegToRad, false, false).c_str(),
                   FormatAngle(altitude / kDegToRad, false, false).c_str());
}

std::string SiderealTimeText(const SkyState& s) {
  // The day fraction of UT reduced into [0, 1): -0.25 is 18:00 the day before.
  double turn = std::fmod(2.0 * kPi * s.dayFraction, 2.0 * kPi);
  // fmod keeps the sign of its first argument: a day fraction of -0.25 leaves -pi/2, which becomes
  // 3 pi/2, a fraction of 0.75, and is passed on as 270 degrees.
  if (turn < 0) turn += 2.0 * kPi;
  const double fraction = turn / (2.0 * kPi);
  return StrFormat(kUniversalTime, FormatTimeOfDay(360.0 * fraction, false).c_str()) +
         StrFormat(kSiderealTime,
                   FormatAngle(s.localSiderealTime / kDegToRad, true, false).c_str()) +
         StrFormat(kJulianDay, s.julianDay);
}

bool LookInDirection(SkyState& s, ViewGeometry& view, double raDegrees, double decDegrees) {
  // Must come before the conversion, which reads localSiderealTime from the state.
  RefreshTimeState(s);
  double azimuth = 0, altitude = 0;
  EquatorialToHorizontal(s, s.localSiderealTime, raDegrees * kDegToRad, decDegrees * kDegToRad,
                         azimuth, altitude);
  // A position exactly on the horizon is refused too. The view is untouched then, but the time
  // state has already been refreshed.
  if (altitude <= 0) return false;
  view.CentreOnPoint(azimuth, altitude);
  return true;
}

EnterCoordinatesDialog::EnterCoordinatesDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(kCaption));
  // accept calls this without testing it, so a replacement has to be callable.
  refuse = [this](const QString& text) { QMessageBox::warning(this, Q(kInfoCaption), text); };
  auto* group = new QGroupBox(Q(kGroup), this);
  auto* grid = new QGridLayout(group);
  // Labels: "RA : ", h, m, s, "Dec :", degrees, arcminutes, arcseconds.
  grid->addWidget(new QLabel(Q(kFieldLabels), this), 0, 0);
  grid->addWidget(new QLabel(Q(kFieldLabels + 4), this), 1, 0);
  for (int i = 0; i < 6; ++i) {
    fields_[i] = new QLineEdit(QStringLiteral("0"), this);
    fields_[i]->setMaximumWidth(70);
    // Fields take columns 1, 3 and 5 with their unit to the right. Field 4 lands in row 1, column
    // 3, and its label is 5902 + 5 + 1 = 5908, the arcminutes.
    const int row = i / 3, column = 1 + 2 * (i % 3);
    grid->addWidget(fields_[i], row, column);
    const int unit = row == 0 ? kFieldLabels + 1 + i : kFieldLabels + 5 + (i - 3);
    grid->addWidget(new QLabel(Q(unit), this), row, column + 1);
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(kOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Q(kCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &EnterCoordinatesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &EnterCoordinatesDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

void EnterCoordinatesDialog::accept() {
  const QLocale c = QLocale::c();
  int whole[4] = {};    // hours, minutes, degrees, arcminutes
  double real[2] = {};  // seconds, arcseconds
  // Positions in fields_ of the whole and the fractional numbers; index 3 is the degrees field.
  const int wholeFields[4] = {0, 1, 3, 4}, realFields[2] = {2, 5};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    // A fraction such as "12.5" is refused here; just the seconds and arcseconds may have one.
    whole[i] = c.toInt(fields_[wholeFields[i]]->text().trimmed(), &ok);
    if (!ok) {
      fields_[wholeFields[i]]->setFocus();
      refuse(Q(kNotANumber));
      return;
    }
  }
  for (int i = 0; i < 2; ++i) {
    bool ok = false;
    real[i] = c.toDouble(fields_[realFields[i]]->text().trimmed(), &ok);
    if (!ok || !std::isfinite(real[i])) {
      fields_[realFields[i]]->setFocus();
      refuse(Q(kNotANumber));
      return;
    }
  }
  // Reached once all six fields have passed, so a refusal leaves the earlier position in place.
  ra_ = RightAscensionDegrees(whole[0], whole[1], real[0]);
  // The degrees go in as text because whole[2] has lost the sign of "-0"; that number served just
  // to check the field.
  dec_ = DeclinationDegrees(fields_[3]->text(), whole[3], real[1]);
  QDialog::accept();
}

}  // namespace orbisto
