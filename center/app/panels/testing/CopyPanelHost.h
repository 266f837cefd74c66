// The copy panel where the center holds it, for the panel's tests: a modal
// dialog on a thread of its own standing for the program's main window. It
// answers the questions the panel asks the main window (file view, chosen
// files, their count, the selected scan area) from the test's script and
// records every message of the panel's table. It holds a panel of the
// test's own (TestCopyPanel: the tasks a job makes and the advanced sheet
// are recorded and scripted) at the size of the main page's copy panel
// and, when asked, the real right-side sheet whose main page holds a real
// copy panel, for the header links.
#pragma once

#include "center/app/panels/CopyToControlDlg.h"
#include "center/app/shell/LeftSidePropSheet.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "platform/classlib/classlib.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace center::panels::testing {

// What a job handed the task it made.
struct TaskRecord {
  AIO_TASK_TYPE type = AIO_TASK_NONE;
  bool copyParams = false;
  bool printParams = false;
  int intentOrColour = -1;
  AIO_PRINT_LAYOUT output{};
  AIO_SCAN_AREA area{};
  std::string files;
  int brightness = 0;
  bool devmodeGiven = false;
  DEVMODEA devmode{};  // as it was at the call
  bool deviceGiven = false;
  std::string device;
  bool advancedGiven = false;
  AIO_ADV_SCAN_SETTINGS advanced{};  // as it was at the run
  int runs = 0;
};

struct Message {
  UINT message = 0;
  WPARAM wParam = 0;
  bool operator==(const Message&) const = default;
};

// The panel with its job's task and its advanced sheet in the test's hands.
class TestCopyPanel : public CopyToControlDlg {
 public:
  // The tasks made so far, and what each run answers.
  std::vector<std::shared_ptr<TaskRecord>> tasks;
  int taskAnswer = AIO_TASK_SUCCESS;
  // The sheet's turn: it may change the records and answers.
  std::function<int(AIO_ADV_SCAN_SETTINGS*, AIO_ADV_PRINT_SETTINGS*)> sheet;
  int sheetRuns = 0;
  // The task framework's own tasks instead of recorded ones.
  bool realTasks = false;

 protected:
  std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type) override;
  int RunSheet(AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print) override;
};

class CopyPanelHost : public CDialog {
 public:
  CopyPanelHost();
  ~CopyPanelHost() override { ::CloseHandle(jobDone); }
  CopyPanelHost(const CopyPanelHost&) = delete;
  CopyPanelHost& operator=(const CopyPanelHost&) = delete;

  // The main window's answers.
  BOOL fileView = FALSE;
  std::string files;  // 1531's text (NUL-separated when several)
  int fileCount = 0;  // 1625
  bool answerArea = false;  // 1526 writes `area`
  AIO_SCAN_AREA area{};
  // Every message of the panels' table, in order.
  std::vector<Message> messages;
  // Set when a job's result (1540) comes.
  HANDLE jobDone = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::vector<Message> of(UINT message) const;

  TestCopyPanel m_panel;
  // Made only with `withSheets`.
  std::unique_ptr<LeftSidePropSheet> m_leftSheet;
  std::unique_ptr<RightSidePropSheet> m_rightSheet;
  bool withSheets = false;
  std::function<void(HWND)> m_ready;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Runs the host modally on a thread of its own with the center's resources
// and the controls library started, as the center runs its main dialog.
class CopyPanelHostRun {
 public:
  // `prepare` runs on the host's thread before its window exists.
  explicit CopyPanelHostRun(bool withSheets = false, const std::function<void(CopyPanelHost&)>& prepare = {});
  ~CopyPanelHostRun();
  CopyPanelHostRun(const CopyPanelHostRun&) = delete;
  CopyPanelHostRun& operator=(const CopyPanelHostRun&) = delete;

  bool ready() const { return window_ != nullptr; }
  HWND window() const { return window_; }
  CopyPanelHost& host() { return host_; }
  TestCopyPanel& panel() { return host_.m_panel; }
  HWND item(int id) const { return ::GetDlgItem(host_.m_panel.m_hWnd, id); }
  // Runs `work` on the host's thread and waits for it (posted messages
  // before it are handled first).
  void onHost(const std::function<void()>& work) const;
  template <class Result>
  Result ask(const std::function<Result()>& work) const {
    Result result{};
    onHost([&] { result = work(); });
    return result;
  }

 private:
  CopyPanelHost host_;
  HMODULE resources_ = nullptr;
  std::mutex mutex_;
  std::condition_variable shown_;
  bool started_ = false;
  HWND window_ = nullptr;
  std::thread thread_;
};

}  // namespace center::panels::testing
