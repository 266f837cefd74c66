#include "center/app/shell/AIOMainApp.h"

#include "center/app/settings/EditAppDlg.h"
#include "center/app/shell/AIOGuiLog.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/AppListNoticeDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/FaxSetupDlg.h"
#include "center/app/shell/QCTRCommandLine.h"
#include "center/app/shell/TaskGuiInterface.h"
#include "center/controls/ControlsModule.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/ConfigDLLInterface.h"
#include "center/util/LaunchUtil.h"
#include "center/util/LibInterface.h"
#include "center/util/UtilFunc.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {
constexpr char kCenterKey[] = "AIO";
constexpr char kMonitorTitle[] = "pnqtMON";
// The main window's tab and link buttons, which Enter does not press.
constexpr int kClickOnlyButtons[] = {1010, 1020, 1024, 1025, 1065};

// `name` becomes its full path in the running program's folder; false when
// that folder is unknown (a bare name would be searched for).
bool InProgramFolder(CString& name) {
  CLibInterface paths;
  return paths.GetExecutablePath(name) && name.Find('\\') >= 0;
}

// The registry value as a DWORD; false when it cannot be read.
bool ReadDword(CRegistry& key, LPCSTR name, DWORD& value) {
  try {
    DWORD size = sizeof value;
    DWORD type = REG_DWORD;
    key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
    return true;
  } catch (CRegistryException* e) {
    e->Delete();
    return false;
  }
}

void WriteDword(CRegistry& key, LPCSTR name, DWORD value) {
  try {
    key.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  } catch (CRegistryException* e) {
    e->Delete();
  }
}

// The center's key, made when missing.
bool OpenCenterKey(CRegistry& key) {
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    key.Create(disposition, nullptr, kCenterKey, 0, KEY_ALL_ACCESS);
    return true;
  } catch (CRegistryException* e) {
    e->Delete();
    return false;
  }
}
}  // namespace

AIOMainApp::AIOMainApp() = default;

AIOMainApp::~AIOMainApp() {
  if (m_hInstanceMutex) CloseHandle(m_hInstanceMutex);
  if (m_hConfigDll) FreeLibrary(m_hConfigDll);
  if (m_hOptionDll) FreeLibrary(m_hOptionDll);
}

void AIOMainApp::Log(LPCSTR text) {
  CSpy spy;
  spy.OutputData(CString(text));
}

void AIOMainApp::FreeResourceLibrary() {
  if (!m_hResourceDll) return;
  AfxSetResourceHandle(AfxGetInstanceHandle());
  FreeLibrary(m_hResourceDll);
  m_hResourceDll = nullptr;
}

BOOL AIOMainApp::IsStartCode(LPCSTR code) const {
  return CString(m_lpCmdLine ? m_lpCmdLine : "").CompareNoCase(code) == 0;
}

BOOL AIOMainApp::InitInstance() {
  CQCTRCommandLine commandLine;
  const char* line = m_lpCmdLine ? m_lpCmdLine : "";

  CString resources = "pnqtaior.dll";
  if (!m_hResourceDll && InProgramFolder(resources)) {
    // Resources only: no code of it runs.
    m_hResourceDll = LoadLibraryExA(resources, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  if (!m_hResourceDll) return FALSE;
  AfxSetResourceHandle(m_hResourceDll);

  InitControlsDLL();
  LoadEditionLibraries();
  m_pScreenTester = std::make_unique<CScreenTester>();
  m_bScreenTest = m_pScreenTester->ParseCommandLine(line);

  const BOOL skipQuery = commandLine.IsAppSearchMode(line);
  CDevModeHolder& holder = GetDevModeHolder();
  CString printer;
  if (holder.IsOptionOn("IDO_AIO_VSIONLY")) {
    FindProductPrinter(printer);
    holder.SetScanDeviceName(printer);
  } else if (!SetScanDeviceInfo(skipQuery)) {
    Log("No device found or user exited multiple found dlg w cancel\n");
    FreeResourceLibrary();
    return FALSE;
  }
  if (!holder.LoadPrinterDevMode(printer) && !m_bScreenTest) {
    CString text;
    CString caption;
    text.LoadString(2153);
    caption.LoadString(65);
    QzvMessageBox(nullptr, text, caption, MB_OK);
  }
  if (m_bScreenTest) {
    m_pScreenTester->ShowScreen(m_pScreenTester->m_nScreen, m_pScreenTester->m_nScreenArg);
    m_registry.Close();
    FreeResourceLibrary();
    return FALSE;
  }

  OpenCenterKey(m_registry);
  if (!CheckDisplay()) {
    m_registry.Close();
    FreeResourceLibrary();
    return FALSE;
  }
  RestartDeviceMonitor();
  StartDeviceMonitor();
  HWND running = FindRunningCenter();

  if (!commandLine.ProcessCommandLine(line, running, FALSE)) {
    m_registry.Close();
    FreeResourceLibrary();
    return FALSE;
  }

  AIOMainDlg dialog;
  if (!commandLine.m_strCmdLine.IsEmpty()) dialog.SetStartPage(commandLine.m_nStartPage, commandLine.m_strFile);
  DWORD listSize = 0;
  if (!ReadDword(m_registry, "AppListSize", listSize)) CAppListNoticeDlg().DoModal();
  ShowFaxSetupPrompt();
  if (ApplyStartCode(&dialog)) {
    CLaunchUtil::UpdateRegForFax(0);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }
  m_registry.Close();
  FreeResourceLibrary();
  return FALSE;
}

BOOL AIOMainApp::SetScanDeviceInfo(BOOL skipQuery) {
  CDevModeHolder& holder = GetDevModeHolder();
  int result = 2;
  if (!skipQuery) {
    CAIOReturn ret;
    result = QueryScanDevice(&ret);
    if (result == 1) {
      holder.SetScanDeviceInfo(*ret.GetScanDeviceInfo());
      Log("AIOMainApp::SetScanDeviceInfo Device info queried successfully\n");
      return TRUE;
    }
    if (result == 17) {
      Log("AIOMainApp::SetScanDeviceInfo user cancelled\n");
      return FALSE;
    }
    Log("AIOMainApp::SetScanDeviceInfo Device info queried unsuccessfully\n");
    if (result != 2) return TRUE;
  }
  char name[260] = {};
  if (CUtilFunc::GetDefaultPrinterName(name)) {
    holder.SetScanDeviceName(CString(name, static_cast<int>(strnlen(name, sizeof name))));
    Log("AIOMainApp::SetScanDeviceInfo successfully got friendly name through enum\n");
  } else {
    Log("AIOMainApp::SetScanDeviceInfo unable to get friendly name through enum\n");
  }
  return TRUE;
}

BOOL AIOMainApp::ProcessMessageFilter(int code, MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_pMainWnd && m_pMainWnd->m_hWnd &&
      msg->hwnd && (msg->hwnd == m_pMainWnd->m_hWnd || IsChild(m_pMainWnd->m_hWnd, msg->hwnd))) {
    const int id = GetDlgCtrlID(msg->hwnd);
    if (std::find(std::begin(kClickOnlyButtons), std::end(kClickOnlyButtons), id) != std::end(kClickOnlyButtons))
      return TRUE;
  }
  return CWinApp::ProcessMessageFilter(code, msg);
}

int AIOMainApp::ShowFaxSetupPrompt() {
  if (!GetDevModeHolder().IsOptionOn("IDO_DISPLAYVIEWFAXSETUPDLG")) return 0;
  const INT_PTR answer = CFaxSetupDlg().DoModal();
  if (answer != IDOK) return static_cast<int>(answer);
  if (CLaunchUtil::LaunchInterface(PROCESS_FAX, 1500, 1) == CLaunchUtil::kNotStarted)
    CTaskGuiInterface().DisplayTaskDlg(21, 0, nullptr, nullptr);
  return IDOK;
}

int AIOMainApp::QueryScanDevice(CAIOReturn* ret) {
  CAIOTask task(AIO_TASK_QUERY);
  if (!task.operator->()) return 0;
  task->SetTaskParams(static_cast<int>(AIO_QUERY_SCAN_DEVICE));
  return task->DoTask(ret);
}

void AIOMainApp::FindProductPrinter(CString& printer) {
  printer.Empty();
  CString product;
  CConfigDLLInterface config;
  config.GetProductName(product);
  if (product.IsEmpty()) return;
  DWORD needed = 0;
  DWORD count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  if (needed == 0) return;
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    if (printers[i].pDriverName && std::strcmp(printers[i].pDriverName, product) == 0) {
      printer = printers[i].pPrinterName;
      return;
    }
  }
}

void AIOMainApp::LoadEditionLibraries() {
  // The configuration library only from the system folder, the option
  // library only from the program's own: by full path, never searched.
  char system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(system, sizeof system);
  if (length > 0 && length < sizeof system) m_hConfigDll = LoadLibraryA(CString(system) + "\\pnqtcfg.dll");
  CString options = "pnqtjswr.dll";
  if (InProgramFolder(options)) m_hOptionDll = LoadLibraryA(options);
}

BOOL AIOMainApp::CheckDisplay() {
  CTaskGuiInterface dialogs;
  return dialogs.DisplayTaskDlg(13, 0, nullptr, nullptr) == 2;
}

void AIOMainApp::RestartDeviceMonitor() {
  if (m_bScreenTest) return;
  for (LPCSTR code : {"-0", "-101", "-102", "-103", "-104"})
    if (IsStartCode(code)) return;
  CRegistry key;
  if (!OpenCenterKey(key)) return;
  DWORD restart = 0;
  if (!ReadDword(key, "RestartBmgr", restart)) {
    WriteDword(key, "RestartBmgr", 0);
    return;
  }
  if (restart == 0) return;
  if (HWND monitor = FindWindowA(nullptr, kMonitorTitle)) SendMessageA(monitor, WM_CLOSE, 0, 0);
  CRegistry debugKey;
  DWORD debug = 0;
  if (OpenCenterKey(debugKey) && ReadDword(debugKey, "Debug", debug) && debug != 0) AfxMessageBox("BMGR closed");
  debugKey.Close();
  WriteDword(key, "RestartBmgr", 0);
}

void AIOMainApp::StartDeviceMonitor() {
  bool told = false;
  while (IsDeviceInstallInProgress()) {
    if (!told) CAIOGuiLog().Write("Device Install IS in progress!");
    told = true;
  }
  CAIOGuiLog().Write("No device install in progress.");
  // The monitor beside the center, by its full path, never searched for.
  CString program = "pnqtmon.exe";
  if (!InProgramFolder(program)) return;
  std::string commandLine = platform::quoteArgument(program.GetString());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  if (CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

HWND AIOMainApp::FindRunningCenter() {
  CString title;
  GetDevModeHolder().FormatTitle(title, TRUE);
  m_hInstanceMutex = CreateMutexA(nullptr, TRUE, title);
  const bool existed = m_hInstanceMutex && GetLastError() == ERROR_ALREADY_EXISTS;
  HWND running = FindWindowA(nullptr, title);
  if (existed || running) {
    if (running) {
      const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
      SetWindowPos(running, HWND_TOPMOST, 0, 0, 0, 0, keep);
      ShowWindow(running, SW_RESTORE);
      SetForegroundWindow(running);
      SetWindowPos(running, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
      return running;
    }
  }
  if (IsStartCode("-108")) {
    CString product;
    CConfigDLLInterface().GetProductName(product);
    if (HWND window = FindWindowA(nullptr, product)) SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  }
  return nullptr;
}

BOOL AIOMainApp::ApplyStartCode(AIOMainDlg* dlg) {
  const CString line = m_lpCmdLine ? m_lpCmdLine : "";
  if (IsStartCode("-101")) {
    // The application editor instead of the main dialog.
    CEditAppDlg editor;
    m_pMainWnd = &editor;
    editor.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
  }
  struct Code {
    LPCSTR text;
    int page;
  };
  for (const Code& code : {Code{"-102", 3}, Code{"-103", 4}, Code{"-105", 39}, Code{"-106", 38}, Code{"-107", 40}}) {
    if (IsStartCode(code.text)) {
      dlg->SetStartPage(code.page, "");
      return TRUE;
    }
  }
  CString lower = line;
  lower.MakeLower();
  const int at = lower.Find("-104");
  if (at >= 0) {
    // A number too long for the panel value is clamped, never overflows.
    const long value = std::strtol(lower.Mid(at + 4), nullptr, 10);
    dlg->SetPanelValue(static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX)));
    dlg->SetStartPage(5, "");
  }
  return TRUE;
}
