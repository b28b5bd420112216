// Smooth drawing: the same chart with soft edges. Lines spread over a second
// row or column, and nothing moves by more than a pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "chart_fixture.h"

namespace orbisto {
namespace {

using test::ChartFixture;

bool Lit(const QImage& img, int x, int y, int threshold) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return false;
  const QRgb p = img.pixel(x, y);
  return std::max({qRed(p), qGreen(p), qBlue(p)}) > threshold;
}

// Lit pixels of `a` (brighter than threshold) with no pixel of `b` lit at all
// within one pixel.
int Strays(const QImage& a, const QImage& b, int threshold) {
  int strays = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (!Lit(a, x, y, threshold)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = Lit(b, x + dx, y + dy, 0);
      if (!near) ++strays;
    }
  return strays;
}

// Rows lit in one column, as runs of consecutive rows.
std::vector<int> RunLengths(const QImage& img, int x, int top, int bottom) {
  std::vector<int> runs;
  int run = 0;
  for (int y = top; y <= bottom; ++y) {
    if (Lit(img, x, y, 0)) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

class SmoothDrawing : public testing::Test {
 protected:
  void SetUp() override {
    f.options().showCoordinates = true;  // the altitude ruler and the azimuth scale
    f.options().showStarNames = true;
    f.options().starNameStyle = 1;
    // Away from the ruler down the centre column.
    f.AddBrightStar(190, 60, 0.5, "M2", 2061);  // a coloured disc with its name
    f.AddBrightStar(165, 58, 2.5, "A0", 1790);  // a small white disc with its name
    f.AddBrightStar(196, 63, 4.5, "A0");        // one grey pixel
    f.view.zoom = 2;
  }

  QImage Render(bool smooth) {
    f.inputs.smooth = smooth;
    return f.Render();
  }

  ChartFixture f;
};

TEST_F(SmoothDrawing, LinesSpreadOverTwoRowsAndNothingMoves) {
  const QImage hard = Render(false), soft = Render(true);
  ASSERT_FALSE(hard.isNull());
  ASSERT_FALSE(soft.isNull());
  EXPECT_NE(hard, soft);
  // The ruler's ticks are horizontal lines across the centre column: one row
  // each with hard edges, two with smooth ones (down to above the azimuth
  // scale's letters).
  const int cx = static_cast<int>(f.view.centreX) + 2,
            height = static_cast<int>(f.view.ViewHeight());
  const std::vector<int> hardRuns = RunLengths(hard, cx, 0, height - 45);
  const std::vector<int> softRuns = RunLengths(soft, cx, 0, height - 45);
  ASSERT_GE(hardRuns.size(), 5u);
  ASSERT_EQ(softRuns.size(), hardRuns.size());
  for (size_t i = 0; i < hardRuns.size(); ++i) {
    EXPECT_EQ(hardRuns[i], 1) << i;
    EXPECT_EQ(softRuns[i], 2) << i;
  }
  // Every pixel of either chart has a lit neighbour in the other: discs,
  // names, ticks and letters stay where they were, to within a pixel. Faint
  // blended edges of the smooth chart are not asked to have one.
  EXPECT_EQ(Strays(hard, soft, 0), 0);
  EXPECT_EQ(Strays(soft, hard, 40), 0);
}

// With smooth drawing off the pass draws what it always drew: the same
// picture as a pass that never heard of the option.
TEST_F(SmoothDrawing, OffIsTheHardEdgedChart) {
  const QImage before = f.Render();  // the fixture's inputs, smooth left as made
  EXPECT_FALSE(DrawingPassInputs{}.smooth);
  EXPECT_EQ(Render(false), before);
}

}  // namespace
}  // namespace orbisto
