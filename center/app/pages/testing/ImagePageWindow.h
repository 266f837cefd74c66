// The network main page or the modify-image page as the main dialog holds
// it, for their tests, on the host of TaskPageHost.h. The main window
// answers the view (1537), the chosen file (1531) and the scan area (1526)
// and counts being disabled. The page is one of the test's own whose tasks
// record what they were handed and answer from the test's script. Header
// only.
#pragma once

#include "center/app/pages/testing/TaskPageHost.h"
#include "center/app/panels/testing/TaskAnswers.h"
#include "center/tasks/AIOBaseTask.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::pages::testing {

struct ImageTaskCall {
  int type = 0;
  std::string entry;  // "query", "scan to app", "scan to file", "application", "document"
  int number = -100;  // the query kind, the scan intent or the text flag
  int quality = -100;
  int mode = -100;
  AIO_SCAN_AREA area{};
  bool deviceGiven = false;
  std::string device;
  std::string application;  // the record's display name
  std::string path;
  bool run = false;
};

// The answers per task type in turn (the last one stays; none: 1), what a
// query or a scan to file reports, and the calls.
struct ImageTaskScript {
  panels::testing::TaskAnswers answers;
  std::string first = "192.168.7.20";
  std::string second = "Office AIO";
  std::string filePath = "C:\\Scans\\page.jpg";
  std::vector<ImageTaskCall> calls;
};

class ImageTask : public CAIOBaseTask {
 public:
  using CAIOBaseTask::SetTaskParams;
  ImageTask(int type, ImageTaskScript& script) : script_(script), index_(script.calls.size()) {
    script_.calls.push_back({});
    call().type = type;
  }
  int SetTaskParams(int queryKind) override {
    call().entry = "query";
    call().number = queryKind;
    return 1;
  }
  int SetTaskParams(int intent, int use, tagVIEWAPPINFO* application, AIO_SCAN_AREA area, const char* printer,
                    int mode) override {
    scan("scan to app", intent, use, area, printer, mode);
    call().application = application ? application->szDisplayName : "";
    return 1;
  }
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int mode) override {
    scan("scan to file", intent, use, area, printer, mode);
    return 1;
  }
  int SetTaskParams(tagVIEWAPPINFO* application, CString& path, int ocr) override {
    call().entry = "application";
    call().application = application ? application->szDisplayName : "";
    call().path = path.GetString();
    call().number = ocr;
    return 1;
  }
  int SetTaskParams(CString& path) override {
    call().entry = "document";
    call().path = path.GetString();
    return 1;
  }
  int DoTask(CAIOReturn* result) override {
    call().run = true;
    const int answer = panels::testing::nextAnswer(script_.answers, call().type);
    if (answer == 1) {
      result->SetFilePath(CString(script_.filePath.c_str()));
      AIO_NETWORK_DEVICE_INFO info;
      info.strFirst = script_.first.c_str();
      info.strSecond = script_.second.c_str();
      result->SetNetworkDeviceInfo(info);
    }
    return answer;
  }

 private:
  ImageTaskCall& call() { return script_.calls[index_]; }
  void scan(const char* entry, int intent, int use, AIO_SCAN_AREA area, const char* printer, int mode) {
    call().entry = entry;
    call().number = intent;
    call().quality = use;
    call().area = area;
    call().deviceGiven = printer != nullptr;
    if (printer) call().device = printer;
    call().mode = mode;
  }
  ImageTaskScript& script_;
  std::size_t index_;
};

// A page of class `Page` whose tasks are the script's.
template <class Page>
class ScriptedPage : public Page {
 public:
  ImageTaskScript script;

 protected:
  std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type) override {
    return std::make_unique<ImageTask>(type, script);
  }
};

class ImagePageMainWindow : public CWnd {
 public:
  LRESULT fileView = 0;
  std::string chosenFile;
  AIO_SCAN_AREA scanArea{1.0f, 2.0f, 3.0f, 4.0f, 0};
  int askedForFile = 0;
  int askedForArea = 0;
  int disabledTimes = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case AIO_MSG_IS_FILE_VIEW:
        return fileView;
      case 1531:
        ++askedForFile;
        if (lParam) *reinterpret_cast<CString*>(lParam) = CString(chosenFile.c_str());
        return 0;
      case 1526:
        ++askedForArea;
        if (lParam) *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = scanArea;
        return 0;
      case WM_ENABLE:
        if (!wParam) ++disabledTimes;
        break;
      default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

template <class Page>
class ImagePageWindow : public TaskPageHost<ScriptedPage<Page>, ImagePageMainWindow> {
 public:
  // `prepare` runs on the page's thread before the page is made.
  explicit ImagePageWindow(bool fileView, const std::string& chosenFile = "",
                           const std::function<void(ScriptedPage<Page>&)>& prepare = {})
      : TaskPageHost<ScriptedPage<Page>, ImagePageMainWindow>(
            std::make_unique<ScriptedPage<Page>>(), fileView ? 1 : 0,
            [chosenFile, prepare](ImagePageMainWindow& main, ScriptedPage<Page>& page) {
              main.chosenFile = chosenFile;
              if (prepare) prepare(page);
            }) {}

  std::vector<ImageTaskCall> calls() const {
    return this->template read<std::vector<ImageTaskCall>>([&] { return this->page().script.calls; });
  }
};

}  // namespace center::pages::testing
