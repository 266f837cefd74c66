#include "center/testing/TaskDialogsCaller.h"

#include "platform/modules/modules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace center::testing {

namespace {

template <class Entry>
Entry entryOf(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

void copyBounded(char* to, std::size_t size, const std::string& from) {
  const std::size_t length = from.size() < size - 1 ? from.size() : size - 1;
  std::memcpy(to, from.data(), length);
  to[length] = '\0';
}

// The TWAIN lamp callback's script and count; the dialog asks from its own
// thread while a test waits on another.
struct TwainLamp {
  std::mutex lock;
  std::condition_variable asked;
  int deviceAnswer = 0;
  int questions = 0;
};

TwainLamp& twainLamp() {
  static TwainLamp lamp;
  return lamp;
}

// The device's query answer for a warming lamp.
constexpr int kLampWarming = 3;
constexpr int kWarmingSeconds = 10;

}  // namespace

TaskDialogsCaller::TaskDialogsCaller(const std::string& folder) {
  module_ = LoadLibraryA((folder + "PNQTatg.dll").c_str());
  taskDlg_ = entryOf<TaskDlgEntry>(module_, "DisplayTaskDlg");
  progress_ = entryOf<ProgressEntry>(module_, "DisplayProgress");
  threeD_ = entryOf<ProgressEntry>(module_, "DisplayThreeDProgress");
}

TaskDialogsCaller::~TaskDialogsCaller() {
  if (module_) FreeLibrary(module_);
}

bool TaskDialogsCaller::loaded() const { return module_ && taskDlg_ && progress_ && threeD_; }

int TaskDialogsCaller::show(int type, int a, void* b, void* c) const { return taskDlg_(type, a, b, c); }

int TaskDialogsCaller::progress(int percent) const { return progress_(percent); }

int TaskDialogsCaller::threeD(int show) const { return threeD_(show); }

std::string TaskDialogsCaller::callerFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string program(path);
  return program.substr(0, program.rfind('\\') + 1);
}

AttachmentRecord saveFileRecord(const std::string& imagePath, const std::string& resultPath, int pageNumber,
                                int pageCount, bool text) {
  AttachmentRecord record{};
  copyBounded(record.picturePath, sizeof record.picturePath, imagePath);
  copyBounded(record.attachmentName, sizeof record.attachmentName, resultPath);
  record.pageNumber = pageNumber;
  record.pageCount = pageCount;
  record.document = text ? 1 : 0;
  return record;
}

void twainLampCallback(int* secondsLeft) {
  TwainLamp& lamp = twainLamp();
  {
    std::lock_guard<std::mutex> hold(lamp.lock);
    ++lamp.questions;
    *secondsLeft = lamp.deviceAnswer == kLampWarming ? kWarmingSeconds : 0;
  }
  lamp.asked.notify_all();
}

void setTwainDeviceAnswer(int answer) {
  std::lock_guard<std::mutex> hold(twainLamp().lock);
  twainLamp().deviceAnswer = answer;
}

void resetTwainLampQuestions() {
  std::lock_guard<std::mutex> hold(twainLamp().lock);
  twainLamp().questions = 0;
}

int twainLampQuestions() {
  std::lock_guard<std::mutex> hold(twainLamp().lock);
  return twainLamp().questions;
}

bool waitForTwainLampQuestions(int times) {
  TwainLamp& lamp = twainLamp();
  std::unique_lock<std::mutex> hold(lamp.lock);
  return lamp.asked.wait_for(hold, std::chrono::seconds(10), [&] { return lamp.questions >= times; });
}

std::optional<DWORD> storedSwitch(const char* name) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  std::optional<DWORD> value;
  try {
    if (registry.Open(nullptr, "AIO", 0, KEY_READ)) {
      DWORD read = 0;
      DWORD size = sizeof read;
      DWORD type = 0;
      registry.Read(reinterpret_cast<BYTE*>(&read), &size, &type, name);
      value = read;
    }
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return value;
}

void storeSwitch(const char* name, DWORD value) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_WRITE);
  registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
}

std::string storedText(const char* name) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  char buffer[300] = {};
  try {
    if (registry.Open(nullptr, "AIO", 0, KEY_READ)) {
      DWORD size = sizeof buffer - 1;
      DWORD type = 0;
      registry.Read(reinterpret_cast<BYTE*>(buffer), &size, &type, name);
    }
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return buffer;
}

void storeText(const char* name, const std::string& text) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_WRITE);
  registry.Write(name, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1), REG_SZ);
}

}  // namespace center::testing
