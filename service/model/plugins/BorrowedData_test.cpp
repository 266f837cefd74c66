#include "service/model/plugins/BorrowedData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string text(const Data& data) { return std::string(reinterpret_cast<const char*>(data.getBuffer()), data.size()); }

struct Case {
  const char* name;
  std::function<void(Data&)> change;
  std::string expected;
};

// Whatever is done with the view, the owner's bytes stay as they were and
// the view shows what a Data that owned a copy would show.
TEST(BorrowedDataTest, ActsAsACopyAndNeverWritesTheOwnersBytes) {
  const std::vector<Case> cases = {
      {"read", [](Data&) {}, "abcdef"},
      {"consume", [](Data& d) { d.consume(2, false); }, "cdef"},
      {"consume more than there is", [](Data& d) { d.consume(7, true); }, "abcdef"},
      {"consume then append", [](Data& d) {
         d.consume(4, false);
         const unsigned char tail[] = {'x', 'y'};
         d.append(tail, 2);
       }, "efxy"},
      {"append itself", [](Data& d) { d.append(d); }, "abcdefabcdef"},
      {"put bytes", [](Data& d) {
         const unsigned char last[] = {'Z', 'Z'};
         d.putBytes(last, 2);
       }, "ZZ"},
      {"clear", [](Data& d) { d.clear(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string owner = "abcdef";
    BorrowedData view(reinterpret_cast<const unsigned char*>(owner.data()), static_cast<int>(owner.size()));
    Data& data = view;
    c.change(data);
    EXPECT_EQ(text(data), c.expected);
    EXPECT_EQ(text(Data(data)), c.expected);
    EXPECT_EQ(owner, "abcdef");
  }
}

TEST(BorrowedDataTest, ReadsInPlaceUntilChanged) {
  const unsigned char owner[] = {1, 2, 3, 4};
  BorrowedData view(owner, 4);
  view.consume(1, true);
  EXPECT_EQ(view.getBuffer(), owner + 1);
  view.setTransferred(3);
  view.setErrorCode(ERROR_ACCESS_DENIED);
  const unsigned char more[] = {9};
  view.append(more, 1);
  EXPECT_NE(view.getBuffer(), owner + 1);
  EXPECT_EQ(view.size(), 4);
  // The words beside the bytes survive the copy.
  EXPECT_EQ(view.getTransferred(), 3);
  EXPECT_EQ(view.getErrorCode(), ERROR_ACCESS_DENIED);
}

TEST(BorrowedDataTest, ANullOrEmptySourceIsEmpty) {
  BorrowedData none(nullptr, 5);
  EXPECT_EQ(none.size(), 0);
  const unsigned char one[] = {1};
  BorrowedData empty(one, 0);
  EXPECT_EQ(empty.size(), 0);
}

}  // namespace
