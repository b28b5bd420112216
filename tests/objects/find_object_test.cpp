// Finding an object: every search of the dialog by at least one object, the
// order in which the fields are tried, the Sky2000 sweeps, and the one line
// that fills the fields ("Betelgeuse", "alpha Ori", "HD 39801", "M 42" ...).
#include "objects/find_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalogs/constellations.h"
#include "catalogs/faint_stars.h"
#include "objects/name_resolver.h"
#include "real_sky.h"

namespace orbisto {
namespace {

using test::BrightStarByHr;
using test::DeepSkyByName;

// Compares names exactly, case and spaces included, and gives -1 when no comet matches. In the
// table of cases below a negative index means "do not compare", so a caller must rule out -1 first
// or the check on its comet silently disappears.
int CometIndex(const SkyState& s, const std::string& name) {
  for (size_t i = 0; i < s.comets.size(); ++i)
    if (s.comets[i].name == name) return static_cast<int>(i);
  return -1;
}

// Same contract as CometIndex. The number in parentheses is part of the stored name, so "(1)
// Ceres" matches and "Ceres" would not.
int AsteroidIndex(const SkyState& s, const std::string& name) {
  for (size_t i = 0; i < s.asteroids.size(); ++i)
    if (s.asteroids[i].name == name) return static_cast<int>(i);
  return -1;
}

// A Sky2000 star with an HD number that the bright-star catalogue lacks.
Sky2000Record Sky2000Only(const CatalogueSet& catalogues) {
  std::vector<Sky2000Record> zone;
  // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be used
  // in a function that returns a record. After a failed read the loop runs on whatever the zone
  // holds.
  EXPECT_TRUE(ReadSky2000ZoneApart(test::DataFolder(), 40, zone));
  for (const Sky2000Record& k : zone) {
    // The HD number is the search key and the SAO number is what the caller compares afterwards,
    // so a star without both is of no use. The magnitude limit passes over the brighter stars,
    // which are likelier to be in the other catalogue.
    if (k.hd == 0 || k.sao == 0 || k.magnitude < 8) continue;
    bool inBright = false;
    // A star present in both catalogues is found by its HD number as a bright star, as 39801 is,
    // and would never reach the Sky2000 sweep. So the number must be absent from every loaded
    // bright star.
    for (const StarRecord& b : catalogues.stars.loaded()) inBright = inBright || b.hd == k.hd;
    if (!inBright) return k;
  }
  // Records a failure without stopping; the caller then goes on with an empty record.
  ADD_FAILURE() << "no Sky2000-only star in zone 40";
  return {};
}

TEST(FindObject, EverySearchFindsItsObject) {
  // Declares s, options and catalogues, or skips the test when the data is absent. They refer to
  // one sky shared by all the tests of the program, so a change made through them would be seen by
  // the tests that run later.
  ORBISTO_REAL_SKY(s);
  const FindSources src = test::RealSources(catalogues);
  const WorkUnit unit{"wu", 1.0, 0.3, 1.1, 0.31, 0.5, 1.4e9};
  FindSources withUnit = src;
  // Only the address is kept, so the unit must outlive these sources. The plain src has no work
  // unit, which lets the same kind of text be tried with and without one.
  withUnit.workUnit = &unit;
  const Sky2000Record faint = Sky2000Only(catalogues);
  const int betelgeuse = BrightStarByHr(catalogues, 2061);
  // NGC 1976 is M 42, so the three Messier spellings in the table must all arrive at this index.
  const int orionNebula = DeepSkyByName(catalogues, "NGC 1976");
  const int andromeda = DeepSkyByName(catalogues, "NGC 224");
  const int halley = CometIndex(s, "1P/Halley");
  const int ceres = AsteroidIndex(s, "(1) Ceres");
  // An index of -1 would turn off the index comparison in the loop, so a lookup that failed has to
  // stop the test here.
  ASSERT_GE(betelgeuse, 0);
  ASSERT_GE(orionNebula, 0);
  ASSERT_GE(halley, 0);
  ASSERT_GE(ceres, 0);

  struct Case {
    const char* what;
    FindFields fields;
    const FindSources* sources;
    FoundKind kind;
    // A negative value means that only the kind is checked.
    int index;
  };
  // Starts from default fields and lets the setter change some of them, so each row shows just
  // what the user would have typed.
  const auto fields = [](auto set) {
    FindFields f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"work unit", fields([](FindFields& f) { f.deepSkyName = "my seti unit"; }), &withUnit,
       FoundKind::kWorkUnit, 0},
      {"seti without the work unit", fields([](FindFields& f) { f.deepSkyName = "seti"; }), &src,
       FoundKind::kNone, -1},
      {"constellation", fields([](FindFields& f) { f.constellation = "hunter"; }), &src,
       FoundKind::kConstellation, 59},
      {"star name", fields([](FindFields& f) { f.starName = "betelgeuse"; }), &src,
       FoundKind::kBrightStar, betelgeuse},
      {"Messier 42", fields([](FindFields& f) { f.deepSkyName = "Messier 42"; }), &src,
       FoundKind::kDeepSky, orionNebula},
      {"m42", fields([](FindFields& f) { f.deepSkyName = "m42"; }), &src, FoundKind::kDeepSky,
       orionNebula},
      {"M 42", fields([](FindFields& f) { f.deepSkyName = "M 42"; }), &src, FoundKind::kDeepSky,
       orionNebula},
      {"NGC224", fields([](FindFields& f) { f.deepSkyName = "NGC224"; }), &src, FoundKind::kDeepSky,
       andromeda},
      {"comet", fields([](FindFields& f) { f.comet = "1p/ halley"; }), &src, FoundKind::kComet,
       halley},
      {"asteroid", fields([](FindFields& f) { f.asteroid = "(1)ceres"; }), &src,
       FoundKind::kAsteroid, ceres},
      {"Greek letter", fields([](FindFields& f) {
         // The letter and the constellation are two fields that together name one star. The
         // constellation is accepted by its Latin name here and by its English name in the next
         // case.
         f.greekLetter = "Alpha";
         f.greekConstellation = "Orion";
       }),
       &src, FoundKind::kBrightStar, betelgeuse},
      {"Greek letter, English name", fields([](FindFields& f) {
         f.greekLetter = "Alpha";
         f.greekConstellation = "Hunter";
       }),
       &src, FoundKind::kBrightStar, betelgeuse},
      {"HD of a bright star", fields([](FindFields& f) { f.hd = 39801; }), &src,
       FoundKind::kBrightStar, betelgeuse},
      {"HD swept in Sky2000",
       fields([&](FindFields& f) { f.hd = static_cast<unsigned>(faint.hd); }), &src,
       FoundKind::kSky2000Star, -1},
      {"SAO swept in Sky2000", fields([](FindFields& f) { f.sao = 113271; }), &src,
       FoundKind::kSky2000Star, -1},
      {"planet", fields([](FindFields& f) { f.planet = "JUPITER"; }), &src, FoundKind::kBody,
       kJupiter},
      {"the Moon", fields([](FindFields& f) { f.planet = "Moon"; }), &src, FoundKind::kBody, kMoon},
      {"unknown", fields([](FindFields& f) {
         // Two fields are filled, and both searches must fail before the result is "none". The
         // Messier list ends at 110, so M 111 names nothing.
         f.starName = "Vulcan";
         f.deepSkyName = "M 111";
       }),
       &src, FoundKind::kNone, -1},
      {"nothing given", FindFields{}, &src, FoundKind::kNone, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FoundObject found = SearchFields(c.fields, s, *c.sources);
    EXPECT_EQ(found.kind, c.kind);
    // The cases with -1 expect either no object or a Sky2000 star, whose identity is checked after
    // the loop through the record it carries.
    if (c.index >= 0) {
      EXPECT_EQ(found.index, c.index);
    }
  }
  // The sweeps give the Sky2000 record itself.
  FindFields bySao;
  // This is Betelgeuse again. By HD number it is found as a bright star, but by SAO number it
  // comes from the Sky2000 sweep, and its HD number of 39801 confirms the record.
  bySao.sao = 113271;
  EXPECT_EQ(SearchFields(bySao, s, src).sky2000.hd, 39801);
  FindFields byHd;
  byHd.hd = static_cast<unsigned>(faint.hd);
  // Compares the SAO number, which was not part of the query, so a match shows that the whole
  // record was returned and not just the number searched for.
  EXPECT_EQ(SearchFields(byHd, s, src).sky2000.sao, faint.sao);
  // With Sky2000 off, neither sweep runs.
  FindSources noSky2000 = src;
  // Changes a copy, so src keeps its sweeps. The SAO search then finds nothing even for a star of
  // the bright catalogue.
  noSky2000.stars.useSky2000 = false;
  EXPECT_EQ(SearchFields(bySao, s, noSky2000).kind, FoundKind::kNone);
  EXPECT_EQ(SearchFields(byHd, s, noSky2000).kind, FoundKind::kNone);
}

TEST(FindObject, TheFirstSearchInTheOrderWins) {
  ORBISTO_REAL_SKY(s);
  const FindSources src = test::RealSources(catalogues);
  FindFields f;
  // The four fields name four different objects, so the result tells which search won. The test
  // then disables the winner each time, which shows the order constellation, star name, HD number,
  // planet.
  f.starName = "Sirius";
  f.planet = "Mars";
  f.hd = 39801;
  f.constellation = "Big Dog";
  EXPECT_EQ(SearchFields(f, s, src).kind, FoundKind::kConstellation);
  f.constellation.clear();
  EXPECT_EQ(SearchFields(f, s, src).index, BrightStarByHr(catalogues, 2491));
  f.starName = "no such star";  // a name that finds nothing passes to the next search
  EXPECT_EQ(SearchFields(f, s, src).index, BrightStarByHr(catalogues, 2061));
  // Zero stands for "no HD number given", so the search falls through to the planet.
  f.hd = 0;
  EXPECT_EQ(SearchFields(f, s, src).kind, FoundKind::kBody);
}

TEST(FindObject, FollowedNumbersAndHorizontalPlaces) {
  ORBISTO_REAL_SKY(s);
  const FindSources src = test::RealSources(catalogues);
  FoundObject f;
  f.kind = FoundKind::kComet;
  f.index = 3;
  // Comets are numbered from 10 and asteroids from 1000: index 3 gives 13 here and 1003 below.
  // Bodies come below the comets, the Moon being 9, and a bright star has no such number and gives
  // -1.
  EXPECT_EQ(FollowedObjectNumber(f), 13);
  f.kind = FoundKind::kAsteroid;
  EXPECT_EQ(FollowedObjectNumber(f), 1003);
  f.kind = FoundKind::kBody;
  f.index = kMoon;
  EXPECT_EQ(FollowedObjectNumber(f), 9);
  f.kind = FoundKind::kBrightStar;
  EXPECT_EQ(FollowedObjectNumber(f), -1);
  // A bright star stands where the last sky computation put it.
  FindFields byName;
  byName.starName = "Betelgeuse";
  const FoundObject star = SearchFields(byName, s, src);
  double a, h;
  FoundHorizontal(s, src, star, a, h);
  const StarRecord& b = catalogues.stars[star.index];
  EXPECT_NEAR(a, b.azimuth, 1e-9);
  EXPECT_NEAR(h, b.altitude, 1e-9);
  // Orion is up on the chosen evening. A positive altitude also rules out agreement between two
  // values that were both left at zero.
  EXPECT_GT(h, 0);
}

TEST(NameResolver, OneLineFillsOneField) {
  ORBISTO_REAL_SKY(s);
  const FindSources src = test::RealSources(catalogues);
  const WorkUnit unit{"wu", 1.0, 0.3, 1.1, 0.31, 0.5, 1.4e9};
  FindSources withUnit = src;
  withUnit.workUnit = &unit;
  // Each row gives the complete expected fields, so a resolver that fills one field too many fails
  // as well. Designations without a field of their own in the result end as an HD number: "58 Ori"
  // and "HR 2061" both give 39801.
  struct Case {
    const char* line;
    FindFields expected;
    // Null selects the plain sources. That is why "seti" can appear twice, filled in with a work
    // unit and empty without one.
    const FindSources* sources = nullptr;
  };
  const auto fields = [](auto set) {
    FindFields f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"Betelgeuse", fields([](FindFields& f) { f.starName = "BETELGEUSE"; })},
      {"  betelgeuse ", fields([](FindFields& f) { f.starName = "BETELGEUSE"; })},
      {"alpha Ori", fields([](FindFields& f) {
         // Whatever form the constellation is typed in, abbreviation, Latin name or genitive, the
         // field receives its English name.
         f.greekLetter = "Alpha";
         f.greekConstellation = "Hunter";
       })},
      {"Alp Orion", fields([](FindFields& f) {
         f.greekLetter = "Alpha";
         f.greekConstellation = "Hunter";
       })},
      {"alpha1 Cen", fields([](FindFields& f) {
         // The component digit is dropped, whether it touches the letter or follows a space:
         // "alpha1 Cen" and "alpha 1 Centaurus" give the same fields as "alpha Centauri".
         f.greekLetter = "Alpha";
         f.greekConstellation = "Centaur";
       })},
      {"alpha 1 Centaurus", fields([](FindFields& f) {
         f.greekLetter = "Alpha";
         f.greekConstellation = "Centaur";
       })},
      {"chi Cyg", fields([](FindFields& f) {
         // The letter is stored in the program's own spelling, so the usual "chi" comes out as
         // "Khi".
         f.greekLetter = "Khi";
         f.greekConstellation = "Swan";
       })},
      {"mu Cep", fields([](FindFields& f) {
         f.greekLetter = "Mu";
         f.greekConstellation = "Cepheus";
       })},
      {"58 Ori", fields([](FindFields& f) { f.hd = 39801; })},
      {"58 Orionis", fields([](FindFields& f) { f.hd = 39801; })},
      {"alpha Centauri", fields([](FindFields& f) {
         f.greekLetter = "Alpha";
         f.greekConstellation = "Centaur";
       })},
      {"beta ursae majoris", fields([](FindFields& f) {
         // A genitive may have two words, so everything after the letter belongs to the
         // constellation.
         f.greekLetter = "Beta";
         f.greekConstellation = "Great Bear";
       })},
      {"HD 39801", fields([](FindFields& f) { f.hd = 39801; })},
      {"hd39801", fields([](FindFields& f) { f.hd = 39801; })},
      {"SAO 113271", fields([](FindFields& f) { f.sao = 113271; })},
      {"HR 2061", fields([](FindFields& f) { f.hd = 39801; })},
      {"M 42", fields([](FindFields& f) { f.deepSkyName = "M 42"; })},
      {"messier 42", fields([](FindFields& f) { f.deepSkyName = "messier 42"; })},
      {"NGC 1976", fields([](FindFields& f) { f.deepSkyName = "NGC 1976"; })},
      {"Jupiter", fields([](FindFields& f) { f.planet = "Jupiter"; })},
      {"sun", fields([](FindFields& f) { f.planet = "Sun"; })},
      {"1P/Halley", fields([](FindFields& f) { f.comet = "1P/Halley"; })},
      {"halley", fields([](FindFields& f) { f.comet = "1P/Halley"; })},
      {"Hale-Bopp", fields([](FindFields& f) { f.comet = "C/1995 O1 (Hale-Bopp)"; })},
      {"Ceres", fields([](FindFields& f) { f.asteroid = "(1) Ceres"; })},
      {"(4) vesta", fields([](FindFields& f) { f.asteroid = "(4) Vesta"; })},
      {"Orion", fields([](FindFields& f) { f.constellation = "Hunter"; })},
      {"big dog", fields([](FindFields& f) { f.constellation = "Big Dog"; })},
      {"CMa", fields([](FindFields& f) { f.constellation = "Big Dog"; })},
      {"seti", fields([](FindFields& f) { f.deepSkyName = "seti"; }), &withUnit},
      {"seti", FindFields{}},
      {"HD 0", FindFields{}},
      {"HR 99999", FindFields{}},
      {"omega Xyz", FindFields{}},
      {"Vulcan", FindFields{}},
      {"", FindFields{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const FindFields f = ResolveName(c.line, s, c.sources ? *c.sources : src);
    // The comparison yields only true or false, so the message writes out the fields to show which
    // one differs.
    EXPECT_TRUE(f == c.expected) << "star '" << f.starName << "' greek '" << f.greekLetter
                                 << "' + '" << f.greekConstellation << "' hd " << f.hd << " sao "
                                 << f.sao << " deep '" << f.deepSkyName << "' planet '" << f.planet
                                 << "' comet '" << f.comet << "' asteroid '" << f.asteroid
                                 << "' constellation '" << f.constellation << "'";
  }
}

// Every constellation of the table has its genitive, and a designation with
// it names that constellation.
TEST(NameResolver, GenitivesOfEveryConstellation) {
  ORBISTO_REAL_SKY(s);
  const FindSources src = test::RealSources(catalogues);
  for (const ConstellationEntry& e : kConstellations) {
    SCOPED_TRACE(e.abbreviation);
    const std::string_view genitive = GenitiveOf(e.abbreviation);
    // Fatal, since with an empty genitive the line below would resolve "beta " alone and fail for
    // a misleading reason.
    ASSERT_FALSE(genitive.empty());
    // The view is copied into a string because a string literal and a string_view cannot be joined
    // with +.
    const FindFields f = ResolveName("beta " + std::string(genitive), s, src);
    EXPECT_EQ(f.greekLetter, "Beta");
    EXPECT_EQ(f.greekConstellation, e.englishName);
  }
  EXPECT_TRUE(GenitiveOf("Xyz").empty());
}

TEST(NameResolver, EveryCompletionResolves) {
  ORBISTO_REAL_SKY(s);
  const FindSources src = test::RealSources(catalogues);
  const std::vector<std::string> names = CompletionNames(s, src);
  for (const char* expected : {"Betelgeuse", "Alpha Ori", "M 42", "NGC 1976", "Jupiter", "Moon",
                               "1P/Halley", "(1) Ceres", "Hunter", "Orion"}) {
    // Case is ignored because the list may write a name in other capitals than this test does; the
    // resolver, for one, gives star names as "BETELGEUSE".
    const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return SameIgnoringCase(n, expected);
    });
    EXPECT_TRUE(listed) << expected;
  }
  // Each offered name, resolved and searched, finds an object (one in 50
  // checked, for time: the list holds some twenty thousand).
  int unresolved = 0;
  for (size_t i = 0; i < names.size(); i += 50) {
    // The full path of a name picked from the list: the resolver turns it into fields and the
    // search turns those into an object. Both use the sources the list was built from, since other
    // sources could offer other names.
    const FoundObject found = SearchFields(ResolveName(names[i], s, src), s, src);
    if (found.kind == FoundKind::kNone) {
      ++unresolved;
      // Not fatal, so one run reports every sampled name that fails, and the count after the loop
      // gives their total.
      ADD_FAILURE() << names[i];
    }
  }
  EXPECT_EQ(unresolved, 0);
}

}  // namespace
}  // namespace orbisto
