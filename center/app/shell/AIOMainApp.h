// AIOMainApp: the application object of the center program pnqtaiox. Its
// start binds the resource library and the edition's libraries, finds the
// scan device, checks the display, (re)starts the device monitor, keeps to
// one center per device, reads the command line and runs the main dialog;
// the program ends when that closes.
#pragma once

#include "center/app/shell/ScreenTester.h"
#include "center/tasks/AIOReturn.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"

#include <memory>

class AIOMainDlg;

class AIOMainApp : public CWinApp {
 public:
  AIOMainApp();
  ~AIOMainApp() override;

  // Always FALSE: the main dialog has run (or the start ended) by then.
  BOOL InitInstance() override;
  // FALSE only when the user cancelled the device choice.
  BOOL SetScanDeviceInfo(BOOL skipQuery);
  // Drops Enter on the main window's tab and link buttons (they act on a
  // click or Space only); else the class library's.
  BOOL ProcessMessageFilter(int code, MSG* msg) override;

 private:
  friend class AIOMainAppPeer;  // the tests' look at the private steps

  int QueryScanDevice(CAIOReturn* ret);
  void FindProductPrinter(CString& printer);
  void LoadEditionLibraries();
  BOOL CheckDisplay();
  void RestartDeviceMonitor();
  void StartDeviceMonitor();
  HWND FindRunningCenter();
  int ShowFaxSetupPrompt();
  BOOL ApplyStartCode(AIOMainDlg* dlg);
  // The whole command line is `code`, without regard to case.
  BOOL IsStartCode(LPCSTR code) const;
  void FreeResourceLibrary();
  void Log(LPCSTR text);

  HINSTANCE m_hResourceDll = nullptr;
  HANDLE m_hInstanceMutex = nullptr;
  CRegistry m_registry;
  BOOL m_bScreenTest = FALSE;
  std::unique_ptr<CScreenTester> m_pScreenTester;
  HINSTANCE m_hConfigDll = nullptr;
  HINSTANCE m_hOptionDll = nullptr;
};
