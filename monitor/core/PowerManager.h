// The monitor's power handling: when the computer suspends, goes to
// standby, runs low on battery or shuts down, every device attached by USB
// gets the power-off command, so that none is left on. A hidden top-level
// window on a thread of its own hears the system's WM_POWERBROADCAST and
// WM_ENDSESSION; the power-off goes through the client binding. Made by
// Initialize for editions outside the laser family; it does anything only
// with the setting "EnablePowerManagement" on (read once, when made).
//
// The window thread uses the client binding and the logger that Initialize
// makes, so it runs only while they exist: Initialize starts it, and
// Uninitialize (or an Initialize that makes new bindings) stops it first.
// It is stopped by closing its window (a posted WM_CLOSE) and joined; a
// power-off under way then skips the devices it has not reached, so the
// join waits at most for one device call. That is never done inside the
// loader's lock: while the thread runs, the library is pinned, so that an
// unload never has to wait for it; shutdown() runs from Uninitialize, the
// spooler's Shutdown routine or the end of the process.
#pragma once

#include "export/Common/Runnable.h"
#include "export/Common/Thread.h"
#include "platform/base/base.h"
#include "platform/user/user.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class PowerManager {
 public:
  // The command that switches a device off: NPA, length 5, flags 0x40,
  // command 0xE0, data 83 00 02.
  static constexpr unsigned char kPowerOffPacket[8] = {0xA5, 0x00, 0x05, 0x40, 0xE0, 0x83, 0x00, 0x02};
  static constexpr DWORD kReplySize = 64;
  // How long shutdown() waits for the window thread before it says, in
  // the log, that it waits on for a device call under way.
  static constexpr DWORD kStopBound = 5000;

  // Made at the first call (under a process-wide lock), kept until the
  // library is unloaded.
  static PowerManager& getInstance();
  // Starts the window thread when power management is on and it does not
  // run; returns once the window exists (or the thread gave up).
  void start();
  // Closes the hidden window, joins its thread and unregisters the window
  // class. Does nothing when the object was never made or its thread does
  // not run; safe to call more than once.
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

  bool enabled_ = false;
  std::unique_ptr<Thread> thread_;
  std::unique_ptr<WindowRunnable> runnable_;
  std::string className_;
  HMODULE module_ = nullptr;
  // Set by the window thread once its window exists or it gave up.
  HANDLE started_ = nullptr;
  // Set while the thread is being stopped: a power-off skips the devices
  // it has not reached yet.
  std::atomic<bool> stopping_{false};
  std::mutex runLock_;  // one start or stop at a time
};
