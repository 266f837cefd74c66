// A right-side task page as the main dialog holds it, for the task pages'
// tests, on the host of TaskPageHost.h. The main window answers the view
// (1537), the chosen files (1531, zero-separated as the file list gives
// them) and the area selected in the preview (1526), records what the page
// sends it and the files it is asked to show in the file view. The tasks a
// page makes answer from a script and record what they were handed. Header
// only.
#pragma once

#include "center/app/pages/testing/TaskPageHost.h"
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/panels/testing/TaskAnswers.h"
#include "center/tasks/AIOBaseTask.h"

#include <memory>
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
  panels::testing::TaskAnswers answers;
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
    const int answer = panels::testing::nextAnswer(script_.answers, call().type);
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

using panels::testing::Sent;
using panels::testing::setUserLocale;

class TaskPageMainWindow : public CWnd, public SentLog, public ScannedFileViewer {
 public:
  LRESULT fileView = 0;
  std::string selectedPaths;  // zero-separated
  AIO_SCAN_AREA selectedArea{1.0f, 2.0f, 3.0f, 4.0f, 0};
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

template <class Page>
class TaskPageWindow : public TaskPageHost<Page, TaskPageMainWindow> {
 public:
  // The page shown in the file view (`fileView`) or the scan view.
  TaskPageWindow(std::unique_ptr<Page> page, bool fileView, const std::string& selectedPaths = "")
      : TaskPageHost<Page, TaskPageMainWindow>(std::move(page), fileView ? 1 : 0,
                                               [selectedPaths](TaskPageMainWindow& main, Page&) {
                                                 main.selectedPaths = selectedPaths;
                                               }) {}
};

}  // namespace center::pages::testing
