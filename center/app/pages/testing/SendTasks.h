// Tasks that record what a send page handed them and answer from a script,
// and the page classes that make them, for the send pages' unit tests (the
// end-to-end tests run the framework's own). Header only.
#pragma once

#include "center/app/panels/testing/TaskAnswers.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOReturn.h"

#include <memory>
#include <string>
#include <vector>

namespace center::pages::testing {

// What one task was handed, and whether it ran.
struct SendTaskCall {
  int type = 0;
  std::string kind;  // "scan": intent, quality, area, mode; "files": files, percent
  int intent = -100, quality = -100, mode = -100, percent = -100;
  AIO_SCAN_AREA area{};
  std::string files;
  std::string device;
  bool run = false;
};

// The answers per task type, in turn (the last one stays; none: 1).
struct SendTaskScript {
  panels::testing::TaskAnswers answers;
  std::vector<SendTaskCall> calls;
};

class RecordingSendTask : public CAIOBaseTask {
 public:
  RecordingSendTask(int type, SendTaskScript& script) : script_(script), index_(script.calls.size()) {
    script_.calls.push_back({});
    call().type = type;
  }
  // E-mail or fax of a scan.
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int promptMode, const char* printer) override {
    scan(intent, use, area, promptMode, printer);
    return 1;
  }
  // Scan to a file.
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int promptMode) override {
    scan(intent, use, area, promptMode, printer);
    return 1;
  }
  // E-mail of files.
  int SetTaskParams(CString& files, int resizePercent, const char* printer) override {
    fileSend(files, printer);
    call().percent = resizePercent;
    return 1;
  }
  // Fax of files.
  int SetTaskParams(CString& files, const char* printer) override {
    fileSend(files, printer);
    return 1;
  }
  int DoTask(CAIOReturn*) override {
    call().run = true;
    return panels::testing::nextAnswer(script_.answers, call().type);
  }

 private:
  SendTaskCall& call() { return script_.calls[index_]; }
  void scan(int intent, int use, AIO_SCAN_AREA area, int mode, const char* printer) {
    call().kind = "scan";
    call().intent = intent;
    call().quality = use;
    call().area = area;
    call().mode = mode;
    call().device = printer ? printer : "(none)";
  }
  void fileSend(CString& files, const char* printer) {
    call().kind = "files";
    call().files.assign(files.GetString(), static_cast<size_t>(files.GetLength()));
    call().device = printer ? printer : "(none)";
  }
  SendTaskScript& script_;
  std::size_t index_;
};

// A page whose tasks record into `script`.
template <class Page>
class ScriptedPage : public Page {
 public:
  explicit ScriptedPage(SendTaskScript& script) : script_(script) {}

 protected:
  CAIOBaseTask* NewTask(AIO_TASK_TYPE type) override { return new RecordingSendTask(type, script_); }

 private:
  SendTaskScript& script_;
};

}  // namespace center::pages::testing
