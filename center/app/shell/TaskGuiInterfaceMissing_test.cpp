// The center's task dialog bridge where the task dialogs library is not
// what it should be: absent from the program's folder, or there without
// its entry. Two programs of their own folders run these tests.
#include "center/app/shell/TaskGuiInterface.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::user::testing::UiDriver;

std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1);
}

std::vector<std::string> loads() {
  std::ifstream log(platform::rootPath() + "/task-dialogs-loads.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// Every type answers 1 and nothing shows; a library that is there (without
// the entry) is loaded and freed again for each call.
TEST(TaskGuiInterfaceMissingTest, EveryCallAnswersOneAndShowsNothing) {
  const bool there = GetFileAttributesA((programFolder() + "pnqtatg.so").c_str()) != INVALID_FILE_ATTRIBUTES;
  std::vector<std::string> expected;
  for (int type : {13, 21, 23, 11, 8, 14, 18}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(CTaskGuiInterface().DisplayTaskDlg(type, 0, nullptr, nullptr), 1);
    EXPECT_EQ(GetModuleHandleA((programFolder() + "pnqtatg.dll").c_str()), nullptr);
    EXPECT_TRUE(UiDriver().topLevelWindows().empty());
    if (there) expected.insert(expected.end(), {"load", "free"});
  }
  EXPECT_EQ(loads(), expected);
}

}  // namespace
