// "Print setup...": the two check boxes as one choice, what the dialog shows
// on opening, and the factors it accepts.
#include "interaction/print_setup_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "qt_application.h"

namespace orbisto {
namespace {

// A saved factor of 1.0 stands for printing like the screen. The field then offers 2, whereas any
// saved enlargement, here 1.75, is shown as it is.
TEST(PrintSetupDialog, OpensOnTheSavedChoice) {
  testing::EnsureApplication();
  PrintSetupDialog like(1.0);
  EXPECT_TRUE(like.likeScreen()->isChecked());
  EXPECT_FALSE(like.increase()->isChecked());
  EXPECT_EQ(like.factorField()->text(), "2");  // the proposal
  PrintSetupDialog larger(1.75);
  EXPECT_FALSE(larger.likeScreen()->isChecked());
  EXPECT_TRUE(larger.increase()->isChecked());
  EXPECT_EQ(larger.factorField()->text(), "1.75");
}

// Both directions are tried, since each box has to clear the other.
TEST(PrintSetupDialog, TickingOneBoxUnticksTheOther) {
  testing::EnsureApplication();
  PrintSetupDialog d(1.0);
  d.increase()->setChecked(true);
  EXPECT_FALSE(d.likeScreen()->isChecked());
  d.likeScreen()->setChecked(true);
  EXPECT_FALSE(d.increase()->isChecked());
}

TEST(PrintSetupDialog, FactorsAcceptedAndRefused) {
  testing::EnsureApplication();
  struct Case {
    bool like;
    const char* text;
    bool accepted;
    double factor;
  };
  // The range is 0 to 100 with both ends included, so 100 passes and 100.01 does not. Text that is
  // no number, an empty field and nan are refused as well.
  const Case cases[] = {
      {true, "abc", true, 1.0},  // like on the screen: the field is not read
      {false, "3.5", true, 3.5},   {false, "0", true, 0},   {false, "100", true, 100},
      {false, "100.01", false, 0}, {false, "-1", false, 0}, {false, "abc", false, 0},
      {false, "nan", false, 0},    {false, "", false, 0},
  };
  for (const Case& c : cases) {
    PrintSetupDialog d(1.0);
    int refusals = 0;
    // Stands in for the message shown to the user, so the test can count refusals and check which
    // text is asked for.
    d.showRefusal = [&](int id) {
      EXPECT_EQ(id, 20864);
      ++refusals;
    };
    (c.like ? d.likeScreen() : d.increase())->setChecked(true);
    d.factorField()->setText(c.text);
    d.accept();
    // result() is QDialog's own closing code, while Result() below is the chosen factor; the two
    // differ only in case.
    EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.text;
    EXPECT_EQ(refusals, c.accepted ? 0 : 1) << c.text;
    if (c.accepted) {
      EXPECT_EQ(d.Result(), c.factor) << c.text;
    } else {
      EXPECT_EQ(d.Result(), 1.0) << "kept as it was: " << c.text;
    }
  }
}

}  // namespace
}  // namespace orbisto
