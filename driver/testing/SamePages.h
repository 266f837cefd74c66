// Whether two printed streams carry the same pages: each page's size and
// every line, with the count of differing lines and the first of them
// told on a failure (a whole page dump says nothing). Header only, tests.
#pragma once

#include "driver/testing/DriverPrinter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace driver::testing {

inline void ExpectSamePages(const Stream& expected, const Stream& received) {
  ASSERT_TRUE(expected.complete);
  ASSERT_TRUE(received.complete);
  ASSERT_EQ(received.pages.size(), expected.pages.size());
  for (std::size_t i = 0; i < expected.pages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(received.pages[i].width, expected.pages[i].width);
    EXPECT_EQ(received.pages[i].height, expected.pages[i].height);
    const auto& want = expected.pages[i].lines;
    const auto& got = received.pages[i].lines;
    std::size_t differing = 0;
    std::string first;
    auto note = [&](DWORD line, const std::string& what) {
      if (differing++ == 0) first = "line " + std::to_string(line) + ": " + what;
    };
    for (const auto& [line, data] : want) {
      auto found = got.find(line);
      if (found == got.end()) {
        note(line, "missing");
      } else if (found->second != data) {
        std::size_t at = 0;
        const auto& other = found->second.second;
        while (at < data.second.size() && at < other.size() && data.second[at] == other[at]) ++at;
        note(line, "starts " + std::to_string(data.first) + " / " + std::to_string(found->second.first) +
                       ", first differing byte " + std::to_string(at));
      }
    }
    for (const auto& [line, data] : got)
      if (!want.count(line)) note(line, "not expected");
    EXPECT_EQ(differing, 0u) << first;
  }
}

}  // namespace driver::testing
