// The program frame of the device monitor: start-up and the one-instance
// rule, the hidden window and its messages, the tray icon and menu, the
// timer, power events and the end. The device list and the panel requests
// are in PanelRequestCapture.cpp.
#include "scan/monitor/CMonitor.h"

#include "config/GetConfigData.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "scan/director/ScanLogger.h"
#include "scan/monitor/ProgramLaunch.h"
#include "scan/monitor/SessionController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {


using CreateSCObjectFunction = void* (*)(int kind);
using DestroySCObjectFunction = void (*)(int kind, void* object);
// The kinds of object asked of the scan core library; an object must be destroyed with the same
// kind it was created with.
constexpr int kScanCoreObject = 0;
constexpr int kScanInfoObject = 2;

std::string lowered(std::string text) {
  // The unsigned char matters: tolower is undefined for negative values, which a plain char above
  // 0x7F can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool isUninstallLine(const char* commandLine) {
  // The whole line must be "-u" or "-U"; with a further blank or word it does not count.
  return commandLine && lowered(commandLine) == "-u";
}

}  // namespace

// WindowProc is static and finds its object through this pointer.
std::atomic<CMonitor*> CMonitor::s_pThis{nullptr};

CMonitor::CMonitor(HINSTANCE instance, ClientFactory clients)
    : m_pConfigDll(std::make_unique<ConfigDll>()), m_hInstance(instance), m_clients(std::move(clients)) {
  s_pThis = this;
  m_szPrefix = ConfigDll::getModulePrefix();
  m_hKernel32 = LoadLibraryA("kernel32.dll");
  if (m_hKernel32)
    m_pfnGetConsoleSession = reinterpret_cast<DWORD (*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hKernel32, "WTSGetActiveConsoleSessionId")));
  // The session number becomes part of the window and mutex name in Start. Where kernel32 lacks
  // the function, the member keeps its initial value.
  if (m_pfnGetConsoleSession) m_dwStartSession = m_pfnGetConsoleSession();

  const std::string folder = folderOfPath(ownProgramPath());
  if (!folder.empty()) {
    char path[MAX_PATH + 1] = {};
    // With the prefix "ab" this is abscw.dll beside the program. Without the library the two core
    // objects are simply not made.
    std::snprintf(path, sizeof path, "%s\\%sscw.dll", folder.c_str(), m_szPrefix.c_str());
    m_hScanCore = LoadLibraryA(path);
  }
  if (m_hScanCore) {
    auto create = reinterpret_cast<CreateSCObjectFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hScanCore, "CreateSCObject")));
    if (create) {
      m_pScanCore = create(kScanCoreObject);
      m_pScanInfo = create(kScanInfoObject);
    }
  }
  // Only made here; it is started when the window is created and stopped in onEnd.
  m_pSessionServer = std::make_unique<SessionControllerServer>(m_szPrefix, m_clients);
}

CMonitor::~CMonitor() {
  CMonitor* self = this;
  // Clears the pointer only if it still names this object, so a monitor made later stays
  // registered.
  s_pThis.compare_exchange_strong(self, nullptr);
  CloseAllDevices();
  FreeDeviceList();
  if (m_hScanCore) {
    // The objects must be destroyed while their library is still loaded, hence before FreeLibrary.
    auto destroy = reinterpret_cast<DestroySCObjectFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hScanCore, "DestroySCObject")));
    if (destroy) {
      if (m_pScanCore) destroy(kScanCoreObject, m_pScanCore);
      if (m_pScanInfo) destroy(kScanInfoObject, m_pScanInfo);
    }
    FreeLibrary(m_hScanCore);
  }
  // onEnd sets this handle and m_hKernel32 to null once released, so neither is released twice;
  // this covers a monitor that ended without onEnd.
  if (m_hMutex) CloseHandle(m_hMutex);
  if (m_hKernel32) FreeLibrary(m_hKernel32);
  m_pSessionServer.reset();
  m_pClient.reset();
  m_pConfigDll.reset();
  BasicLogger::destroyInstance();
}

int CMonitor::WinMain(const char* commandLine) {
  if (std::optional<int> end = Start(commandLine)) return *end;
  MSG message{};
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop. The exit code comes
  // from PostQuitMessage in onEnd.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

// A returned number means that the program should end with it at once; nullopt means that the
// window stands and the message loop may run.
std::optional<int> CMonitor::Start(const char* commandLine) {
  m_szRegRoot = m_pConfigDll->getConfigText(CONFIG_REGISTRY_ROOT);
  m_szAIOKey = m_szRegRoot;
  m_bOrnaEdition = m_szRegRoot.find("Orna") != std::string::npos;
  const std::string model = m_pConfigDll->getConfigText(CONFIG_MODEL_NAME);
  // Root "Software\R" and model "M" give "Software\R\M\AIO". If either is empty, the key stays the
  // bare root.
  if (!m_szRegRoot.empty() && !model.empty()) m_szAIOKey += "\\" + model + "\\AIO";

  char name[260] = {};
  // The prefix "ab" in session 1 gives "Monitor_ab_1_running", so editions and sessions do not
  // shut each other out.
  std::snprintf(name, sizeof name, "Monitor_%s_%u_running", m_szPrefix.c_str(), m_dwStartSession);
  m_szTip = loadText(IDS_TRAY_TIP);

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = m_hInstance;
  windowClass.hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDI_MONITOR_LARGE));
  windowClass.hIconSm = LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDI_MONITOR_SMALL));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = name;
  RegisterClassExA(&windowClass);
  // The class was registered with the capital M and the window is created with the lowered name;
  // this works because window class names ignore case. Mutex names do not, so every later use
  // takes the lowered form.
  m_szWindowName = lowered(name);

  // CreateMutexA also returns a handle when the mutex exists already; only GetLastError tells, and
  // it must be read before another call changes it.
  m_hMutex = CreateMutexA(nullptr, TRUE, m_szWindowName.c_str());
  if (m_hMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    if (isUninstallLine(commandLine)) {
      // SendMessageA returns only after the running instance has handled WM_CLOSE, so its onEnd is
      // through before this process ends.
      if (HWND running = FindWindowA(nullptr, m_szWindowName.c_str())) SendMessageA(running, WM_CLOSE, 0, 0);
    }
    return 0;
  }
  // With no instance running there is nothing to end, and "-u" must not start one.
  if (isUninstallLine(commandLine)) return 0;
  // An instance that is ending closes its mutex in onEnd while its window still stands; this test
  // catches that moment.
  if (FindWindowA(nullptr, m_szWindowName.c_str())) return 0;

  // Must precede the window, because WM_CREATE is handled inside CreateWindowExA and already asks
  // for the device count.
  if (!Enum()) return 0;
  // -1 covers all threads of the process; the call has to come before the first top-level window
  // is created.
  ImmDisableIME(static_cast<DWORD>(-1));
  HWND window = CreateWindowExA(0, m_szWindowName.c_str(), m_szWindowName.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, m_hInstance, nullptr);
  Init();
  // WM_CREATE has set this already; the assignment also puts it back to null when creation fails.
  m_hWnd = window;
  if (!window) return 0;
  return std::nullopt;
}

std::string CMonitor::loadText(UINT id) {
  char text[260] = {};
  // A missing text gives an empty string; one longer than 259 characters is cut.
  const int length = LoadStringA(m_hInstance, id, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

// --------------------------------------------------------------- window

LRESULT CALLBACK CMonitor::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read once, so the test and the call use the same value. Messages arriving with no monitor
  // registered get the default handling.
  CMonitor* monitor = s_pThis;
  if (!monitor) return DefWindowProcA(window, message, wParam, lParam);
  return monitor->handleMessage(window, message, wParam, lParam);
}

LRESULT CMonitor::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kTrayCallbackMessage:
      // For the tray callback lParam carries the mouse message; anything but a right press is
      // ignored.
      if (lParam == WM_RBUTTONDOWN) {
        // The window is known from here on, also while it is being created.
        if (!m_hWnd) m_hWnd = window;
        showTrayMenu(window);
      }
      break;
    case WM_CREATE:
      // Needed before CreateWindowExA returns: addTrayIcon below ties the icon to m_hWnd.
      m_hWnd = window;
      // Devices are not opened here but on the first timer tick, which sees this flag.
      m_bReopenPending = TRUE;
      if (CountDevices("LOCAL_TRANSPORT") > 0) addTrayIcon();
      scanLog(logChannelMON, 8, "Starting Session Controller Server: ");
      m_pSessionServer->Start();
      SetTimer(window, kTimerId, kTimerPeriod, nullptr);
      break;
    case WM_TIMER:
      if (wParam == kTimerId) onTimer();
      break;
    case WM_POWERBROADCAST:
      scanLog(logChannelMON, 8, "Received WM_POWERBROADCAST");
      onPower(wParam);
      return TRUE;
    case WM_DEVICECHANGE:
      scanLog(logChannelMON, 8, "Received WM_DEVICECHANGE");
      return TRUE;
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
      scanLog(logChannelMON, 8, "Received WM_DESTROY");
      // The break leads on to DefWindowProcA, which destroys the window on WM_CLOSE; onEnd itself
      // does not.
      onEnd();
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void CMonitor::onTimer() {
  // Failed devices get up to two tries in one tick: here, and again below if some still fail or a
  // reopening is pending. With a reopening pending and no failures only the second call runs.
  if (CountFailedDevices() > 0) OpenAllDevices();
  if (m_bReopenPending || CountFailedDevices() > 0) {
    m_bReopenPending = FALSE;
    OpenAllDevices();
  }
  if (CountDevices("LOCAL_TRANSPORT") > 0) {
    updateTrayIcon();
    if (m_bOrnaEdition) CheckInkLevels();
  }
}

void CMonitor::onPower(WPARAM event) {
  switch (event) {
    case PBT_APMQUERYSUSPEND:
      scanLog(logChannelMON, 8, "WM_POWERBROADCAST --> PBT_APMQUERYSUSPEND");
      // The timer stops before the devices are closed, since a tick could open them again.
      KillTimer(m_hWnd, kTimerId);
      CloseAllDevices();
      m_bSuspendQueried = TRUE;
      return;
    case PBT_APMQUERYSUSPENDFAILED:
      // A refusal without a preceding query closed nothing here, so it is only logged as
      // unhandled.
      if (!m_bSuspendQueried) break;
      scanLog(logChannelMON, 8, "WM_POWERBROADCAST --> PBT_APMQUERYSUSPENDFAILED");
      m_bReopenPending = TRUE;
      m_bSuspendQueried = FALSE;
      SetTimer(m_hWnd, kTimerId, kTimerPeriod, nullptr);
      return;
    case PBT_APMSUSPEND:
      scanLog(logChannelMON, 8, "WM_POWERBROADCAST --> PBT_APMSUSPEND");
      return;
    // Resuming needs no earlier query. Windows may send more than one of these for one wake-up;
    // SetTimer with the same window and id replaces the timer, so they do not add up.
    case PBT_APMRESUMECRITICAL:
    case PBT_APMRESUMESUSPEND:
    case PBT_APMRESUMEAUTOMATIC:
      scanLog(logChannelMON, 8, "WM_POWERBROADCAST --> PBT_APMRESUMESUSPEND");
      m_bReopenPending = TRUE;
      m_bSuspendQueried = FALSE;
      SetTimer(m_hWnd, kTimerId, kTimerPeriod, nullptr);
      return;
    default:
      break;
  }
  scanLog(logChannelMON, 8, "Unhandled WM_POWERBROADCAST --> " + std::to_string(event));
}

void CMonitor::onEnd() {
  // WM_CLOSE comes first; the WM_DESTROY it makes passes here again.
  if (m_bEnded) return;
  m_bEnded = true;
  if (m_hWnd) KillTimer(m_hWnd, kTimerId);
  // Once the handle is closed and null, the destructor passes over it.
  if (m_hMutex) {
    CloseHandle(m_hMutex);
    m_hMutex = nullptr;
  }
  if (m_hKernel32) {
    FreeLibrary(m_hKernel32);
    m_hKernel32 = nullptr;
    m_pfnGetConsoleSession = nullptr;
  }
  // Has to happen while the window exists, as the icon is identified by window and id.
  if (CountDevices("LOCAL_TRANSPORT") > 0) deleteTrayIcon();
  scanLog(logChannelMON, 8, "Ending Session Controller Server: ");
  m_pSessionServer->Stop();
  PostQuitMessage(0);
}

// ----------------------------------------------------------------- tray

void CMonitor::showTrayMenu(HWND window) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, ID_MENU_CENTER, loadText(IDS_MENU_CENTER).c_str());
  AppendMenuA(popup, MF_STRING, ID_MENU_STATUS, loadText(IDS_MENU_SOLUTION_CENTER).c_str());
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING, ID_MENU_EXIT, loadText(IDS_MENU_EXIT).c_str());
  // TRUE selects by position, so 0 is the first entry, ID_MENU_CENTER.
  SetMenuDefaultItem(popup, 0, TRUE);
  // Unless the window is in the foreground, a click outside the menu would not close it.
  SetForegroundWindow(window);
  POINT cursor{};
  GetCursorPos(&cursor);
  // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND, so the menus can be
  // destroyed before acting on it. Dismissing the menu gives 0, which falls to the default case.
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_BOTTOMALIGN | TPM_RETURNCMD, cursor.x, cursor.y, 0, window, nullptr));
  DestroyMenu(popup);
  DestroyMenu(bar);
  switch (command) {
    case ID_MENU_EXIT:
      SendMessageA(window, WM_CLOSE, 0, 0);
      break;
    case ID_MENU_CENTER:
      startCenter();
      break;
    case ID_MENU_STATUS:
      startStatusHost("/T=100");
      break;
    default:
      break;
  }
}

void CMonitor::addTrayIcon() {
  NOTIFYICONDATAA icon{};
  // The first version of the structure holds a tip of 64 characters with its terminator, so the
  // text is cut to 63 below.
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = m_hWnd;
  icon.uID = kTrayIconId;
  icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  icon.uCallbackMessage = kTrayCallbackMessage;
  // Starts as unreachable; the timer's updateTrayIcon sets the icon that fits.
  icon.hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDI_TRAY_UNREACHABLE));
  std::snprintf(icon.szTip, 64, "%s", m_szTip.c_str());
  m_bTrayIconAdded = Shell_NotifyIconA(NIM_ADD, &icon) != FALSE;
}

void CMonitor::setTrayIcon(UINT id) {
  NOTIFYICONDATAA icon{};
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = m_hWnd;
  icon.uID = kTrayIconId;
  // Only the icon is marked as valid, so the tip and the callback message stay as they were added.
  icon.uFlags = NIF_ICON;
  icon.hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(id));
  Shell_NotifyIconA(NIM_MODIFY, &icon);
}

void CMonitor::deleteTrayIcon() {
  NOTIFYICONDATAA icon{};
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = m_hWnd;
  icon.uID = kTrayIconId;
  Shell_NotifyIconA(NIM_DELETE, &icon);
  m_bTrayIconAdded = false;
}

void CMonitor::updateTrayIcon() {
  const int locals = CountDevices("LOCAL_TRANSPORT");
  // Without this, no local devices and no failures would compare equal (0 == 0) and show as
  // unreachable.
  if (locals <= 0) return;
  // Unreachable only if every local device failed: with one of two failed the icon still shows
  // reachable.
  setTrayIcon(GetNumOfFailedLocals() == locals ? IDI_TRAY_UNREACHABLE : IDI_TRAY_REACHABLE);
}

// ------------------------------------------------------------- programs

void CMonitor::startCenter() {
  const std::string own = ownProgramPath();
  if (own.empty()) return;
  char path[MAX_PATH + 1] = {};
  std::snprintf(path, sizeof path, "%s\\%saiox.exe", folderOfPath(own).c_str(), m_szPrefix.c_str());
  ProgramStart program;
  program.application = path;
  if (!LaunchProgram(program)) scanLog(logChannelMON, 1, std::string("LaunchProgram failed: ") + path);
}

void CMonitor::startStatusHost(const std::string& argument) {
  const std::string maker = m_pConfigDll->getConfigText(CONFIG_SHORT_PREFIX);
  const std::string model = m_pConfigDll->getConfigText(CONFIG_MODEL_NAME);
  // "/M=" + maker, the model and the argument, as the host's command line
  // has always read.
  ProgramStart program;
  // Split at blanks below, so a model with a blank makes several arguments: maker "ab" and model
  // "C 200" give "/M=ab", "C", "200", "/T=100".
  std::string words = "/M=" + maker + " " + model + " " + argument;
  std::size_t at = 0;
  while (at < words.size()) {
    // After the last word find returns npos; min brings it down to the length, which ends the
    // loop. The test end > at drops the empty pieces that double blanks or an empty model leave.
    const std::size_t end = std::min(words.find(' ', at), words.size());
    if (end > at) program.arguments.push_back(words.substr(at, end - at));
    at = end + 1;
  }
  const std::string host = m_szPrefix + "pswx.exe";
  const std::string driver = printerDriverFolder();
  if (!driver.empty()) {
    program.application = driver + "\\3\\" + host;
    // A failed start from the driver folder is not logged, because the system folder is tried
    // next; only that last failure is.
    if (LaunchProgram(program)) return;
  }
  const std::string system = systemFolder();
  if (system.empty()) return;
  program.application = system + "\\" + host;
  if (!LaunchProgram(program)) scanLog(logChannelMON, 1, "LaunchProgram failed: " + program.application);
}

void CMonitor::startPhotoProgram() {
  const std::string system = systemFolder();
  if (system.empty()) return;
  ProgramStart program;
  program.application = system + "\\glyphen.exe";
  program.arguments = {"-h202"};
  if (!LaunchProgram(program)) scanLog(logChannelMON, 1, "LaunchProgram failed: " + program.application);
}

void CMonitor::startRequestEntry(DWORD number) {
  ProgramStart program;
  program.application = systemFolder() + "\\rundll32.exe";
  // rundll32 expects library and entry point as one word joined by a comma, then the argument:
  // prefix "ab" and number 7 give "abafcn.dll,DeviceMonitorRequest" and "7".
  program.arguments = {m_szPrefix + "afcn.dll,DeviceMonitorRequest", std::to_string(number)};
  program.folder = folderOfPath(ownProgramPath());
  scanLog(logChannelMON, 8, "LaunchProgram =>" + commandLineOf(program));
  if (!LaunchProgram(program)) scanLog(logChannelMON, 1, "LaunchProgram failed: " + program.application);
}
