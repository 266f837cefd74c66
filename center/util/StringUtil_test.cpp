/*
 * Checks that writing to a lent buffer leaves the source string alone and that an empty text still
 * gives a buffer, not null.
 */
#include "center/util/StringUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringUtilTest, ALentBufferIsAWritableCopyOfExactlyTheTextAndItsNul) {
  CStringUtil lender;
  const CString first("C:\\Scans\\photo.jpg");
  char* buffer = lender.GetBuffer(first);
  ASSERT_NE(buffer, nullptr);
  EXPECT_STREQ(buffer, "C:\\Scans\\photo.jpg");
  buffer[0] = 'D';
  EXPECT_EQ(first, CString("C:\\Scans\\photo.jpg")) << "the string itself is not lent";
  // This call frees the first buffer, so the earlier pointer must not be used from here on.
  char* empty = lender.GetBuffer(CString());
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
}

}  // namespace
