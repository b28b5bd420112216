#include "catalogs/deep_sky_pictures.h"

#include <gtest/gtest.h>

#include <numbers>

#include "catalogs/catalogue_set.h"
#include "catalogs/zone_catalogues.h"
#include "catalogue_fixtures.h"

namespace orbisto {
namespace {

using testing::Append;
using testing::Bytes;

// Pictures follow the objects by designation, wherever the data folder puts
// them; the globular clusters share the picture of M3.
TEST(DeepSkyPictures, FoundByDesignation) {
  struct Object {
    const char* name;
    const char* otherName;
    const char* type;
  } objects[] = {
      {"NGC 7000", "", "Neb"},     {"NGC 224", "M 31", " Gx"},  {"NGC 221", "M 32", " Gx"},
      {"NGC 5272", "M 3", " Gb"},  {"NGC 6205", "M 13", " Gb"}, {"NGC 5195", "", " Gx"},
      {"M 8", "", "Neb"},          {"NGC 1976", "M 42", "Neb"}, {"NGC 224 B", "M 31", " Gx"},
      {"NGC 5194", "M 51", " Gx"}, {"IC 434", "", "Neb"},       {"m101", "", " Gx"},
  };
  Bytes file;
  for (const Object& o : objects) {
    testing::DeepSky d;
    d.name = o.name;
    d.otherName = o.otherName;
    d.type = o.type;
    Append(file, DeepSkyBytes(d));
  }
  CatalogueSet c;
  ASSERT_TRUE(DecodeDeepSkyZone(c, file, 1));
  ResolveDeepSkyPictures(c);

  struct Case {
    int index;
    bool picture7Loaded;
    bool found;
    int picture, nominalSize;
    double factor, angle;
  } cases[] = {
      {0, true, false, -1, 0, 1, 0},                    // no picture of its own
      {1, true, true, 1, 300, 1 / 1.7, -0.1},           // M31
      {2, true, true, -1, 0, 1, 0},                     // M32: hidden under M31
      {3, true, true, 3, 300, 1, 0},                    // M3: a globular cluster
      {4, true, true, 3, 300, 1, 0},                    // M13 too
      {5, true, true, -1, 0, 1, 0},                     // M51's companion under M51...
      {5, false, false, -1, 0, 1, 0},                   // ...only while that picture is there
      {6, true, true, 10, 400, 0.8, -1.5},              // M8
      {7, true, true, 0, 200, 0.6, -1.5},               // M42
      {8, true, false, -1, 0, 1, 0},                    // a second "M 31": the first one has it
      {9, false, true, 7, 300, 1.9, std::numbers::pi},  // M51
      {10, true, false, -1, 0, 1, 0},
      {11, true, true, 12, 300, 1.3, 3.0},  // spelling of the designation aside
      {12, true, false, -1, 0, 1, 0},       // past the loaded objects
  };
  for (const Case& k : cases) {
    double halfSize = 10, angle = 0.25;
    const DeepSkyPicture p = DeepSkyPictureFor(c, k.index, k.picture7Loaded, halfSize, angle);
    EXPECT_EQ(p.found, k.found) << k.index;
    EXPECT_EQ(p.picture, k.picture) << k.index;
    EXPECT_EQ(p.nominalSize, k.nominalSize) << k.index;
    EXPECT_DOUBLE_EQ(halfSize, 10 * k.factor) << k.index;
    EXPECT_DOUBLE_EQ(angle, 0.25 + k.angle) << k.index;
  }
}

}  // namespace
}  // namespace orbisto
