// CMonitor: the device monitor pnqtmon, one per user session. It lists
// every operator panel of the communication system, opens each and
// registers for its reports, turns a panel request into a
// DEVMON_REQUEST_DATA record under the center key and hands it to the task
// framework by starting rundll32 with DeviceMonitorRequest; around that it
// keeps the tray icon and menu, the scan sessions of network devices, the
// timer that opens failed devices again, and closes every device before
// the computer suspends.
//
// Threads: the program's thread runs the window, timer, power events and
// tray menu; the client library's callback thread runs reportCallback and
// notificationCallback. m_devicesLock guards the device list's flags and
// texts and m_szHidName; it is never held across a client call, a
// SendMessage or a program start. The list itself (its size) is fixed from
// Enum until the monitor ends, after every device was unregistered and
// closed.
#pragma once

#include "platform/com/com.h"
#include "platform/shell/shell.h"
#include "platform/user/user.h"
#include "scan/director/ConfigDll.h"
#include "scan/monitor/ClientFactory.h"
#include "scan/monitor/HidEntry.h"
#include "scan/monitor/PanelReport.h"
#include "scan/shared/DevmonRequestData.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class SessionControllerServer;

// Resources of the program.
inline constexpr UINT IDI_MONITOR_LARGE = 107;
inline constexpr UINT IDI_MONITOR_SMALL = 108;
inline constexpr UINT IDI_TRAY_REACHABLE = 131;
inline constexpr UINT IDI_TRAY_UNREACHABLE = 132;
inline constexpr UINT IDI_TRAY_INK_LOW = 135;
inline constexpr UINT IDS_TRAY_TIP = 115;
inline constexpr UINT IDS_MENU_CENTER = 117;
inline constexpr UINT IDS_MENU_SOLUTION_CENTER = 118;
inline constexpr UINT IDS_MENU_EXIT = 120;

// Tray menu commands.
inline constexpr UINT ID_MENU_EXIT = 105;
inline constexpr UINT ID_MENU_CENTER = 32772;
inline constexpr UINT ID_MENU_STATUS = 32780;

inline constexpr UINT kTrayIconId = 107;
inline constexpr UINT kTrayCallbackMessage = 1025;
inline constexpr UINT_PTR kTimerId = 1;
inline constexpr UINT kTimerPeriod = 60000;

// Notifications of a panel (kind 2): opened and working, or failed to open.
inline constexpr DWORD kHidNotificationKind = 2;
inline constexpr DWORD kHidStateOpened = 1;
inline constexpr DWORD kHidStateFailing = 2;

// The descriptor of a device's transport property.
inline constexpr const char* kTransportDescriptor = "<Name>Transport</Name><Type>String</Type><Access>ReadOnly</Access>";

class CMonitor {
 public:
  // `instance`: the module that holds the program's resources. `clients`
  // makes the bindings to the communication system.
  explicit CMonitor(HINSTANCE instance, ClientFactory clients = libraryClients());
  virtual ~CMonitor();
  CMonitor(const CMonitor&) = delete;
  CMonitor& operator=(const CMonitor&) = delete;

  // The program: Start, then the message loop until WM_QUIT; its code.
  int WinMain(const char* commandLine);
  // WinMain up to the message loop: the exit code when the program ends
  // here (a second instance, "-u", no device list), none when the window
  // runs; the calling thread then owns the window and must pump.
  std::optional<int> Start(const char* commandLine);

  virtual void FreeDeviceList();
  // 0 and the device's printer name (260 bytes) for a handle of the list;
  // 1168 (ERROR_NOT_FOUND) otherwise. Also keeps the device name in
  // m_szHidName.
  virtual DWORD FindDevice(DWORD handle, char* friendlyName);
  virtual void LogScanDataMsg(const DEVMON_REQUEST_DATA* record);

  // Panel request capture.
  BOOL Enum();
  BOOL Init();
  void OpenAllDevices();
  void CloseAllDevices();
  int CountDevices(const char* filter);
  int CountFailedDevices();
  int GetNumOfFailedLocals();
  void CheckInkLevels();
  // The request of a report; 0, 13 for data it cannot use, or the error
  // of a record that could not be written (nothing is started then).
  int RequestScan(int code, const PanelReport& report, DWORD handle);

  // The callbacks given to the client library.
  static int reportCallback(DWORD value, DWORD handle, const unsigned char* report, DWORD length);
  static int notificationCallback(DWORD handle, DWORD kind, DWORD state);

  HWND window() const { return m_hWnd; }
  const std::string& prefix() const { return m_szPrefix; }
  const std::string& aioKey() const { return m_szAIOKey; }
  const std::string& windowName() const { return m_szWindowName; }
  // A copy of the device list, for the tests.
  std::vector<HidEntry> devices();
  SessionControllerServer* sessionServer() { return m_pSessionServer.get(); }

 private:
  // The one monitor of the process, for the window procedure and the
  // client library's callbacks, which carry no context of theirs.
  static std::atomic<CMonitor*> s_pThis;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void onTimer();
  void onPower(WPARAM event);
  void onEnd();
  void showTrayMenu(HWND window);
  void addTrayIcon();
  void setTrayIcon(UINT icon);
  void deleteTrayIcon();
  void updateTrayIcon();
  std::string loadText(UINT id);

  static void enumCallback(DWORD context, const char* friendlyName, const char* deviceName);
  HRESULT enumWindowsHidCallback(DWORD context, const char* friendlyName, const char* deviceName);
  static void reportFunction(DWORD value, DWORD handle, const unsigned char* report, DWORD length);
  static void notificationFunction(DWORD handle, DWORD category, DWORD id, const unsigned char* bytes, DWORD length,
                                   DWORD clientId);
  int handleReport(DWORD value, DWORD handle, const unsigned char* report, DWORD length);
  int handleNotification(DWORD handle, DWORD kind, DWORD state);
  bool activeSession();
  // Writes the record under a number that no waiting record uses; the
  // number, or none (logged) when it could not be written.
  std::optional<DWORD> storeRequest(const DEVMON_REQUEST_DATA& record);

  void startCenter();
  void startStatusHost(const std::string& argument);
  void startPhotoProgram();
  void startRequestEntry(DWORD number);

  // Fields in the order the program builds them.
  std::unique_ptr<ConfigDll> m_pConfigDll;
  HINSTANCE m_hInstance = nullptr;
  ClientFactory m_clients;
  HMODULE m_hScanCore = nullptr;
  HWND m_hWnd = nullptr;
  std::string m_szTip;
  std::string m_szWindowName;
  std::string m_szPrefix;
  std::string m_szAIOKey;
  std::string m_szRegRoot;
  void* m_pScanCore = nullptr;
  void* m_pScanInfo = nullptr;
  HANDLE m_hMutex = nullptr;
  HMODULE m_hKernel32 = nullptr;
  DWORD (*m_pfnGetConsoleSession)() = nullptr;
  DWORD m_dwStartSession = 0;
  BOOL m_bSuspendQueried = FALSE;
  std::unique_ptr<QmxClient> m_pClient;
  std::vector<HidEntry> m_devices;
  bool m_bListMade = false;
  std::size_t m_nFilled = 0;
  std::unique_ptr<SessionControllerServer> m_pSessionServer;
  std::string m_szHidName;
  BOOL m_bOrnaEdition = FALSE;
  BOOL m_bReopenPending = FALSE;
  bool m_bTrayIconAdded = false;
  bool m_bEnded = false;
  std::mutex m_devicesLock;
  std::mutex m_requestLock;
};
