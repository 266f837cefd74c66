// The task dialogs library's double: answers from the script, records calls.
#include "center/testing/TaskDialogsDouble.h"

#include "platform/base/base.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstring>

namespace {

using center::testing::TaskDialogCall;
using center::testing::TaskDialogsScript;

// The script of the current root: the first entry reached in a new root,
// the test's own fetch of the script or a dialog, finds it reset.
TaskDialogsScript& script() {
  static TaskDialogsScript state;
  static std::mutex rootLock;
  static unsigned root = 0;
  std::lock_guard<std::mutex> hold(rootLock);
  if (root != platform::rootGeneration()) {
    root = platform::rootGeneration();
    state.reset();
  }
  return state;
}

int nextAnswer(std::deque<int>& queue, int fallback) {
  if (queue.empty()) return fallback;
  const int answer = queue.front();
  if (queue.size() > 1) queue.pop_front();
  return answer;
}

void storeFaxDriver(const std::string& driver) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write("FaxDriver", reinterpret_cast<const BYTE*>(driver.c_str()), static_cast<DWORD>(driver.size() + 1),
                   REG_SZ);
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

}  // namespace

extern "C" {

TaskDialogsScript* TaskDialogsDoubleScript() { return &script(); }

int DisplayTaskDlg(unsigned kind, int argument, void (*callback)(int&), void* record) {
  TaskDialogsScript& state = script();
  TaskDialogCall call;
  call.kind = kind;
  call.argument = argument;
  call.callback = callback != nullptr;
  call.record = record != nullptr;
  // The callback reaches back into the framework: called outside the lock.
  if (kind == 2 && callback) {
    int seconds = -1;
    callback(seconds);
    call.secondsLeft = seconds;
  }
  std::unique_lock<std::mutex> hold(state.lock);
  state.calls.push_back(call);
  int answer = nextAnswer(state.answers[kind], 2);
  switch (kind) {
    case 3: {
      if (!record) {
        answer = 1;
        break;
      }
      auto* attachment = static_cast<center::testing::AttachmentRecord*>(record);
      TaskDialogCall& seen = state.calls.back();
      seen.picturePath.assign(attachment->picturePath, strnlen(attachment->picturePath, sizeof attachment->picturePath));
      seen.nameOnEntry.assign(attachment->attachmentName,
                              strnlen(attachment->attachmentName, sizeof attachment->attachmentName));
      seen.pageNumber = attachment->pageNumber;
      seen.pageCount = attachment->pageCount;
      std::memset(attachment->attachmentName, 0, sizeof attachment->attachmentName);
      std::strncpy(attachment->attachmentName, state.attachmentName.c_str(), sizeof attachment->attachmentName - 1);
      attachment->rotation = state.rotation;
      break;
    }
    case 7: {
      const std::string driver = state.faxDriver;
      hold.unlock();
      storeFaxDriver(driver);
      answer = 1;
      break;
    }
    case 15:
      if (!record) answer = 2;
      break;
    case 17:
      if (auto* names = static_cast<CStringList*>(record)) {
        if (POSITION at = names->FindIndex(state.chosenEntry)) {
          const CString chosen = names->GetAt(at);
          names->RemoveAt(at);
          names->AddHead(chosen);
        }
      }
      break;
    default:
      break;
  }
  return answer;
}

int DisplayProgress(int percent) {
  TaskDialogsScript& state = script();
  std::lock_guard<std::mutex> hold(state.lock);
  TaskDialogCall call;
  call.argument = percent;
  state.calls.push_back(call);
  return nextAnswer(state.progressAnswers, percent >= 100 ? 1 : 2);
}

void DisplayThreeDProgress(int show) {
  TaskDialogsScript& state = script();
  std::lock_guard<std::mutex> hold(state.lock);
  TaskDialogCall call;
  call.kind = 1000;
  call.argument = show;
  state.calls.push_back(call);
}

}  // extern "C"
