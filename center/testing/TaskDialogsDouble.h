// The task dialogs library's scripted double ("PNQTatg"), standing in until
// the real library lands: its three exports answer from the test's script
// and record every call. The framework loads it by full path from its own
// folder; a test loads the same file to reach the script (the state lives
// as long as one load is held, and starts afresh with every root: a test
// never meets the answers or calls of one before it).
//
// What the double does beside answering: kind 3 writes a bare file name
// and a rotation into the 548-byte attachment record; kind 7 stores the
// scripted fax driver as "FaxDriver" under the center key; kind 17 moves
// the scripted entry of the name list (a CStringList) to its head; kind 2
// asks the lamp callback for the seconds left and records them.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace center::testing {

struct TaskDialogCall {
  unsigned kind = 0;  // 0 for DisplayProgress, 1000 for DisplayThreeDProgress
  int argument = 0;   // the percent or the show flag for those two
  bool callback = false;
  bool record = false;
  int secondsLeft = -1;  // what the lamp callback answered (kind 2)
  // Kind 3: the record as the dialog found it.
  std::string picturePath;
  std::string nameOnEntry;
  int pageNumber = 0;
  int pageCount = 0;
};

struct TaskDialogsScript {
  std::mutex lock;
  // Answers per kind, taken in turn; the last one stays. Without any: 2.
  std::map<unsigned, std::deque<int>> answers;
  // Answers of DisplayProgress, in turn; without any: 2 (1 at 100: closed).
  std::deque<int> progressAnswers;
  // Kind 3: the name (with extension) and rotation written back.
  std::string attachmentName;
  int rotation = 0;
  // Kind 7: the driver stored.
  std::string faxDriver;
  // Kind 17: the entry moved to the head.
  int chosenEntry = 0;
  std::vector<TaskDialogCall> calls;

  TaskDialogsScript() { reset(); }
  // No answers, "Chosen.jpg" turned 90 degrees, "Office Fax", entry 1, no calls.
  void reset() {
    std::lock_guard<std::mutex> hold(lock);
    answers.clear();
    progressAnswers.clear();
    attachmentName = "Chosen.jpg";
    rotation = 90;
    faxDriver = "Office Fax";
    chosenEntry = 1;
    calls.clear();
  }

  void answer(unsigned kind, std::initializer_list<int> values) {
    std::lock_guard<std::mutex> hold(lock);
    answers[kind].assign(values);
  }
  void answerProgress(std::initializer_list<int> values) {
    std::lock_guard<std::mutex> hold(lock);
    progressAnswers.assign(values);
  }
  std::vector<TaskDialogCall> recorded() {
    std::lock_guard<std::mutex> hold(lock);
    return calls;
  }
  // The kinds of the recorded dialog calls, in order (progress left out).
  std::vector<unsigned> kinds() {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<unsigned> all;
    for (const TaskDialogCall& call : calls)
      if (call.kind != 0 && call.kind != 1000) all.push_back(call.kind);
    return all;
  }
  void clear() {
    std::lock_guard<std::mutex> hold(lock);
    calls.clear();
  }
};

// The double's export that hands out its script.
using TaskDialogsScriptFunction = TaskDialogsScript* (*)();
inline constexpr const char* kTaskDialogsScriptEntry = "TaskDialogsDoubleScript";

// The 548-byte attachment record of the e-mail and multi-photo tasks.
struct AttachmentRecord {
  char picturePath[260];
  char attachmentName[260];
  int unread[3];
  int rotation;
  int pageNumber;
  int pageCount;
  int document;
};
static_assert(sizeof(AttachmentRecord) == 548);

}  // namespace center::testing
