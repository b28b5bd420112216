#include "render/star_pictures.h"

#include <algorithm>
#include <cmath>

namespace orbisto {

namespace {

struct Rgb {
  double r, g, b;
};

// The colour the glow takes away from its white centre, by tint. O stars are
// a little bluer than B stars; F stars lean green, G yellow, K orange-pink and
// M red, as the eye sees them through a telescope.
constexpr Rgb kTintColour[StarPictures::kTintCount] = {
    {255, 255, 255},  // white: A and any other letter
    {140, 160, 255},  // O
    {175, 195, 255},  // B
    {190, 255, 190},  // F
    {255, 250, 160},  // G
    {255, 190, 160},  // K
    {255, 140, 130},  // M
};

// The shape of a model: a saturated white core, a halo falling off
// exponentially and faded to nothing at `reach` pixels from the centre, and
// four faint diffraction spikes. The core is wide because the pictures are
// mostly drawn much smaller than they are, by dropping rows and columns: a core
// of a few pixels would be missed by the sampling.
struct GlowModel {
  double coreRadius;  // radius of the white core
  double haloLevel;   // halo brightness at the centre, 0..1
  double haloScale;   // e-folding distance of the halo
  double reach;       // no light beyond this distance
  double spikeLevel;  // brightness of the spikes next to the core
};

constexpr GlowModel kGlowModels[StarPictures::kModels] = {
    {8.0, 1.0, 12.0, 35.0, 0.25},    // compact
    {10.0, 0.95, 18.0, 45.0, 0.20},  // wide and soft
};

// The eye's response: faint light shows more than its share.
constexpr double kToneExponent = 0.6;

QImage MakeGlow(const GlowModel& m, const Rgb& tint) {
  const int n = StarPictures::kSize;
  QImage img(n, n, QImage::Format_RGB32);
  const double c = (n - 1) / 2.0;
  for (int y = 0; y < n; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < n; ++x) {
      const double dx = x - c, dy = y - c;
      const double r = std::sqrt(dx * dx + dy * dy);
      double level = 0, whiteness = 0;
      if (r < m.reach) {
        const double fade = 1.0 - (r / m.reach) * (r / m.reach);  // reaches 0 at the edge
        const double q = r / m.coreRadius;
        const double core = 1.2 * std::exp(-q * q * q * q);  // flat top, soft edge
        const double halo = m.haloLevel * std::exp(-r / m.haloScale) * fade;
        // Thin spikes along the axes, fading with distance.
        const double across = std::min(std::fabs(dx), std::fabs(dy));
        const double spike = m.spikeLevel * fade * std::exp(-across * across / 0.8);
        level = std::pow(std::min(1.0, core + halo + spike), kToneExponent);
        whiteness = std::min(1.0, core);
      }
      auto channel = [&](double t) {
        const double v = level * (whiteness * 255.0 + (1.0 - whiteness) * t);
        return static_cast<int>(std::clamp(v, 0.0, 255.0));
      };
      line[x] = qRgb(channel(tint.r), channel(tint.g), channel(tint.b));
    }
  }
  return img;
}

}  // namespace

StarPictures::StarPictures() {
  for (int model = 0; model < kModels; ++model)
    for (int t = 0; t < kTintCount; ++t)
      pictures_[model][t] = MakeGlow(kGlowModels[model], kTintColour[t]);
}

const QImage& StarPictures::Picture(int model, Tint tint) const {
  return pictures_[model == 2 ? 1 : 0][tint];
}

StarPictures::Tint StarPictures::TintOf(char letter) {
  switch (letter) {
    case 'O':
    case 'o':
      return kO;
    case 'B':
    case 'b':
      return kB;
    case 'F':
    case 'f':
      return kF;
    case 'G':
    case 'g':
      return kG;
    case 'K':
    case 'k':
      return kK;
    case 'M':
    case 'm':
      return kM;
    default:
      return kWhite;
  }
}

const StarPictures& StarPictures::Shared() {
  static const StarPictures pictures;
  return pictures;
}

}  // namespace orbisto
