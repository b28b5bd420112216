// A right double click in the started window: the object under the cursor is
// reported, and the report's Center turns the view to it and marks it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/about_object_dialog.h"
#include "app/application.h"
#include "core/sky_state.h"
#include "interaction/select_object_dialog.h"
#include "interaction/sky_view.h"
#include "objects/selected_object.h"
#include "qt_application.h"

namespace orbisto {
namespace {

TEST(IdentificationWindow, RightDoubleClickThenCenter) {
  testing::EnsureApplication();
  const WindowOptions options{.dataDir = {},
                              .splash = false,
                              .quietStartup = true,
                              .saveConfiguration = false,
                              .configPath = {}};
  OrbistoApplication app(options);
  if (!app.Start()) GTEST_SKIP() << "no planetary theory in " << app.installPath();
  QApplication::processEvents();

  // Answers the dialogs as they come: the first line of a Select an object
  // question, then Center in the report.
  int reports = 0, questions = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* select = qobject_cast<SelectObjectDialog*>(modal)) {
      ++questions;
      select->accept();
    } else if (auto* about = qobject_cast<AboutObjectDialog*>(modal)) {
      ++reports;
      for (QPushButton* b : about->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Center")) b->click();
    }
  });
  answer.start(50);

  SkyView* view = app.skyView();
  const QPoint at(view->width() / 4, view->height() / 3);  // above the horizon, off the centre
  QTest::mouseDClick(view, Qt::RightButton, Qt::NoModifier, at);
  QApplication::processEvents();
  answer.stop();

  EXPECT_EQ(reports, 1);
  EXPECT_LE(questions, 1);
  const SelectedObject& selected = app.selected();
  ASSERT_TRUE(selected.marked);
  double x, y;
  ASSERT_GT(app.view().ProjectToScreen(selected.azimuth, selected.altitude, x, y), 0);
  EXPECT_NEAR(x, app.view().centreX, 1.0);
  EXPECT_NEAR(y, app.view().centreY, 1.0);
  EXPECT_FALSE(app.sky().followOn);
}

}  // namespace
}  // namespace orbisto
