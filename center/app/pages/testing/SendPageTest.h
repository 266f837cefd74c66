// What the send pages' unit tests share: the center's resources on the
// controls' code page in an English locale, the page of class `Page` on
// its host with tasks that record into `script`, and a person's clicks.
// Header only.
#pragma once

#include "center/app/pages/testing/SendPageWindow.h"
#include "center/app/pages/testing/SendTasks.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "platform/base/base.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace center::pages::testing {

template <class Page>
class SendPageTest : public ::testing::Test {
 protected:
  // Clicks land `pressShift` pixels left and right of a control's middle in
  // turn.
  explicit SendPageTest(int pressShift) : pressShift_(pressShift) {}

  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(resources.module(), nullptr);
    panels::testing::setUserLocale("00000409");
    GetDevModeHolder().SetScanDeviceName("");
  }
  void TearDown() override { page.reset(); }
  void makePage(LRESULT fileView) {
    page = std::make_unique<SendPageWindow<ScriptedPage<Page>>>(std::make_unique<ScriptedPage<Page>>(script),
                                                                 fileView);
  }
  HWND control(int id) { return page->control(id); }
  // A click as a person's, never twice on one spot.
  bool press(int id) {
    RECT client{};
    ::GetClientRect(control(id), &client);
    const int shift = (++presses % 2) ? -pressShift_ : pressShift_;
    return ui.clickAt(control(id), POINT{client.right / 2 + shift, client.bottom / 2});
  }
  std::vector<SendTaskCall> calls() {
    return page->template read<std::vector<SendTaskCall>>([&] { return script.calls; });
  }
  int goBacks() { return page->goBackCalls(); }

  center::testing::CenterResources resources;
  SendTaskScript script;
  std::unique_ptr<SendPageWindow<ScriptedPage<Page>>> page;
  platform::user::testing::UiDriver ui;
  int presses = 0;

 private:
  int pressShift_;
};

}  // namespace center::pages::testing
