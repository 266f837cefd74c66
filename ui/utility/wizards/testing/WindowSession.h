// A utility session for the wizards' tests: the window object made on the
// host's thread over the utility library's resources, its host callback
// recording every call with the file name or status it concerns, status
// queries answered from a script (the last state again once it is used
// up), and the session's retired objects collected at the end.
#pragma once

#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace wizards_testing {

struct Call {
  std::int32_t code = 0;
  std::string file;
};

class WindowSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    current = this;
    host.onHostThread([this] {
      // The companions as the library loads them: the buttons' pictures
      // are what takes their clicks.
      utility::LoadCompanionLibraries();
      window = new CXKUTabDlg;
      theCXKUTabDlg = window;
      window->m_pfnHostCallback = &record;
      window->m_sPrinterName = "Office Printer";
      window->m_InfoStruct.iStatus = 1;
      window->m_InkInfo.InkStyle = 2;
      window->m_InkInfo.iLogCartID1 = 80;
      window->m_InkInfo.iLogCartID2 = 48;
      return 1;
    });
  }
  void TearDown() override {
    host.onHostThread([] {
      // The window retired itself when its last window ended.
      if (theCXKUTabDlg) utility::RetireSession(theCXKUTabDlg);
      theCXKUTabDlg = nullptr;
      utility::CollectRetiredSessions();
      utility::FreeResourceLibrary();
      utility::FreeBitmapLibrary();
      return 1;
    });
    current = nullptr;
  }
  void scriptStates(const std::vector<int>& states) {
    std::lock_guard lock(mutex);
    for (int state : states) this->states.push_back(state);
  }
  std::vector<Call> calls() {
    std::lock_guard lock(mutex);
    return recorded;
  }
  std::vector<std::int32_t> codes() {
    std::vector<std::int32_t> result;
    for (const Call& call : calls()) result.push_back(call.code);
    return result;
  }
  bool waitForCode(std::int32_t code) {
    return ui.waitUntil([&] {
      for (const Call& call : calls())
        if (call.code == code) return true;
      return false;
    });
  }

  // The host's thread and loop; the library's code is this program's own.
  ui::testing::HostDouble host{"pnqtxkur.dll", "XKUFilterDllMsg"};
  platform::user::testing::UiDriver ui;
  CXKUTabDlg* window = nullptr;

 private:
  static std::int32_t record(std::int32_t code, void* data, std::int32_t, std::int32_t) {
    WindowSessionTest* test = current;
    std::lock_guard lock(test->mutex);
    Call call{code, {}};
    if (code == CBSendFile && data) call.file = static_cast<const char*>(data);
    if (code == CBGetStatus && data) {
      if (!test->states.empty()) {
        test->lastState = test->states.front();
        test->states.pop_front();
      }
      static_cast<STATUSINFO*>(data)->iStatus = test->lastState;
    }
    test->recorded.push_back(call);
    return 1;
  }
  static inline WindowSessionTest* current = nullptr;
  std::mutex mutex;
  std::vector<Call> recorded;
  std::deque<int> states;
  int lastState = 1;
};

}  // namespace wizards_testing
