// The main window: menus and toolbars made from the command table, prompts and
// tooltips from the string table, full screen, the toolbar switches, night
// vision and the about box's credits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <set>

#include "app/about_box.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/menus.h"
#include "app/night_vision.h"
#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/navigation.h"
#include "interaction/sky_view.h"
#include "qt_application.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;

// Every command of the program, as the menus and toolbars must offer them.
const int kAllCommands[] = {
    32771, 32778, 32780, 32781, 32782, 32783, 32784, 32785, 32839, 32788, 32789, 32790,
    32791, 32840, 32796, 32797, 32798, 32799, 32800, 32801, 32802, 32803, 32804, 32805,
    32810, 32813, 32817, 32836, 32837, 32822, 32824, 32827, 32828, 32829, 32830, 32832,
    32841, 32843, 32885, 32886, 32887, 32906, 32842, 32844, 32871, 32854, 32855, 32857,
    32858, 32859, 32860, 32861, 32862, 32863, 32870, 32873, 32892, 32893, 32895, 32896,
    32909, 32867, 32875, 32877, 32878, 32879, 32881, 32883, 32880, 32882, 32902, 32903,
    32904, 32905, 32911, 32912, 32915, 32916, 32918, 32919, 57601, 57604, 57607, 57664,
    60800,  // the telescope's sync
};

// Walks the menus depth first. An action that opens a submenu contributes only what lies under it,
// and separators are left out. The ids go into a multiset so that a command offered twice shows up
// as a count of 2.
void CollectMenuIds(const QList<QAction*>& actions, std::multiset<int>& ids) {
  for (QAction* a : actions) {
    if (a->menu() != nullptr)
      CollectMenuIds(a->menu()->actions(), ids);
    else if (!a->isSeparator())
      ids.insert(a->data().toInt());
  }
}

// A separator is recorded as 0, so a comparison with a button table checks the grouping as well as
// the order of the buttons.
std::vector<int> ToolbarIds(const QToolBar* bar) {
  std::vector<int> ids;
  for (QAction* a : bar->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
  return ids;
}

// Builds a shown frame over a real command table and navigator, without the rest of the
// application. It starts with no sky view, and a test that needs one calls WithView or sets a
// chart of its own.
class FrameTest : public ::testing::Test {
 protected:
  FrameTest() : table(&sky, &animation, &options), navigator(sky, options, view, state) {
    // Qt needs its application object before the first widget is made, so this comes ahead of the
    // frame.
    EnsureApplication();
    // The navigator's handlers enter the table before the frame is built from it.
    navigator.RegisterCommands(table);
    frame = std::make_unique<MainFrame>(table);
    frame->resize(1000, 700);
    frame->show();
    QApplication::processEvents();
  }
  // The frame goes first, while the table it refers to still exists. The palette belongs to the
  // whole application, so it is put back to the default here, or the colours of a night vision
  // test would reach the next test.
  ~FrameTest() override {
    frame.reset();
    QApplication::setPalette(QPalette());
  }

  // A bare widget is enough to bring the frame into its state with a view. Tests that send keys to
  // the chart use a real SkyView instead.
  void WithView() {
    auto* w = new QWidget;
    frame->SetSkyView(w);
    QApplication::processEvents();
  }

  // The order of these members matters: the table and the navigator are constructed from the ones
  // above them, and destruction runs the other way, the frame first.
  SkyState sky;
  DisplayOptions options;
  ViewGeometry view;
  InteractionState state;
  AnimationState animation;
  CommandTable table;
  Navigator navigator;
  std::unique_ptr<MainFrame> frame;
};

TEST_F(FrameTest, ShortMenuWithoutAViewAndFullMenuWithIt) {
  std::multiset<int> ids;
  CollectMenuIds(frame->menuBar()->actions(), ids);
  // Comparing multisets refuses a missing command, an extra one and a repeated one alike.
  EXPECT_EQ(ids, (std::multiset<int>{cmd::kNew, cmd::kOpen, cmd::kPrintSetupStandard, cmd::kExit,
                                     cmd::kHelpTopics, cmd::kAbout}));
  QStringList titles;
  for (QAction* a : frame->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Window", "&?"}));
  EXPECT_FALSE(frame->Action(cmd::kNew)->isEnabled());   // no handler
  EXPECT_FALSE(frame->Action(cmd::kOpen)->isEnabled());  // needs the sky view
  EXPECT_TRUE(frame->Action(cmd::kExit)->isEnabled());

  WithView();
  ids.clear();
  CollectMenuIds(frame->menuBar()->actions(), ids);
  // A count of exactly 1 catches a command that is missing and one that stands in two menus. An id
  // outside the list would not be noticed here.
  for (int id : kAllCommands) EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_TRUE(frame->childWindow()->isMaximized());
  // Commands whose handlers are not there yet are shown, disabled.
  EXPECT_FALSE(frame->Action(cmd::kFindObject)->isEnabled());
  EXPECT_TRUE(frame->Action(cmd::kZoomIn)->isEnabled());
}

TEST_F(FrameTest, ToolbarsHoldTheirButtonsWithPromptsFromTheStringTable) {
  EXPECT_EQ(ToolbarIds(frame->topToolbar()),
            std::vector<int>(TopToolbarButtons().begin(), TopToolbarButtons().end()));
  EXPECT_EQ(ToolbarIds(frame->leftToolbar()),
            std::vector<int>(LeftToolbarButtons().begin(), LeftToolbarButtons().end()));
  EXPECT_EQ(ToolbarIds(frame->rightToolbar()),
            std::vector<int>(RightToolbarButtons().begin(), RightToolbarButtons().end()));
  EXPECT_EQ(frame->toolBarArea(frame->leftToolbar()), Qt::LeftToolBarArea);
  EXPECT_EQ(frame->toolBarArea(frame->rightToolbar()), Qt::RightToolBarArea);
  EXPECT_EQ(frame->topToolbar()->iconSize(), QSize(16, 16));
  EXPECT_EQ(frame->leftToolbar()->iconSize(), QSize(17, 17));

  struct Case {
    int id;
    const char* tooltip;
  };
  const Case cases[] = {
      {cmd::kEclipticEquator, "Ecliptic & Equator"},
      {cmd::kPlanetNames, "Planet names on/off "},
      {cmd::kEphemeris, "Ephemeris"},
      {cmd::kInvertVertically, "Invert chart vertically"},
  };
  for (const Case& c : cases) EXPECT_EQ(frame->Action(c.id)->toolTip(), c.tooltip) << c.id;
  EXPECT_EQ(frame->Action(cmd::kEphemeris)->statusTip(), "Compute ephemeris.");
  // Every button has a prompt, a tooltip and a menu text of its own.
  for (const QToolBar* bar : {frame->topToolbar(), frame->leftToolbar(), frame->rightToolbar()}) {
    for (QAction* a : bar->actions()) {
      if (a->isSeparator()) continue;
      const int id = a->data().toInt();
      EXPECT_FALSE(a->statusTip().isEmpty()) << id;
      EXPECT_FALSE(a->toolTip().isEmpty()) << id;
      EXPECT_FALSE(a->text().isEmpty()) << id;
      // An entry of the string table is the prompt, a line break, then the tooltip. For kEphemeris
      // that is "Compute ephemeris." and "Ephemeris", the two texts checked above.
      EXPECT_EQ(a->statusTip() + "\n" + a->toolTip(), QString::fromStdString(Str(id))) << id;
    }
  }
}

TEST_F(FrameTest, FullScreenGivesBackExactlyTheBarsThatWereVisible) {
  WithView();
  // The four bits of the mask run through all 16 combinations of visible bars. Mask 5, for
  // example, shows the top and right toolbars and hides the left one and the status bar.
  for (int mask = 0; mask < 16; ++mask) {
    const bool top = mask & 1, left = mask & 2, right = mask & 4, status = mask & 8;
    frame->topToolbar()->setVisible(top);
    frame->leftToolbar()->setVisible(left);
    frame->rightToolbar()->setVisible(right);
    frame->statusBar()->setVisible(status);
    ASSERT_TRUE(table.Run(cmd::kFullScreen));
    QApplication::processEvents();
    EXPECT_TRUE(frame->InFullScreen());
    EXPECT_EQ(table.Checked(cmd::kFullScreen), true);
    // isHidden tells whether the bar itself was hidden, whereas isVisible would also depend on its
    // parents being on screen.
    EXPECT_TRUE(frame->topToolbar()->isHidden() && frame->leftToolbar()->isHidden() &&
                frame->rightToolbar()->isHidden() && frame->statusBar()->isHidden());
    ASSERT_NE(frame->fullScreenToolbar(), nullptr);
    EXPECT_EQ(frame->fullScreenToolbar()->pos(), QPoint(30, 50));
    EXPECT_FALSE(frame->fullScreenToolbar()->isHidden());
    // Leaving by the floating toolbar's own button.
    frame->fullScreenToolbar()->actions().front()->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(frame->InFullScreen());
    EXPECT_EQ(frame->fullScreenToolbar(), nullptr);
    EXPECT_EQ(!frame->topToolbar()->isHidden(), top) << mask;
    EXPECT_EQ(!frame->leftToolbar()->isHidden(), left) << mask;
    EXPECT_EQ(!frame->rightToolbar()->isHidden(), right) << mask;
    EXPECT_EQ(!frame->statusBar()->isHidden(), status) << mask;
    EXPECT_TRUE(frame->childWindow()->isMaximized());
  }
}

// Escape on the chart leaves full screen, and still does what it does on the
// chart (here, with "Automatic" set, put away the eyepiece circle).
TEST_F(FrameTest, EscapeAlsoLeavesFullScreen) {
  // The key press has to arrive at a real chart here, because the test covers both the chart's own
  // use of Escape and the frame's.
  auto* chart = new SkyView(navigator, view);
  frame->SetSkyView(chart);
  QApplication::processEvents();
  options.animationAutomatic = true;
  ASSERT_TRUE(table.Run(cmd::kFullScreen));
  QApplication::processEvents();
  ASSERT_TRUE(frame->InFullScreen());
  // Set once full screen is on, so the 0 expected below can only come from the key press.
  state.eyepieceField = 2.5;
  QTest::keyClick(chart, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(frame->InFullScreen());
  EXPECT_EQ(state.eyepieceField, 0);
  // Out of full screen Escape only acts on the chart.
  state.eyepieceField = 2.5;
  QTest::keyClick(chart, Qt::Key_Escape);
  EXPECT_FALSE(frame->InFullScreen());
  EXPECT_EQ(state.eyepieceField, 0);
}

TEST_F(FrameTest, ClosingInFullScreenFirstRestoresTheFrame) {
  WithView();
  // Both flags start with the opposite of what is expected, so the test also fails if onClose is
  // not called at all.
  bool fullScreenAtEnd = true, leftVisibleAtEnd = false;
  // The state is sampled inside the callback because the order is the point: the bars must be back
  // by the time the close handler looks at them.
  frame->onClose = [&] {
    fullScreenAtEnd = frame->InFullScreen();
    leftVisibleAtEnd = !frame->leftToolbar()->isHidden();
  };
  table.Run(cmd::kFullScreen);
  frame->close();
  EXPECT_FALSE(fullScreenAtEnd);
  EXPECT_TRUE(leftVisibleAtEnd);
}

TEST_F(FrameTest, LeftAndRightToolbarCommandsSwitchTheirBar) {
  WithView();
  // Two rounds switch the bar off and on again, which leaves it as it was for the check after the
  // right toolbar's command.
  for (int round = 0; round < 2; ++round) {
    const bool before = !frame->leftToolbar()->isHidden();
    table.Run(cmd::kLeftToolbar);
    EXPECT_EQ(!frame->leftToolbar()->isHidden(), !before);
    EXPECT_EQ(table.Checked(cmd::kLeftToolbar), !before);
    EXPECT_TRUE(frame->childWindow()->isMaximized());
  }
  table.Run(cmd::kRightToolbar);
  EXPECT_TRUE(frame->rightToolbar()->isHidden());
  EXPECT_FALSE(frame->leftToolbar()->isHidden());
  // The table is asked for its state directly above, but the action's own check mark is read only
  // after this refresh.
  frame->UpdateCommandStates();
  EXPECT_FALSE(frame->Action(cmd::kRightToolbar)->isChecked());
}

TEST_F(FrameTest, NightVisionSetsAndRestoresTheApplicationPalette) {
  WithView();
  // A copy taken before the switch, to compare with once night vision is off again.
  const QPalette before = QApplication::palette();
  table.Run(cmd::kNightVision);
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Action(cmd::kNightVision)->isChecked());
  const QPalette night = QApplication::palette();
  EXPECT_EQ(night.color(QPalette::Window), QColor(0, 0, 0));      // menu
  EXPECT_EQ(night.color(QPalette::Base), QColor(0, 0, 0));        // window
  EXPECT_EQ(night.color(QPalette::Text), QColor(150, 150, 150));  // window text
  EXPECT_EQ(night.color(QPalette::Button), QColor(100, 0, 0));    // button face
  EXPECT_EQ(night.color(QPalette::Shadow), QColor(150, 0, 0));    // button shadow
  // A disabled button keeps the night face instead of a light one.
  EXPECT_EQ(night.color(QPalette::Disabled, QPalette::Button), QColor(100, 0, 0));
  // A palette holds separate colours for disabled widgets, so that group is checked on its own,
  // both here and after the return.
  EXPECT_EQ(night.color(QPalette::Disabled, QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(frame->mdiArea()->background().color(), QColor(0, 0, 0));
  table.Run(cmd::kNightVision);
  const QPalette after = QApplication::palette();
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Text, QPalette::Button,
                    QPalette::WindowText, QPalette::Shadow, QPalette::Highlight})
    EXPECT_EQ(after.color(role), before.color(role)) << role;
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Text})
    EXPECT_EQ(after.color(QPalette::Disabled, role), before.color(QPalette::Disabled, role))
        << role;
}

// Night vision turns the chart red, its brightness kept, unless the user's
// setting keeps the chart's own colours; the setting outlives the run.
TEST_F(FrameTest, NightVisionTurnsTheChartRedUnlessTheSettingKeepsItsColours) {
  QImage chart(4, 1, QImage::Format_RGB32);
  const QRgb before[] = {qRgb(255, 255, 255), qRgb(0, 0, 40), qRgb(100, 150, 200), qRgb(0, 0, 0)};
  // The expected reds fit the weights 0.299, 0.587 and 0.114 for red, green and blue, rounded. For
  // (100, 150, 200) that is 29.9 + 88.05 + 22.8 = 140.75, so 141, and for (0, 0, 40) it is 4.56,
  // so 5.
  const QRgb after[] = {qRgb(255, 0, 0), qRgb(5, 0, 0), qRgb(141, 0, 0), qRgb(0, 0, 0)};
  for (int x = 0; x < 4; ++x) chart.setPixel(x, 0, before[x]);
  TurnChartRed(chart);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(chart.pixel(x, 0), after[x]) << x;

  WithView();
  NightVision& night = frame->nightVision();
  // The setting is saved between runs, so the test first puts it into a known state.
  night.SetKeepChartColours(false);
  EXPECT_FALSE(night.ChartIsRed());  // night vision is off
  table.Run(cmd::kNightVision);
  EXPECT_TRUE(night.ChartIsRed());
  table.Run(cmd::kNightVisionChartColours);
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Action(cmd::kNightVisionChartColours)->isChecked());
  EXPECT_FALSE(night.ChartIsRed());
  // A second object stands for the next start: it can know the choice only from the saved
  // settings.
  EXPECT_TRUE(NightVision(nullptr, {}).KeepChartColours());  // kept for the next start
  table.Run(cmd::kNightVisionChartColours);
  EXPECT_TRUE(night.ChartIsRed());
  EXPECT_FALSE(NightVision(nullptr, {}).KeepChartColours());
  // Run a second time, the command switches night vision off again.
  table.Run(cmd::kNightVision);
}

// Smooth drawing is on unless the user turns it off; the menu item shows and
// toggles it, and the choice is kept for the next start.
TEST_F(FrameTest, SmoothDrawingIsASavedToggle) {
  // What a frame of the next start reads.
  auto nextStart = [this] {
    // A table of its own keeps this short-lived frame apart from the one the fixture's frame works
    // with.
    CommandTable fresh(&sky, &animation, &options);
    return MainFrame(fresh).SmoothDrawing();
  };
  QSettings().remove("chart/smoothDrawing");  // as on a first start
  EXPECT_TRUE(nextStart());
  WithView();
  // The fixture's frame was made before the key was removed and may hold an older choice, so the
  // toggling starts from a set value.
  frame->SetSmoothDrawing(true);
  table.Run(cmd::kSmoothDrawing);
  frame->UpdateCommandStates();
  EXPECT_FALSE(frame->SmoothDrawing());
  EXPECT_FALSE(frame->Action(cmd::kSmoothDrawing)->isChecked());
  EXPECT_FALSE(nextStart());
  table.Run(cmd::kSmoothDrawing);
  frame->UpdateCommandStates();
  EXPECT_TRUE(frame->Action(cmd::kSmoothDrawing)->isChecked());
  EXPECT_TRUE(nextStart());
  // Leaves no saved choice behind, so later frames start from the default.
  QSettings().remove("chart/smoothDrawing");
}

// The palette is given the night colours before NightVision is constructed, as if an earlier run
// had ended without restoring them. The constructor itself must notice this and ask.
TEST_F(FrameTest, NightColoursLeftInThePaletteAreOfferedForRepair) {
  QColor night[kSchemeElements], standard[kSchemeElements];
  for (int i = 0; i < kSchemeElements; ++i) {
    night[i] = SchemeColours()[i].night;
    standard[i] = SchemeColours()[i].standard;
  }
  for (bool answer : {true, false}) {
    QApplication::setPalette(WithScheme(QApplication::palette(), night));
    int asked = 0;
    // The callback counts the questions and gives the answer of this round: true to repair the
    // colours, false to leave them.
    NightVision nv(nullptr, [&] {
      ++asked;
      return answer;
    });
    EXPECT_EQ(asked, 1);
    QColor now[kSchemeElements];
    ReadScheme(QApplication::palette(), now);
    // After a yes the standard colours are in force as soon as the constructor returns. After a no
    // the night colours stay.
    EXPECT_EQ(now[11], answer ? standard[11] : night[11]);  // window text
    // Switching on and off shows which colours were kept as the original. After a no these are the
    // night colours, so switching off brings them back.
    nv.Set(true);
    nv.Set(false);  // back to what was kept as the original
    ReadScheme(QApplication::palette(), now);
    EXPECT_EQ(now[12], answer ? standard[12] : night[12]);  // window
  }
  QApplication::setPalette(QPalette());
  int asked = 0;
  // The comma expression counts the question before it answers true, so a question wrongly asked
  // would show as 1.
  NightVision ordinary(nullptr, [&] { return ++asked, true; });
  EXPECT_EQ(asked, 0);  // ordinary colours: no question
}

TEST(AboutBox, CreditLinesTakeTheirStyleFromTheirLastCharacter) {
  // The bars cut the text into seven lines. A final tab makes a title, a line feed a heading, a
  // carriage return a name and a caret a picture; anything else is plain. The empty piece between
  // the two bars still counts as a plain line.
  const std::vector<CreditLine> lines =
      ParseCredits(QStringLiteral("Orbisto\t|(English version)\n|Name\r|148^|plain||x"));
  ASSERT_EQ(lines.size(), 7u);
  const CreditLine::Style styles[] = {
      CreditLine::kTitle, CreditLine::kHeading, CreditLine::kName, CreditLine::kPicture,
      CreditLine::kPlain, CreditLine::kPlain,   CreditLine::kPlain};
  // Heights follow the style, and the empty line takes the same 15 as other plain ones.
  const int heights[] = {21, 19, 17, 64, 15, 15, 15};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].style, styles[i]) << i;
    EXPECT_EQ(lines[i].height, heights[i]) << i;
  }
  // The closing style mark is not part of the text, as "148" without its caret shows too.
  EXPECT_EQ(lines[0].text, "Orbisto");
  EXPECT_EQ(lines[0].colour, QColor(255, 100, 100));
  EXPECT_EQ(lines[2].colour, QColor(100, 100, 255));
  EXPECT_EQ(lines[3].text, "148");
  EXPECT_FALSE(lines[4].bold);
}

TEST(AboutBox, CreditsScrollOnePixelPerTickAndStartAgain) {
  EnsureApplication();
  AboutBox box;
  CreditsScroller* c = box.credits();
  ASSERT_GT(c->totalHeight(), 0);
  // The test takes the starting offset as it finds it and does not assume 0.
  const int start = c->offset();
  c->Scroll();
  EXPECT_EQ(c->offset(), (start + 1) % c->totalHeight());
  // With the tick above this makes totalHeight ticks in all, one full turn. With a height of 3 and
  // a start at 0 the offsets would be 1, 2, 0.
  for (int i = 0; i < c->totalHeight() - 1; ++i) c->Scroll();
  EXPECT_EQ(c->offset(), start);  // after the last line the text starts again
  EXPECT_EQ(box.windowTitle(), "About Orbisto 1.0");
}

TEST(WindowOptions, DataFolderAndSplash) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string data;
    bool splash;
  };
  // The folder may follow as the next argument or after an equals sign. A final --data with no
  // value and an unknown option are both refused.
  const Case cases[] = {
      {{}, true, "", true},
      {{"--data", "/d"}, true, "/d", true},
      {{"--data=/e", "--no-splash"}, true, "/e", false},
      {{"--data"}, false, "", true},
      {{"--bogus"}, false, "", true},
  };
  for (const Case& c : cases) {
    WindowOptions o;
    std::string error;
    EXPECT_EQ(ParseWindowOptions(c.args, &o, &error), c.ok);
    // The options are compared only after success. A refusal has to supply an error text, and the
    // data and splash values in those rows are not looked at.
    if (c.ok) {
      EXPECT_EQ(o.dataDir, c.data);
      EXPECT_EQ(o.splash, c.splash);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace orbisto
