// A caller of the real task dialogs library, as the tasks, the TWAIN user
// interface and the center meet it: the library loaded by full path from a
// folder (the caller's own by default), its three entries found by name,
// the records laid out as the callers lay them (the 548-byte save-file
// record, the device name list), the TWAIN user interface's lamp callback
// answering from a scripted device query, and the switches and names the
// dialogs keep under the center's key.
#pragma once

#include "center/testing/TaskDialogsDouble.h"
#include "platform/base/base.h"

#include <optional>
#include <string>

namespace center::testing {

class TaskDialogsCaller {
 public:
  // `folder` ends with its backslash.
  explicit TaskDialogsCaller(const std::string& folder = callerFolder());
  ~TaskDialogsCaller();
  TaskDialogsCaller(const TaskDialogsCaller&) = delete;
  TaskDialogsCaller& operator=(const TaskDialogsCaller&) = delete;

  // The library and each of its three entries.
  bool loaded() const;
  int show(int type, int a = 0, void* b = nullptr, void* c = nullptr) const;
  int progress(int percent) const;
  int threeD(int show) const;

  // The running program's folder with its backslash.
  static std::string callerFolder();

 private:
  using TaskDlgEntry = int (*)(int type, int a, void* b, void* c);
  using ProgressEntry = int (*)(int value);
  HMODULE module_ = nullptr;
  TaskDlgEntry taskDlg_ = nullptr;
  ProgressEntry progress_ = nullptr;
  ProgressEntry threeD_ = nullptr;
};

// The save-file record (type 3) of a page: texts copied bounded and
// terminated, the unused words zero.
AttachmentRecord saveFileRecord(const std::string& imagePath, const std::string& resultPath, int pageNumber,
                                int pageCount, bool text);

// The TWAIN user interface's lamp callback (type 2's `b`): 10 seconds left
// while the device query answers 3 (the lamp warming), else 0. The device's
// answer is scripted; each question is counted.
void twainLampCallback(int* secondsLeft);
void setTwainDeviceAnswer(int answer);
void resetTwainLampQuestions();
int twainLampQuestions();
// Waits (bounded) until the callback was asked `times` times.
bool waitForTwainLampQuestions(int times);

// The dialogs' stored switches and names under the center's key ("AIO" of
// the product's registry root); empty or nullopt when there is none.
std::optional<DWORD> storedSwitch(const char* name);
void storeSwitch(const char* name, DWORD value);
std::string storedText(const char* name);
void storeText(const char* name, const std::string& text);

}  // namespace center::testing
