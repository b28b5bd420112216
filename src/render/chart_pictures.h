// Every picture the chart draws, loaded once at start and kept until the view
// ends: the two sky-glow strips, the 29 deep-sky photographs, the 23 Moon
// phases, the planets, the comet, the Sun's halo (drawn here, not read) and
// the landscape. The view or the application owns one of these and hands it
// to the drawing pass through DrawingPassInputs; nothing here is shared
// between views.
//
// Conventions of the pictures of the data folder, which the layers rely on:
//   Moon phases   square, north up, lit on the right while waxing, the disc's
//                 radius 0.9 of half the width; phase n is drawn at an
//                 elongation of 15 (n - 1) degrees while waxing and 15 (n + 1)
//                 while waning; 11 to 13 are full, 1 and 23 black;
//   planets       square, the globe filling the picture, except Saturn whose
//                 picture holds the rings: the globe spans 0.4 of its width
//                 and the rings run 11.2 degrees clockwise from horizontal
//                 (the chart draws Saturn itself, with the rings of the date);
//   deep sky      square, north up and east on the left, the catalogue's
//                 major axis spanning about 1 / 1.3 of the width; the data
//                 compiler lists each photograph's real field, the J2000
//                 place of its centre and its width, in
//                 images/deep_sky_fields.txt (see DeepSkyField);
//   comet         nucleus at the centre, tail towards the upper right;
//   all           black where there is nothing: they are laid by OR.
#pragma once

#include <QImage>
#include <array>
#include <string>

#include "catalogs/startup.h"
#include "render/landscape.h"
#include "render/picture_ops.h"

namespace orbisto {

// Where a deep-sky photograph lies on the sky: the J2000 place of its centre
// and the angle its width spans (radians), north up and east on the left.
struct DeepSkyField {
  bool known = false;
  double rightAscension = 0, declination = 0, width = 0;
};

class ChartPictures : public PictureLoader {
 public:
  static constexpr int kDeepSkyPictures = 29;
  static constexpr int kMoonPhases = 23;
  static constexpr int kPlanetPictures = 8;  // Mercury, Venus, Mars .. Pluto
  // The Sun's halo: its size and the pixel of the picture that is laid on
  // the Sun.
  static constexpr int kHaloWidth = 216, kHaloHeight = 192;
  static constexpr int kHaloCentreX = 102, kHaloCentreY = 91;

  explicit ChartPictures(const std::string& installPath);

  // Reads one picture of the start-up list; false when it cannot be read (its
  // place stays empty and the layers skip it).
  bool LoadPicture(const StartupPicture& picture) override;

  // Puts a picture in place of the one of that kind and number (a null
  // picture empties the place).
  void SetPicture(PictureKind kind, int number, const QImage& picture);

  const QImage& DayGlow() const { return dayGlow_; }
  const QImage& NightGlow() const { return nightGlow_; }
  // The part of the night strip that is not black: the rest adds nothing.
  const QRect& NightGlowLit() const { return nightGlowLit_; }
  const ScaledPicture& DeepSky(int n) const;  // 0..28; null when absent
  // The field of deep-sky picture n as the data folder lists it; not known
  // when the list or the picture's line is missing.
  const DeepSkyField& DeepSkyFieldOf(int n) const;
  const ScaledPicture& MoonPhase(int n) const;  // 1..23; null when absent
  // The picture of body i of the sky state (Mercury 0 .. Pluto 8, not the Sun
  // or the Moon); null when absent.
  const ScaledPicture& PlanetOfBody(int body) const;
  const ScaledPicture& Comet() const { return comet_; }
  const ScaledPicture& SunHalo() const { return halo_; }

  Landscape& landscape() { return landscape_; }
  const Landscape& landscape() const { return landscape_; }
  const std::string& installPath() const { return installPath_; }

  // Grey level of the halo at `r` pixels from its centre: 192 at the centre,
  // 97 at 12 pixels, 37 at 32, 11 at 72, nothing beyond 90.
  static int HaloLevel(double r);

 private:
  std::string installPath_;
  QImage dayGlow_, nightGlow_;
  QRect nightGlowLit_;
  std::array<ScaledPicture, kDeepSkyPictures> deepSky_;
  std::array<DeepSkyField, kDeepSkyPictures> deepSkyFields_;
  DeepSkyField unknownField_;
  std::array<ScaledPicture, kMoonPhases + 1> moon_;  // index 0 unused
  std::array<ScaledPicture, kPlanetPictures> planets_;
  ScaledPicture comet_;
  ScaledPicture halo_;
  ScaledPicture none_;
  Landscape landscape_;
};

}  // namespace orbisto
