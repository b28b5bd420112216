// The About object dialog: the report's sizes at other than 120 dots per
// inch, its pictures, and the results of its buttons.
#include "app/about_object_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <set>

#include "app/object_pictures.h"
#include "qt_application.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;

TEST(AboutObjectDialog, EnlargedSizes) {
  EXPECT_EQ(
      EnlargeReportFonts("\\f2\\fs26 A\\fs24\\ul B\\plain\\fs18 C\\fs15 D\\fs25 E\\fs260 F\\fs2 G"),
      "\\f2\\fs30 A\\fs28\\ul B\\plain\\fs22 C\\fs19 D\\fs25 E\\fs260 F\\fs2 G");
  EXPECT_EQ(EnlargeReportFonts("fs26 \\fs24"), "fs26 \\fs28");
}

TEST(AboutObjectDialog, EightDistinctPictures) {
  EnsureApplication();
  std::set<qint64> seen;
  for (int k = 0; k < 8; ++k) {
    const QImage picture = ObjectPicture(k);
    EXPECT_EQ(picture.size(), QSize(287, 70));
    seen.insert(static_cast<qint64>(
        qHashBits(picture.constBits(), static_cast<size_t>(picture.sizeInBytes()))));
  }
  EXPECT_EQ(seen.size(), 8u);
}

QPushButton* Button(QWidget& dialog, const char* text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Center and Follow close the dialog with their request; Close with none.
// Below the horizon both are refused with a message and the dialog stays.
TEST(AboutObjectDialog, ButtonsAndTheHorizon) {
  EnsureApplication();
  const std::string report = "{\\rtf1\\ansi\\f0\\fs26 Jupiter\\par\\par}";
  for (const char* name : {"Center", "Follow", "Close"}) {
    AboutObjectDialog dialog(report, 2, false);
    EXPECT_EQ(dialog.ReportView()->toPlainText().left(7), "Jupiter");
    ASSERT_NE(Button(dialog, name), nullptr) << name;
    dialog.show();
    QTest::mouseClick(Button(dialog, name), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << name;
    EXPECT_EQ(dialog.Result().centre, std::string(name) == "Center");
    EXPECT_EQ(dialog.Result().follow, std::string(name) == "Follow");
  }
  for (const char* name : {"Center", "Follow"}) {
    AboutObjectDialog dialog(report, 2, true);
    dialog.show();
    // The refusal is a message box; close it as soon as it shows.
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QMessageBox")) w->close();
    });
    QTest::mouseClick(Button(dialog, name), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << name;
    EXPECT_FALSE(dialog.Result().centre || dialog.Result().follow) << name;
  }
  AboutObjectDialog dialog(report, 2, false);
  EXPECT_FALSE(Button(dialog, "Help")->isEnabled());
  EXPECT_NE(Button(dialog, "Print"), nullptr);
}

}  // namespace
}  // namespace orbisto
