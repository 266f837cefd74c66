/*
 * Records the messages that reach windows of a test's own window classes and lets the test script
 * their results. Each LoggingClass puts itself into a process-wide table under its lower-cased
 * name, and the one static procedure finds its way back from a window to the object through that
 * table. A message is first written to the object's log, then answered from the scripted results
 * or by DefWindowProcA. The table and each log have a mutex of their own, and the two are not held
 * together.
 */
#include "platform/user/testing/MessageLog.h"

#include "platform/user/Window.h"

#include <algorithm>
#include <map>

namespace platform::user::testing {
namespace {

std::mutex& classesMutex() {
  static std::mutex mutex;
  return mutex;
}

// The owner is borrowed: the LoggingClass enters itself when constructed and removes the entry
// when destroyed.
struct ClassEntry {
  LoggingClass* owner;
  std::map<UINT, LRESULT> answers;
};

std::map<std::string, ClassEntry>& classes() {
  static std::map<std::string, ClassEntry> entries;
  return entries;
}

}  // namespace

// Runs on the thread that handles the message. The lock ends before the wake, so a waiter that
// reads the log at once does not run into it.
void MessageLog::add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard guard(mutex_);
    messages_.push_back({hwnd, message, wParam, lParam, GetCurrentThreadId()});
  }
  // Wakes the driver's waits on what the log holds.
  noteWindowChange();
}

void MessageLog::clear() {
  std::lock_guard guard(mutex_);
  messages_.clear();
}

std::vector<LoggedMessage> MessageLog::all() const {
  std::lock_guard guard(mutex_);
  return messages_;
}

// Repeats are kept: a log of WM_SIZE, WM_MOVE, WM_SIZE asked for WM_SIZE gives two entries. An
// empty `wanted` finds nothing.
std::vector<UINT> MessageLog::of(HWND hwnd, const std::vector<UINT>& wanted) const {
  std::lock_guard guard(mutex_);
  std::vector<UINT> found;
  for (const auto& each : messages_)
    if ((!hwnd || each.hwnd == hwnd) && std::find(wanted.begin(), wanted.end(), each.message) != wanted.end())
      found.push_back(each.message);
  return found;
}

std::vector<HWND> MessageLog::windowsThatGot(UINT message) const {
  std::lock_guard guard(mutex_);
  std::vector<HWND> found;
  for (const auto& each : messages_)
    if (each.message == message) found.push_back(each.hwnd);
  return found;
}

// NULL is no wildcard here, unlike in of().
bool MessageLog::contains(HWND hwnd, UINT message) const {
  std::lock_guard guard(mutex_);
  for (const auto& each : messages_)
    if (each.hwnd == hwnd && each.message == message) return true;
  return false;
}

LoggingClass::LoggingClass(const char* name) : name_(name) {
  {
    std::lock_guard guard(classesMutex());
    // Entered before the class is registered, so that the first message of the first window
    // already finds its owner.
    classes()[toLowerAscii(name_)] = ClassEntry{this, {}};
  }
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &LoggingClass::procedure;
  windowClass.lpszClassName = name_.c_str();
  windowClass.cbWndExtra = 32;
  windowClass.cbClsExtra = 16;
  RegisterClassA(&windowClass);
}

LoggingClass::~LoggingClass() {
  UnregisterClassA(name_.c_str(), nullptr);
  std::lock_guard guard(classesMutex());
  classes().erase(toLowerAscii(name_));
}

void LoggingClass::answer(UINT message, LRESULT result) {
  std::lock_guard guard(classesMutex());
  classes()[toLowerAscii(name_)].answers[message] = result;
}

void LoggingClass::clearAnswers() {
  std::lock_guard guard(classesMutex());
  classes()[toLowerAscii(name_)].answers.clear();
}

// The owner is used after the table's lock is released, so the LoggingClass must outlive any call
// still in progress.
LRESULT CALLBACK LoggingClass::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The name is the key into the table, so a class name has to fit in 63 characters.
  char className[64] = {};
  GetClassNameA(hwnd, className, sizeof className);
  LoggingClass* owner = nullptr;
  // Kept apart from the result, because 0 is a valid scripted answer.
  bool answered = false;
  LRESULT answer = 0;
  {
    // Held for the lookup only. DefWindowProcA can send further messages to this procedure on the
    // same thread, and locking a std::mutex twice there would deadlock.
    std::lock_guard guard(classesMutex());
    auto found = classes().find(toLowerAscii(className));
    if (found != classes().end()) {
      owner = found->second.owner;
      auto result = found->second.answers.find(message);
      if (result != found->second.answers.end()) {
        answered = true;
        answer = result->second;
      }
    }
  }
  if (owner) owner->log.add(hwnd, message, wParam, lParam);
  if (answered) return answer;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::string messageName(UINT message) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"},           {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},               {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},       {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},     {WM_ENABLE, "WM_ENABLE"},
      {WM_SETTEXT, "WM_SETTEXT"},         {WM_GETTEXT, "WM_GETTEXT"},
      {WM_PAINT, "WM_PAINT"},             {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},               {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},   {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},     {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},   {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_COMMAND, "WM_COMMAND"},         {WM_TIMER, "WM_TIMER"},
      {WM_INITDIALOG, "WM_INITDIALOG"},   {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_NOTIFY, "WM_NOTIFY"},
  };
  auto found = names.find(message);
  if (found != names.end()) return found->second;
  // At least four hex digits: WM_USER + 1 gives "0x0401".
  return "0x" + [&] {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04X", message);
    return std::string(buffer);
  }();
}

std::string describe(const std::vector<UINT>& messages) {
  std::string text;
  for (UINT message : messages) {
    if (!text.empty()) text += ", ";
    text += messageName(message);
  }
  return text;
}

}  // namespace platform::user::testing
