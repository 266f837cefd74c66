// A right-side task page as the main dialog holds it, for the task pages'
// tests: on a thread of its own with a message loop, in a tab-less sheet of
// the test's own (the main right side page at index 0, the page at 1) on a
// window that is the program's main window. That window answers the view
// (1537), the chosen files (1531, zero-separated as the file list gives
// them) and the area selected in the preview (1526), records what the page
// sends it and the files it is asked to show in the file view; the sheet
// counts Back. The tasks a page makes answer from a script and record what
// they were handed. A test drives the page with the test driver and reads
// or calls it on its thread (onPage). Header only.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/panels/ScanToControlDlg.h"
#include "center/controls/ControlsModule.h"
#include "center/tasks/AIOBaseTask.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace center::pages::testing {

// What a task was handed, and whether it was run.
struct TaskCall {
  int type = 0;
  std::string setUp;  // the set-up entry reached: "scan to app", "scan to file", "pdf", "files", "document"
  int intent = -100, quality = -100;
  std::string application;  // the record's display name
  AIO_SCAN_AREA area{};
  std::string device;
  int mode = -100;  // the prompt mode, the PDF's saving flag or the files' text flag
  std::string paths;  // the files or the document, zeros kept
  bool run = false;
};

// The tasks' answers per type, in turn (the last one stays; none: 1), and
// the file a scan to file reports.
struct TaskScript {
  std::map<int, std::deque<int>> answers;
  std::string filePath = "C:\\Scans\\page.jpg";
  std::vector<TaskCall> calls;
};

class RecordingTask : public CAIOBaseTask {
 public:
  RecordingTask(int type, TaskScript& script) : script_(script), index_(script.calls.size()) {
    script_.calls.push_back({});
    call().type = type;
  }
  int SetTaskParams(int intent, int use, tagVIEWAPPINFO* application, AIO_SCAN_AREA area, const char* printer,
                    int mode) override {
    fill("scan to app", intent, use, area, printer, mode);
    call().application = application ? application->szDisplayName : "";
    return 1;
  }
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int mode) override {
    fill("scan to file", intent, use, area, printer, mode);
    return 1;
  }
  int SetTaskParams(AIO_SCAN_AREA area, int flag, const char* printer) override {
    fill("pdf", -100, -100, area, printer, flag);
    return 1;
  }
  int SetTaskParams(tagVIEWAPPINFO* application, CString& paths, int ocr) override {
    call().setUp = "files";
    call().application = application ? application->szDisplayName : "";
    call().paths.assign(paths.GetString(), static_cast<size_t>(paths.GetLength()));
    call().mode = ocr;
    return 1;
  }
  int SetTaskParams(CString& path) override {
    call().setUp = "document";
    call().paths = path.GetString();
    return 1;
  }
  int DoTask(CAIOReturn* result) override {
    call().run = true;
    std::deque<int>& answers = script_.answers[call().type];
    int answer = 1;
    if (!answers.empty()) {
      answer = answers.front();
      if (answers.size() > 1) answers.pop_front();
    }
    if (answer == 1) result->SetFilePath(CString(script_.filePath.c_str()));
    return answer;
  }

 private:
  TaskCall& call() { return script_.calls[index_]; }
  void fill(const char* setUp, int intent, int use, AIO_SCAN_AREA area, const char* printer, int mode) {
    call().setUp = setUp;
    call().intent = intent;
    call().quality = use;
    call().area = area;
    call().device = printer ? printer : "(none)";
    call().mode = mode;
  }
  TaskScript& script_;
  std::size_t index_;
};

struct Sent {
  UINT message;
  WPARAM wParam;
  bool operator==(const Sent&) const = default;
};

class TaskPageMainWindow : public CWnd, public ScannedFileViewer {
 public:
  LRESULT fileView = 0;
  std::string selectedPaths;  // zero-separated
  AIO_SCAN_AREA selectedArea{1.0f, 2.0f, 3.0f, 4.0f, 0};
  std::vector<Sent> sent;
  std::vector<std::string> filesShown;  // "<folder>|<name>"

  BOOL ShowFileInFileView(CString folder, CString file) override {
    filesShown.push_back(std::string(folder.GetString()) + "|" + file.GetString());
    return TRUE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case AIO_MSG_IS_FILE_VIEW:
        return fileView;
      case 1531:
        sent.push_back({message, wParam});
        if (lParam)
          *reinterpret_cast<CString*>(lParam) =
              CString(selectedPaths.data(), static_cast<int>(selectedPaths.size()));
        return 0;
      case 1526:
        sent.push_back({message, wParam});
        if (lParam) *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = selectedArea;
        return 0;
      case AIO_MSG_PAGE_CHANGED:
      case AIO_MSG_PRINT_KIOSK:
        sent.push_back({message, wParam});
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

class RecordingSheet : public CPropertySheet, public AIORSSheetLink {
 public:
  int goBackCalls = 0;
  void GoBack() override { ++goBackCalls; }
};

// The user's locale ("00000409" English, "00000411" Japanese ...).
inline void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

template <class Page>
class TaskPageWindow {
 public:
  // The page shown in the file view (`fileView`) or the scan view.
  TaskPageWindow(std::unique_ptr<Page> page, bool fileView, const std::string& selectedPaths = "")
      : page_(std::move(page)) {
    InitControlsDLL();
    main_.fileView = fileView ? 1 : 0;
    main_.selectedPaths = selectedPaths;
    thread_ = std::make_unique<platform::user::testing::WindowThread>([this] {
      program_ = std::make_unique<CWinThread>();
      if (!main_.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 460), nullptr, 0)) return;
      program_->m_pMainWnd = &main_;
      sheet_.AddPage(&mainPage_);
      sheet_.AddPage(page_.get());
      if (!sheet_.Create(&main_, WS_CHILD | WS_VISIBLE)) return;
      if (CTabCtrl* tabs = sheet_.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      if (!sheet_.SetActivePage(page_.get())) return;
      page_->OnPageShown();
      window_ = page_->m_hWnd;
    });
    if (!window_) throw std::runtime_error("the page could not be made");
  }
  ~TaskPageWindow() {
    platform::user::runOnWindowThread(
        window_,
        [this] {
          sheet_.DestroyWindow();
          main_.DestroyWindow();
          program_.reset();
        },
        120000);
    thread_.reset();
  }
  TaskPageWindow(const TaskPageWindow&) = delete;
  TaskPageWindow& operator=(const TaskPageWindow&) = delete;

  HWND window() const { return window_; }
  HWND control(int id) const { return ::GetDlgItem(window_, id); }
  Page& page() { return *page_; }
  TaskPageMainWindow& main() { return main_; }
  MainRightSidePage& mainPage() { return mainPage_; }
  // Leaves the page for the main page and shows it again, as the sheet does.
  void showAgain() {
    onPage([&] {
      sheet_.SetActivePage(0);
      sheet_.SetActivePage(page_.get());
      page_->OnPageShown();
    });
  }
  void onPage(const std::function<void()>& work) const {
    if (!platform::user::runOnWindowThread(window_, work, 120000)) throw std::runtime_error("the page did not answer");
  }
  template <class Result>
  Result read(const std::function<Result()>& work) const {
    Result result{};
    onPage([&] { result = work(); });
    return result;
  }
  std::vector<Sent> sentOf(UINT message) const {
    return read<std::vector<Sent>>([&] {
      std::vector<Sent> found;
      for (const Sent& each : main_.sent)
        if (each.message == message) found.push_back(each);
      return found;
    });
  }
  int goBackCalls() const { return read<int>([&] { return sheet_.goBackCalls; }); }

 private:
  TaskPageMainWindow main_;
  std::unique_ptr<CWinThread> program_;
  RecordingSheet sheet_;
  MainRightSidePage mainPage_;
  std::unique_ptr<Page> page_;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
  HWND window_ = nullptr;
};

}  // namespace center::pages::testing
