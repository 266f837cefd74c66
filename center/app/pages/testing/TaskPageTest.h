// What the task pages' unit tests share: the center's resources in an
// English locale with a scan device named, the page of class `Page` on its
// host (TaskPageWindow.h) with tasks that record into `tasks`, and a
// person's clicks. Header only.
#pragma once

#include "center/app/pages/testing/TaskPageWindow.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace center::pages::testing {

// A page of class `Page` whose tasks record into the test's script.
template <class Page>
class RecordingPage : public Page {
 public:
  explicit RecordingPage(TaskScript& tasks) : tasks_(tasks) {}

 protected:
  CAIOBaseTask* NewTask(AIO_TASK_TYPE type) override { return new RecordingTask(type, tasks_); }

 private:
  TaskScript& tasks_;
};

template <class Page>
class TaskPageTest : public ::testing::Test {
 protected:
  // Clicks land `pressShift` pixels left and right of a control's middle in
  // turn.
  explicit TaskPageTest(int pressShift) : pressShift_(pressShift) {}

  void SetUp() override {
    ASSERT_NE(resources_.module(), nullptr);
    setUserLocale("00000409");
    GetDevModeHolder().SetScanDeviceName("Office Scanner");
  }
  void TearDown() override {
    page_.reset();
    GetDevModeHolder().SetScanDeviceName("");
  }
  void openPage(bool fileView, const std::string& paths = "") {
    page_.reset();
    page_ = std::make_unique<TaskPageWindow<RecordingPage<Page>>>(std::make_unique<RecordingPage<Page>>(tasks),
                                                                  fileView, paths);
  }
  HWND control(int id) const { return page_->control(id); }
  bool press(int id) {
    HWND window = control(id);
    RECT client{};
    ::GetClientRect(window, &client);
    const int shift = (++presses_ % 2) ? -pressShift_ : pressShift_;
    return ui.clickAt(window, POINT{client.right / 2 + shift, client.bottom / 2});
  }
  // `id` pressed; waits until the page went back.
  void pressUntilBack(int id) {
    const int before = page_->goBackCalls();
    ASSERT_TRUE(press(id));
    ASSERT_TRUE(ui.waitUntil([&] { return page_->goBackCalls() > before; }));
  }
  std::vector<TaskCall> calls() {
    return page_->template read<std::vector<TaskCall>>([&] { return tasks.calls; });
  }

  center::testing::CenterResources resources_;
  TaskScript tasks;
  platform::user::testing::UiDriver ui;
  std::unique_ptr<TaskPageWindow<RecordingPage<Page>>> page_;
  int presses_ = 0;

 private:
  int pressShift_;
};

}  // namespace center::pages::testing
