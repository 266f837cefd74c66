#include "monitor/core/PowerManager.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "monitor/core/PrintMonitor.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

#include <atomic>

namespace {

std::atomic<HWND> hiddenWindow{nullptr};
std::atomic<PowerManager*> made{nullptr};

// How long making the object waits for the window thread to have its
// window (or to have given up).
constexpr DWORD kStartBound = 10000;

FunctionTrace powerTrace(const std::string& entry) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &printMonitorChannel, entry, 2, isLogEnabled(printMonitorChannel, 2));
}

void powerOffEntry(DWORD clientId, DWORD deviceHandle) { PowerManager::powerOffPrinter(clientId, deviceHandle); }

}  // namespace

PowerManager& PowerManager::getInstance() {
  static PowerManager instance;
  return instance;
}

PowerManager::PowerManager() {
  made.store(this);
  enabled_ = isPowerManagementEnabled();
  if (!enabled_) return;
  try {
    className_ = "Power Management Window " + Localize::getInstance()->getLocalId();
    module_ = monitorState().module;
    started_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // While the window thread runs the library stays loaded: its unload
    // would otherwise have to stop the thread inside the loader's lock.
    HMODULE pinned = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&PowerManager::windowProc), &pinned);
  } catch (...) {
    // Power management stays off.
    enabled_ = false;
  }
}

PowerManager::~PowerManager() {
  stop();
  made.store(nullptr);
  if (started_) CloseHandle(started_);
}

bool PowerManager::isPowerManagementEnabled() {
  try {
    QmxSettings settings;
    DWORD value = 0;
    return settings.getLongOrDefault("Settings\\", "EnablePowerManagement", value, 0, 0) && value != 0;
  } catch (...) {
    return false;
  }
}

HWND PowerManager::window() { return hiddenWindow.load(); }

void PowerManager::start() {
  std::lock_guard<std::mutex> guard(runLock_);
  if (!enabled_ || thread_) return;
  try {
    stopping_ = false;
    if (started_) ResetEvent(started_);
    runnable_ = std::make_unique<WindowRunnable>(*this);
    thread_ = std::make_unique<Thread>(runnable_.get());
    thread_->start();
    // The window exists before Initialize goes on, so that a broadcast
    // right after it is heard.
    if (started_) WaitForSingleObject(started_, kStartBound);
  } catch (...) {
    // Power management stays off until the next start.
    thread_.reset();
    runnable_.reset();
  }
}

void PowerManager::shutdown() {
  if (PowerManager* manager = made.load()) manager->stop();
}

void PowerManager::stop() {
  std::lock_guard<std::mutex> guard(runLock_);
  if (!thread_) return;
  stopping_ = true;
  // Posted, not sent: the window's thread closes it when it gets there.
  if (HWND window = hiddenWindow.load()) PostMessageA(window, WM_CLOSE, 0, 0);
  // The thread may be inside a device call of a power-off; every such call
  // ends within its own time-out, and the thread must be gone before the
  // binding and the logger it uses are.
  if (!thread_->wait(kStopBound))
    monitorLog(1, "PowerManager::shutdown() the window thread did not end within " + std::to_string(kStopBound) +
                      " ms; waiting for its device call");
  thread_.reset();
  runnable_.reset();
  hiddenWindow.store(nullptr);
  UnregisterClassA(className_.c_str(), module_);
}

DWORD PowerManager::initializeWindow(HWND& window) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &PowerManager::windowProc;
  windowClass.cbWndExtra = 4;
  windowClass.hInstance = module_;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = className_.c_str();
  if (RegisterClassA(&windowClass) == 0) {
    const DWORD error = GetLastError();
    monitorLog(8, "PowerManager::initializeWindow().RegisterClass failed with rc=" + std::to_string(error));
    return error != 0 ? error : ERROR_INVALID_FUNCTION;
  }
  window = CreateWindowExA(0, className_.c_str(), className_.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, module_, nullptr);
  if (!window) {
    const DWORD error = GetLastError();
    monitorLog(8, "PowerManager::initializeWindow().CreateWindow failed with rc=" + std::to_string(error));
    UnregisterClassA(className_.c_str(), module_);
    return error != 0 ? error : ERROR_INVALID_FUNCTION;
  }
  return ERROR_SUCCESS;
}

DWORD PowerManager::winMain() {
  HWND window = nullptr;
  const DWORD error = initializeWindow(window);
  if (error != ERROR_SUCCESS) {
    monitorLog(8, "PowerManager::winMain() rc=" + std::to_string(error));
    if (started_) SetEvent(started_);
    return error;
  }
  hiddenWindow.store(window);
  ShowWindow(window, SW_HIDE);
  UpdateWindow(window);
  if (started_) SetEvent(started_);
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

LRESULT CALLBACK PowerManager::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMSUSPEND || wParam == PBT_APMSTANDBY || wParam == PBT_APMBATTERYLOW)
        getInstance().powerOffLocalPrinters();
      return 0;
    case WM_ENDSESSION:
      // A shutdown, not the end of a user's log-on.
      if (wParam != FALSE && (static_cast<DWORD>(lParam) & static_cast<DWORD>(ENDSESSION_LOGOFF)) == 0)
        getInstance().powerOffLocalPrinters();
      return 0;
    case WM_DESTROY:
      // The closed window ends the thread's loop.
      hiddenWindow.store(nullptr);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void PowerManager::powerOffLocalPrinters() {
  FunctionTrace scope = powerTrace("PowerManager::powerOffLocalPrinters()");
  QmxClient* client = monitorState().client.get();
  if (!client) return;
  client->enumPrinters("LOCAL_TRANSPORT", "", &powerOffEntry);
}

DWORD PowerManager::powerOffPrinter(DWORD, DWORD deviceHandle) {
  // A stop under way: the rest of the devices are left as they are.
  if (getInstance().stopping_) return ERROR_CANCELLED;
  FunctionTrace scope = powerTrace("PowerManager::powerOffPrinter() handle=" + std::to_string(deviceHandle));
  QmxClient* client = monitorState().client.get();
  DWORD code = client ? client->openPrinter(deviceHandle) : ERROR_MOD_NOT_FOUND;
  if (code == ERROR_SUCCESS) {
    unsigned char reply[kReplySize] = {};
    DWORD replyLength = 0;
    code = client->exchangeNpaPrinter(deviceHandle, kPowerOffPacket, sizeof kPowerOffPacket, reply, kReplySize,
                                      &replyLength);
    client->closePrinter(deviceHandle);
  }
  scope.setResult(code);
  return code;
}
