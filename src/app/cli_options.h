// Options shared by the headless commands: the observation and the data folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/small_bodies.h"

class QGuiApplication;

namespace orbisto {

struct SkyState;

struct ObservationOptions {
  bool haveTime = false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  double utcOffsetHours = 0;
  bool haveUtcOffset = false;
  double latitudeDeg = 44.8333333;
  double longitudeEastDeg = -0.5666667;
  double elevation = 0;
  double pressure = 1013.0;
  double temperature = 10.0;
  bool refraction = true;
  std::string dataDir;
  std::string place;  // --place: a name of the places list; after resolving, its own spelling
  bool havePosition = false, haveElevation = false;
};

// Reads the option at args[i] (and its value) when it is an observation option;
// returns 1 when consumed, 0 when not an observation option, -1 with *error set
// on a bad value.
int ParseObservationOption(const std::vector<std::string>& args, size_t& i, ObservationOptions& o,
                           std::string* error);

// Sets the latitude, the longitude and (unless given) the elevation of the
// place named by --place; false with *error set when the name is unknown or
// ambiguous (with the nearest names) or comes with --lat or --lon. Call it
// once every option has been read (the data folder may come after).
bool ResolveNamedPlace(ObservationOptions& o, std::string* error);

// Copies the observation into the state (the clock of now when no --at was
// given) and refreshes the observer's terms.
void ApplyObservation(const ObservationOptions& o, SkyState& s);

// The observation with the planetary theory and the element lists of the
// data folder, computed; false, with the reason on standard error, when the
// theory cannot be loaded. `loaded`, when given, tells which lists were read.
bool ComputeObservedSky(const ObservationOptions& o, SkyState& s,
                        SmallBodiesShown* loaded = nullptr);

// The same up to the computation: the state holds the observation, the
// theory and the element lists (which *loaded tells), ready for
// ComputeSkyState. Copies of it computed for other instants give what a run
// for each instant would.
bool LoadObservedSky(const ObservationOptions& o, SkyState& s, SmallBodiesShown* loaded);

// Text and pictures need the font database, which needs a GUI application;
// no window is shown, so the off-screen platform will do when none is chosen.
// Null when an application exists already.
std::unique_ptr<QGuiApplication> StartHeadlessGui();

// The help lines of the observation options.
const char* ObservationOptionsHelp();

// Parses a real, a whole number from 1 to max, or an ISO time; false on any
// junk, on values that do not fit (no wrapping) and on impossible dates.
bool ParseReal(const std::string& text, double* out);
bool ParsePositiveInt(const std::string& text, int max, int* out);
bool ParseIsoLocalTime(const std::string& text, ObservationOptions& o);

// The number of days of a month of the civil calendar (Julian before 1583,
// Gregorian from then on).
int DaysInMonth(int year, int month);

// The text with its control characters (line ends among them) shown as '?',
// so that an error message quoting the user's input stays on one line.
std::string OneLine(std::string text);

// A command that could not do its work (an output file or the standard output
// could not be written): the message on one line of standard error, exit
// status 1. Refused input is status 2, each command's own Fail.
int CommandFailed(const std::string& message);

// The data folder named on the command line (empty: none), when it is not a
// folder: the error's text; empty when all is well.
std::string MissingDataFolder(const std::string& dataDir);

}  // namespace orbisto
