// The glowing-star pictures of the "realistic" star option: fourteen 100 x 100
// pictures of a white-centred glow on black, seven tints for each of two
// models. Model 1 is a compact glow (light out to about 35 pixels from the
// centre), model 2 a wider, softer one (about 45 pixels). They are drawn here
// once, procedurally, and never change afterwards.
#pragma once

#include <QImage>
#include <array>

namespace orbisto {

class StarPictures {
 public:
  static constexpr int kSize = 100;
  static constexpr int kModels = 2;
  // Tints by spectral class: white (A and anything else), O, B, F, G, K, M.
  enum Tint { kWhite = 0, kO, kB, kF, kG, kK, kM, kTintCount };

  StarPictures();

  // model 1 or 2 (anything else is model 1).
  const QImage& Picture(int model, Tint tint) const;

  // The tint of a spectral class by its first letter, either case.
  static Tint TintOf(char spectralLetter);

  // The pictures of the process, made on first use.
  static const StarPictures& Shared();

 private:
  std::array<std::array<QImage, kTintCount>, kModels> pictures_;
};

}  // namespace orbisto
