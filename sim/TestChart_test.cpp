/*
 * Checks the chart by its bytes: sizes from nothing to a full page come back exact and repeatable,
 * and a page of 584 rows has the expected colours at chosen pixels. The positions are worked out
 * here with the same formulas as in draw(), so a change of layout there has to be repeated here.
 */
#include "sim/TestChart.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace sim {
namespace {

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// Does no bounds check, so the pixel must lie wholly in the chart: in 700000 bytes row 583 has
// only 400 bytes, which ends its whole pixels at x = 132.
Rgb at(const std::vector<std::uint8_t>& chart, int x, int y) {
  const std::size_t i = static_cast<std::size_t>(y) * TestChart::kRowBytes + static_cast<std::size_t>(x) * 3;
  return {chart[i], chart[i + 1], chart[i + 2]};
}

constexpr Rgb kBlack{0, 0, 0};

TEST(TestChart, IsTheSameForTheSameSizeAndHasExactlyThatSize) {
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{1000}, TestChart::kRowBytes * 3 + 7, std::size_t{700000}}) {
    const std::vector<std::uint8_t> chart = TestChart::draw(size);
    EXPECT_EQ(chart.size(), size);
    EXPECT_EQ(chart, TestChart::draw(size)) << size;
  }
}

// What a person looks for: marks at the four corners, the title, a grey
// gradient from dark to light, the colour patches in their order.
TEST(TestChart, APageShowsItsMarksTitleGradientAndColourPatches) {
  const std::vector<std::uint8_t> chart = TestChart::draw(700000);
  const int rows = TestChart::rowsOf(chart.size());
  // Ends the test on another height, because the radius of 12 and the row offsets below are chosen
  // for this one.
  ASSERT_EQ(rows, 584);  // the last one cut
  const int width = TestChart::kWidth;
  const int radius = 12;
  const int inset = radius + 6;
  for (const auto& [x, y] : {std::pair{inset, inset}, std::pair{width - 1 - inset, inset},
                             std::pair{inset, rows - 1 - inset}, std::pair{width - 1 - inset, rows - 1 - inset}}) {
    EXPECT_EQ(at(chart, x, y), kBlack) << x << "," << y;                         // the cross's centre
    // 6 * 6 + 6 * 6 = 72 is below the ring's 121, and the point is off both arms.
    EXPECT_EQ(at(chart, x + radius / 2, y + radius / 2), (Rgb{255, 255, 255}));  // inside the ring
  }

  int titleDots = 0;
  for (int y = rows * 8 / 100; y < rows * 8 / 100 + 21; ++y)
    for (int x = 0; x < width; ++x) titleDots += at(chart, x, y) == kBlack;
  // The page frame alone adds 2 * 21 = 42 black pixels here, far too few to pass without the
  // title.
  EXPECT_GT(titleDots, 500);

  const int gradientRow = rows * 25 / 100 + 10;
  EXPECT_EQ(at(chart, 20, gradientRow), kBlack);
  EXPECT_EQ(at(chart, width - 21, gradientRow), (Rgb{255, 255, 255}));
  for (int x = 21; x < width - 20; ++x) {
    const Rgb left = at(chart, x - 1, gradientRow);
    const Rgb here = at(chart, x, gradientRow);
    EXPECT_EQ(here.red, here.green);
    EXPECT_LE(left.red, here.red) << x;
  }

  const int patchRow = rows * 50 / 100 + 20;
  const int patchWidth = (width - 40) / 8;
  const Rgb expected[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255}, {0, 255, 255},
                          {255, 0, 255}, {255, 255, 0}, kBlack,      {255, 255, 255}};
  // The middle is 22 pixels into a patch 41 wide, clear of its outline.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(at(chart, 20 + i * patchWidth + patchWidth / 2, patchRow), expected[i]) << i;
}

}  // namespace
}  // namespace sim
