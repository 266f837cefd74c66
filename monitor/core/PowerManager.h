// The monitor's power handling: when the computer suspends, goes to
// standby, runs low on battery or shuts down, every device attached by USB
// gets the power-off command, so that none is left on. A hidden top-level
// window on a thread of its own hears the system's WM_POWERBROADCAST and
// WM_ENDSESSION; the power-off goes through the client binding. Made by
// Initialize for editions outside the laser family; it does anything only
// with the setting "EnablePowerManagement" on (read once, when made).
//
// The window thread is stopped by closing its window: a posted WM_CLOSE,
// then a bounded join. That is never done inside the loader's lock: while
// the thread runs, the library is pinned, so that an unload never has to
// wait for it; shutdown() runs from the spooler's Shutdown routine or at
// the end of the process.
#pragma once

#include "export/Common/Runnable.h"
#include "export/Common/Thread.h"
#include "platform/base/base.h"
#include "platform/user/user.h"

#include <memory>
#include <mutex>
#include <string>

class PowerManager {
 public:
  // The command that switches a device off: NPA, length 5, flags 0x40,
  // command 0xE0, data 83 00 02.
  static constexpr unsigned char kPowerOffPacket[8] = {0xA5, 0x00, 0x05, 0x40, 0xE0, 0x83, 0x00, 0x02};
  static constexpr DWORD kReplySize = 64;
  // How long shutdown() waits for the window thread to end.
  static constexpr DWORD kStopBound = 5000;

  // Made at the first call (under a process-wide lock), kept until the
  // library is unloaded.
  static PowerManager& getInstance();
  // Closes the hidden window, joins its thread with a bound and unregisters
  // the window class. Does nothing when the object was never made or its
  // window does not exist; safe to call more than once.
  static void shutdown();

  // Sends the power-off command to every device of the local transport.
  void powerOffLocalPrinters();
  static DWORD powerOffPrinter(DWORD clientId, DWORD deviceHandle);

  // The hidden window (null while power management is off or after
  // shutdown).
  static HWND window();
  const std::string& className() const { return className_; }

  ~PowerManager();
  PowerManager(const PowerManager&) = delete;
  PowerManager& operator=(const PowerManager&) = delete;

 private:
  PowerManager();

  class WindowRunnable : public Runnable {
   public:
    explicit WindowRunnable(PowerManager& owner) : owner_(owner) {}
    DWORD run() override { return owner_.winMain(); }

   private:
    PowerManager& owner_;
  };

  static bool isPowerManagementEnabled();
  DWORD winMain();
  DWORD initializeWindow(HWND& made);
  void stop();
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::unique_ptr<Thread> thread_;
  std::unique_ptr<WindowRunnable> runnable_;
  std::string className_;
  HMODULE module_ = nullptr;
  // Set by the window thread once its window exists or it gave up.
  HANDLE started_ = nullptr;
  std::mutex stopLock_;  // one stop at a time
};
