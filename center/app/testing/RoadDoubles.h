// What the program doubles at the end of a center's road received, for the
// end-to-end tests: the scan application double's runs and the pages of the
// printer double a fax goes to. Header only.
#pragma once

#include "center/testing/TaskFiles.h"
#include "platform/base/base.h"
#include "ui/testing/PrinterDouble.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace center::app::testing {

// The file the application double was started on, and its bytes.
struct ApplicationRun {
  std::string file;
  std::string bytes;
};

// The one run of the application double so far: started as `program` on a
// file, whose size as the program found it is the size of the file read
// now. Call under ASSERT_NO_FATAL_FAILURE.
inline void expectOneApplicationRun(const char* program, ApplicationRun& run) {
  const auto started = center::testing::applicationRuns();
  ASSERT_EQ(started.size(), 1u);
  const std::vector<std::string>& words = started[0];
  // The program, the file (and its size as the program found it).
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words.front(), program);
  run.file = words[words.size() - 2];
  run.bytes = center::testing::fileText(run.file);
  EXPECT_EQ(words.back(), std::to_string(run.bytes.size()));
}

// The pages the printer double received, each its tab-separated fields.
inline std::vector<std::vector<std::string>> printerDoublePages() {
  std::vector<std::vector<std::string>> pages;
  std::ifstream log(platform::rootPath() + "/" + ui::testing::kDoublePagesLog);
  for (std::string line; std::getline(log, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    pages.push_back(fields);
  }
  return pages;
}

}  // namespace center::app::testing
