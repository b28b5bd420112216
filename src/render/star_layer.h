// The stars of the chart: the bright-star catalogue and the faint catalogues
// (Sky2000, Tycho-2 parts 1 and 2), each star a disc, a single grey pixel or a
// glowing picture by its brightness, and the bright stars' labels. DrawStars
// (the star layer of the pass, chart_pass.h) draws the faint-star zones that
// LoadFaintStarZones loaded around the window in the pass's preparation.
#pragma once

#include <QColor>
#include <QString>

namespace orbisto {

struct StarRecord;

enum class StarCatalogue { kBright, kSky2000, kTycho2, kTycho2Faint };

// How one star of a catalogue is drawn at a star scale.
struct StarMark {
  enum Kind { kNothing, kPicture, kDisc, kPixel };
  Kind kind = kNothing;
  double size = 0;         // diameter in pixels before rounding
  int intensity = 0;       // grey level of a one-pixel star
  double radius = 0;       // disc radius (the rounded size / 2)
  double pictureSize = 0;  // side of a picture's square
  int picturePixels = 0;   // the side truncated: width and height drawn
};

// hr1949: the bright star HR 1949, which is never drawn as a disc: it sits
// next to the brighter HR 1948 and would cover it.
StarMark MarkForStar(StarCatalogue catalogue, double magnitude, double starScale, bool realistic,
                     bool hr1949 = false);

// The fill of a star disc of a spectral class (first letter, either case):
// blue-white O and B, white A, greenish F, yellow G, orange-pink K, red M.
QColor SpectralDiscColour(char letter);

// The label of a bright star in a name style (1 proper name, 2 Bayer letter,
// 3 Flamsteed number); empty when the star has none. A Bayer label is one Greek
// letter and is written in the Greek-letter font (greek set true).
QString StarLabel(const StarRecord& star, int style, bool* greek = nullptr);

// The lower-case Greek letter of a Bayer letter index (0 alpha .. 23 omega).
QChar GreekLetter(int index);

}  // namespace orbisto
