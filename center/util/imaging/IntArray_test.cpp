/*
 * Checks that copying replaces the whole content and gives separate storage, and that a lookup
 * returns the lowest matching index or -1. The helpers reach the elements through GetArray, which
 * hands out the inner array for filling and reading.
 */
#include "center/util/imaging/IntArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> contents(CIntArray& array) {
  CArray<int, int&>* inner = array.GetArray();
  return std::vector<int>(inner->GetData(), inner->GetData() + inner->GetSize());
}

void fill(CIntArray& array, std::vector<int> values) {
  for (int& value : values) array.GetArray()->Add(value);
}

TEST(IntArrayTest, AssignmentLeavesExactlyTheOtherArraysElements) {
  CIntArray longer;
  fill(longer, {7, 8, 9});
  CIntArray shorter;
  fill(shorter, {1, 2});
  longer = shorter;
  EXPECT_EQ(contents(longer), (std::vector<int>{1, 2}));
  EXPECT_EQ(longer.Find(9), -1);
  EXPECT_EQ(longer.Find(2), 1);
  // The alias makes this a self-assignment at run time without writing `longer = longer`.
  CIntArray& same = longer;
  longer = same;
  EXPECT_EQ(contents(longer), (std::vector<int>{1, 2})) << "self-assignment changes nothing";
  CIntArray copy(longer);
  EXPECT_EQ(contents(copy), (std::vector<int>{1, 2}));
  // SetAt takes its element as int&, so the value needs a named variable.
  int five = 5;
  copy.GetArray()->SetAt(0, five);
  EXPECT_EQ(longer.Find(5), -1) << "a copy owns its own elements";
}

TEST(IntArrayTest, FindAnswersTheFirstMatchingIndex) {
  CIntArray empty;
  EXPECT_EQ(empty.Find(0), -1);
  CIntArray sizes;
  fill(sizes, {4, 11, 4, -3});
  struct Case {
    int value, index;
  } cases[] = {{4, 0}, {11, 1}, {-3, 3}, {0, -1}};
  for (const Case& c : cases) EXPECT_EQ(sizes.Find(c.value), c.index) << c.value;
}

}  // namespace
