// The open-with panel where the file view's main page holds it, for the
// panel's tests, on a host of WindowOnThread.h: a child of a window that is
// the program's main window. That window answers the chosen
// file (1531) and records the results posted to it (1540). The panel is one
// of the test's own: the tasks it makes record what they were handed and
// answer from the test's script, or are the task framework's own. Header
// only.
#pragma once

#include "center/app/panels/OpenWithControlDlg.h"
#include "center/app/panels/testing/WindowOnThread.h"
#include "center/tasks/AIOBaseTask.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::panels::testing {

// What a task of the panel was handed.
struct OpenTaskCall {
  int type = 0;
  std::string entry;  // "files", "files and percent", "application"
  std::string files;
  int number = -100;  // the percent or the text flag
  bool deviceGiven = false;
  std::string device;
  bool applicationGiven = false;
  std::string application;
  bool run = false;
};

class OpenTask : public CAIOBaseTask {
 public:
  using CAIOBaseTask::SetTaskParams;
  OpenTask(int type, std::vector<OpenTaskCall>& calls, int answer) : calls_(calls), index_(calls.size()), answer_(answer) {
    calls_.push_back({});
    call().type = type;
  }
  int SetTaskParams(CString& files, int percent, const char* printer) override {
    call().entry = "files and percent";
    call().files = files.GetString();
    call().number = percent;
    device(printer);
    return 1;
  }
  int SetTaskParams(CString& files, const char* printer) override {
    call().entry = "files";
    call().files = files.GetString();
    device(printer);
    return 1;
  }
  int SetTaskParams(tagVIEWAPPINFO* application, CString& path, int ocr) override {
    call().entry = "application";
    call().files = path.GetString();
    call().number = ocr;
    call().applicationGiven = application != nullptr;
    if (application) call().application = application->szDisplayName;
    return 1;
  }
  int DoTask(CAIOReturn*) override {
    call().run = true;
    return answer_;
  }

 private:
  OpenTaskCall& call() { return calls_[index_]; }
  void device(const char* printer) {
    call().deviceGiven = printer != nullptr;
    if (printer) call().device = printer;
  }
  std::vector<OpenTaskCall>& calls_;
  std::size_t index_;
  int answer_;
};

class TestOpenWithPanel : public OpenWithControlDlg {
 public:
  std::vector<OpenTaskCall> calls;
  int answer = AIO_TASK_SUCCESS;
  // The task framework's own tasks instead of recorded ones.
  bool realTasks = false;

 protected:
  std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type) override {
    if (realTasks) return OpenWithControlDlg::NewTask(type);
    return std::make_unique<OpenTask>(type, calls, answer);
  }
};

class OpenWithMainWindow : public CWnd {
 public:
  OpenWithMainWindow() = default;
  ~OpenWithMainWindow() override { ::CloseHandle(resultCame); }
  OpenWithMainWindow(const OpenWithMainWindow&) = delete;
  OpenWithMainWindow& operator=(const OpenWithMainWindow&) = delete;

  std::string chosenFile;
  std::vector<WPARAM> results;  // of 1540, in order
  int askedForFile = 0;
  // Set at each result.
  HANDLE resultCame = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 1531) {
      ++askedForFile;
      if (lParam) *reinterpret_cast<CString*>(lParam) = CString(chosenFile.c_str());
      return 0;
    }
    if (message == 1540) {
      results.push_back(wParam);
      ::SetEvent(resultCame);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class OpenWithPanelWindow : public WindowOnThread<OpenWithMainWindow> {
 public:
  // The panel at the middle size (2) of the file view's page, as it starts.
  OpenWithPanelWindow() : WindowOnThread("panel") {
    start(CRect(0, 0, 280, 200), [this]() -> HWND {
      if (!panel_.Create(OpenWithControlDlg::kTemplate, &main())) return nullptr;
      // The page's places: the middle (and expanded) to y 90, the collapsed
      // one the header of 16 dialog units.
      CRect middle(0, 0, 258, 146), collapsed(0, 0, 258, 26);
      panel_.Init(collapsed, middle, middle);
      panel_.SetPanelSize(2);
      return panel_.m_hWnd;
    });
  }
  ~OpenWithPanelWindow() {
    stop([this] { panel_.DestroyWindow(); });
  }

  TestOpenWithPanel& panel() { return panel_; }
  void onPanel(const std::function<void()>& work) const { onThread(work); }

 private:
  TestOpenWithPanel panel_;
};

}  // namespace center::panels::testing
