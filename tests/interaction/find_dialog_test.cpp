// "Find an object...": the one line filling the dialog's fields, the command's
// messages and follow rules, and the round trip on the data folder: what Find
// centres lands within a pixel of the middle of the chart.
#include "interaction/find_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "objects/name_resolver.h"
#include "objects/real_sky.h"
#include "qt_application.h"
#include "render/chart_pass.h"
#include "render/view_geometry.h"

namespace orbisto {
namespace {

// The command on the data folder's evening, with the dialog and the message
// boxes replaced by records.
struct FindHarness {
  explicit FindHarness(test::RealSkyData& d)
      : data(d), sky(d.sky), saved(d.options), src(test::RealSources(d.catalogues)) {
    view.centreX = 800;
    view.centreY = 500;
    view.SetHomePointing();
    hooks.askFields = [this]() -> std::optional<FindFields> {
      ++asked;
      return fields;
    };
    hooks.inform = [this](int textId) { messages.push_back(textId); };
    hooks.showReport = [this](const ObjectReport& r) {
      reports.push_back(r);
      return choice;
    };
    hooks.recompute = [this] {
      ++recomputed;
      ComputeSky(sky, data.options, &data.catalogues, view);
    };
    hooks.redraw = [] {};
  }
  ~FindHarness() {
    data.options = saved;
    sky.followOn = false;
    sky.followedObject = -1;
    test::SetEvening(data);
  }

  void Find(const std::string& line) {
    fields = ResolveName(line, sky, src);
    Run();
  }
  void Run() { RunFindCommand({sky, data.options, view, state, selected}, src, hooks); }

  test::RealSkyData& data;
  SkyState& sky;
  const DisplayOptions saved;  // put back after the test
  FindSources src;
  ViewGeometry view;
  InteractionState state;
  SelectedObject selected;
  FindCommandHooks hooks;
  std::optional<FindFields> fields;
  ReportChoice choice;
  int asked = 0, recomputed = 0;
  std::vector<int> messages;
  std::vector<ObjectReport> reports;
};

TEST(FindDialog, TheLineFillsTheFields) {
  ORBISTO_REAL_SKY(s);
  testing::EnsureApplication();
  const FindSources src = test::RealSources(catalogues);
  FindDialogLists lists;
  lists.completions = CompletionNames(s, src);
  for (const CometRecord& c : s.comets) lists.comets.push_back(c.name);
  for (const AsteroidRecord& a : s.asteroids) lists.asteroids.push_back(a.name);
  FindDialog dialog(lists, [&](const std::string& line) { return ResolveName(line, s, src); });

  struct Case {
    const char* typed;
    FindFields (*expected)();
  };
  const Case cases[] = {
      {"alpha Ori",
       [] {
         FindFields f;
         f.greekLetter = "Alpha";
         f.greekConstellation = "Hunter";
         return f;
       }},
      {"Betelgeuse",
       [] {
         FindFields f;
         f.starName = "BETELGEUSE";
         return f;
       }},
      {"HD 39801",
       [] {
         FindFields f;
         f.hd = 39801;
         return f;
       }},
      {"SAO 113271",
       [] {
         FindFields f;
         f.sao = 113271;
         return f;
       }},
      {"M 42",
       [] {
         FindFields f;
         f.deepSkyName = "M 42";
         return f;
       }},
      {"jupiter",
       [] {
         FindFields f;
         f.planet = "Jupiter";
         return f;
       }},
      {"halley",
       [] {
         FindFields f;
         f.comet = "1P/Halley";
         return f;
       }},
      {"ceres",
       [] {
         FindFields f;
         f.asteroid = "(1) Ceres";
         return f;
       }},
      {"Orion",
       [] {
         FindFields f;
         f.constellation = "Hunter";
         return f;
       }},
      {"nothing of that name", [] { return FindFields{}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog.NameLine()->clear();
    QTest::keyClicks(dialog.NameLine(), QString::fromLatin1(c.typed));
    EXPECT_TRUE(dialog.Fields() == c.expected());
  }
  // The completion offers what contains the typed text.
  dialog.NameLine()->clear();
  QTest::keyClicks(dialog.NameLine(), QStringLiteral("Betel"));
  EXPECT_GE(dialog.NameLine()->completer()->completionCount(), 1);
}

TEST(FindCommand, MessagesAndWhatMoves) {
  ORBISTO_REAL_SKY(s);
  FindHarness h(*sData);
  const double azimuth = h.view.viewAzimuth, tilt = h.view.viewTilt;

  h.Find("Vulcan");
  EXPECT_EQ(h.messages, std::vector<int>{1039});  // "Object unknown !"
  EXPECT_TRUE(h.reports.empty());

  // The Sun at night: the message, then the report all the same; the view stays.
  h.messages.clear();
  h.Find("Sun");
  EXPECT_EQ(h.messages, std::vector<int>{1037});
  ASSERT_EQ(h.reports.size(), 1u);
  EXPECT_TRUE(h.reports[0].belowHorizon);
  EXPECT_EQ(h.view.viewAzimuth, azimuth);
  EXPECT_EQ(h.view.viewTilt, tilt);
  EXPECT_FALSE(h.selected.marked);

  // A constellation below the horizon: its message and no report.
  h.messages.clear();
  h.reports.clear();
  h.Find("Octant");
  EXPECT_EQ(h.messages, std::vector<int>{1036});
  EXPECT_TRUE(h.reports.empty());
  // One above: selected and centred, no report.
  h.messages.clear();
  h.Find("Orion");
  EXPECT_TRUE(h.messages.empty());
  EXPECT_TRUE(h.reports.empty());
  EXPECT_TRUE(h.selected.marked);

  // Cancel does nothing more than stop following.
  s.followOn = true;
  h.fields.reset();
  h.Run();
  EXPECT_FALSE(s.followOn);

  // Not during an accelerated animation, nor in solar-system mode.
  h.asked = 0;
  h.state.animation.timerRunning = true;
  h.Find("Jupiter");
  s.planetariumMode = false;
  h.state.animation.timerRunning = false;
  h.Find("Jupiter");
  s.planetariumMode = true;
  EXPECT_EQ(h.asked, 0);
}

TEST(FindCommand, FollowRules) {
  ORBISTO_REAL_SKY(s);
  FindHarness h(*sData);
  h.choice.follow = true;

  h.Find("Jupiter");
  EXPECT_TRUE(s.followOn);
  EXPECT_EQ(s.followedObject, kJupiter);
  EXPECT_EQ(h.reports.back().picture, kPicturePlanet);

  h.Find("Betelgeuse");
  EXPECT_TRUE(s.followOn);
  EXPECT_EQ(s.followedObject, -1);
  EXPECT_EQ(s.followRightAscension, h.selected.rightAscension);
  EXPECT_EQ(h.reports.back().picture, kPictureStar);

  // A comet found with comets hidden: they are shown, and it is followed
  // by its index + 10 when it is up.
  options.showComets = false;
  int up = -1;
  h.Find("1P/Halley");
  EXPECT_TRUE(options.showComets);
  EXPECT_GE(h.recomputed, 1);
  for (size_t i = 0; i < s.comets.size() && up < 0; ++i)
    if (s.comets[i].altitude > 0) up = static_cast<int>(i);
  ASSERT_GE(up, 0) << "no comet above the horizon this evening";
  h.Find(s.comets[static_cast<size_t>(up)].name);
  EXPECT_TRUE(s.followOn);
  EXPECT_EQ(s.followedObject, up + 10);
  EXPECT_EQ(h.reports.back().picture, kPictureComet);
}

// Where the chart draws an object: the horizontal place the last sky
// computation stored with it.
bool DrawnPlace(const SkyState& s, const CatalogueSet& c, const FoundObject& f, double& a,
                double& h) {
  switch (f.kind) {
    case FoundKind::kBrightStar:
      a = c.stars[f.index].azimuth, h = c.stars[f.index].altitude;
      return true;
    case FoundKind::kDeepSky:
      a = c.deepSky[f.index].azimuth, h = c.deepSky[f.index].altitude;
      return true;
    case FoundKind::kBody:
      a = s.bodies[f.index].azimuth, h = s.bodies[f.index].altitude;
      return true;
    default:
      return false;
  }
}

// The next pass draws the selection's red cross on the centre of the chart:
// its arms (drawn under the object's own picture) reach out from there.
void ExpectCrossAtTheCentre(FindHarness& h) {
  testing::EnsureApplication();  // the pass writes names with the application's fonts
  ComputeSky(h.sky, h.data.options, &h.data.catalogues, h.view);
  UpdateSelectedPlace(h.sky, h.selected);
  DrawingPassInputs inputs;
  inputs.installPath = test::DataFolder();
  inputs.overlays.selected = &h.selected;
  const PassPreparation prepared =
      PrepareDrawingPass(h.sky, h.data.options, h.view, &h.data.catalogues, inputs);
  QImage img;
  ASSERT_TRUE(
      DrawChartPicture(h.sky, h.view, &h.data.catalogues, h.data.options, inputs, prepared, img));
  const int cx = static_cast<int>(h.view.centreX), cy = static_cast<int>(h.view.centreY);
  int near = 0, far = 0;
  for (int j = cy - 40; j <= cy + 40; ++j) {
    for (int i = cx - 40; i <= cx + 40; ++i) {
      if (img.pixel(i, j) != qRgb(255, 100, 100)) continue;
      const bool onCross = (std::abs(j - cy) <= 3 && std::abs(i - cx) <= 13) ||
                           (std::abs(i - cx) <= 3 && std::abs(j - cy) <= 13);
      ++(onCross ? near : far);
    }
  }
  EXPECT_GE(near, 6);
  EXPECT_EQ(far, 0);
}

TEST(FindCommand, RoundTripCentresWithinOnePixel) {
  ORBISTO_REAL_SKY(s);
  const char* names[] = {
      // stars by proper name
      "Betelgeuse", "Rigel", "Sirius", "Procyon", "Capella", "Aldebaran", "Castor", "Pollux",
      "Polaris", "Deneb", "Regulus", "Alpheratz", "Algol", "Bellatrix", "Alnilam", "Dubhe",
      // stars by Bayer letter
      "alpha Ori", "beta Ori", "gamma Gem", "alpha Aur", "beta Tau", "alpha Per", "alpha And",
      "beta UMa", "alpha Cyg", "zeta Ori", "alpha CMi",
      // Messier objects
      "M 42", "M 45", "M 31", "M 1", "M 35", "M 36", "M 37", "M 38", "M 44", "M 81", "M 82", "M 33",
      "M 41", "Messier 103",
      // planets
      "Jupiter", "Uranus", "Neptune"};
  FindHarness h(*sData);
  int checked = 0;
  for (const int projection : {1, 2, 3}) {
    for (const double zoom : {1.0, 8.0}) {
      for (const char* name : names) {
        SCOPED_TRACE(std::string(name) + " projection " + std::to_string(projection) + " zoom " +
                     std::to_string(zoom));
        h.view.projection = projection;
        h.view.zoom = zoom;
        h.view.SetHomePointing();
        h.messages.clear();
        h.Find(name);
        const FoundObject found = SearchFields(*h.fields, s, h.src);
        double a, alt;
        ASSERT_TRUE(DrawnPlace(s, catalogues, found, a, alt));
        ASSERT_GT(alt, 0) << "below the horizon this evening";
        EXPECT_TRUE(h.messages.empty());
        double x, y;
        h.view.ProjectToScreen(a, alt, x, y);
        EXPECT_NEAR(x, h.view.centreX, 1.0);
        EXPECT_NEAR(y, h.view.centreY, 1.0);
        EXPECT_TRUE(h.selected.marked);
        EXPECT_NEAR(h.selected.azimuth, a, 1e-6);
        // The selection's own place, from which the chart's cross is drawn,
        // lands there too.
        double markA, markH, markX, markY;
        PlaceNow(s, h.selected, markA, markH);
        h.view.ProjectToScreen(markA, markH, markX, markY);
        EXPECT_NEAR(markX, h.view.centreX, 1.0);
        EXPECT_NEAR(markY, h.view.centreY, 1.0);
        // At zoom 1 a star disc or a photograph leaves the arms uncovered.
        if (zoom == 1.0) ExpectCrossAtTheCentre(h);
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 6 * static_cast<int>(std::size(names)));
}

}  // namespace
}  // namespace orbisto
