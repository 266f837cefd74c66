/*
 * Shows a low-ink window for one ink group and records in the printer's registry keys what was
 * shown and how the user answered. The constructor compares the group's level with machine-wide
 * limits to pick alert or warning mode; DisplayWarning then opens the window and takes over the
 * mutex handle, and OnInitDialog fills the window in and places it. OnCancel is the closing path:
 * it stores the answers, closes the mutex handle, destroys the window and may call the host back.
 */
#include "ui/alerts/CLowInkWarningDlg.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "ui/alerts/AlertLibrary.h"
#include "ui/alerts/PSWMainClass.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvIniFile.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace alerts {
namespace {

constexpr const char* kSuppliesKey = "SOFTWARE\\Orna\\Supplies\\Nuvela K470";
constexpr int kAlreadyOrdered = 1008;
constexpr int kStatusProgram = 1007;

// Negative levels count as unknown and are passed over, so {40, -1, 15} gives 15 and {-1, -1, -1}
// gives -1.
LONG least(std::initializer_list<LONG> levels) {
  LONG result = -1;
  for (LONG level : levels)
    if (level >= 0 && (result < 0 || level < result)) result = level;
  return result;
}

// Writes DWORDs under the printer's sub key; a failure is logged and the
// call goes on.
void writePrinterValues(const CString& printer, LPCSTR subkey,
                        std::initializer_list<std::pair<CString, DWORD>> values) {
  CRegistry registry;
  try {
    registry.SetFriendlyName(printer);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, subkey, 0, KEY_READ | KEY_WRITE, nullptr);
    // Names can be option texts looked up at run time, so empty ones are skipped. A failure part
    // way leaves the earlier values stored.
    for (const auto& [name, value] : values)
      if (!name.IsEmpty()) registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  } catch (CRegistryException* error) {
    AlertLibrary::Instance().Spy().OutputData(CString("low-ink warning value not written"));
    error->Delete();
  }
  registry.Close();
}

AlertLayout warningLayout(bool alertMode) {
  AlertLayout layout;
  layout.name = "CLowInkWarningDlg";
  layout.templateId = 1061;
  layout.texts = {{1014, {}, false, true}, {5045, {1061}}, {1046, {}}, {1052, {}}};
  layout.buttons = {{kStatusProgram, 5013, 5000}, {IDCANCEL, 5013, 5000}};
  layout.pictures = {{1059, 5093, 0}};
  if (alertMode) layout.pictures.push_back({1060, 5098, 2});
  else layout.pictures.push_back({5061, 5099, 2});
  // A warning steps back behind the topmost windows once painted; an
  // alert stays in front of them.
  layout.staysTopmost = alertMode;
  return layout;
}

// Without all three limits, or with an unknown level, the window stays a plain warning. The limit
// itself counts as reached: with alert at 10, level 10 is an alert and 11 is not.
bool atAlertLevel(const INKINFO& ink, int group) {
  const SupplyLevels levels = ReadSupplyLevels();
  const LONG level = WarningLevel(ink, group);
  return levels.known && level >= 0 && level <= levels.alert;
}

}  // namespace

SupplyLevels ReadSupplyLevels() {
  SupplyLevels levels;
  HKEY key = nullptr;
  // Read only: the PC maker's software owns these values.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuppliesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return levels;
  auto read = [&](const char* name, LONG& value) {
    DWORD data = 0;
    DWORD size = sizeof data;
    DWORD type = 0;
    // A value of another type counts as missing, and so does one longer than four bytes, which the
    // query refuses.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
      return false;
    value = static_cast<LONG>(data);
    return true;
  };
  // The three reads run before they are combined, so one missing value does not keep the later
  // ones from being read.
  const bool alert = read("LowInkAlert", levels.alert);
  const bool warning1 = read("LowInkWarning", levels.warning1);
  const bool warning2 = read("LowInkWarning2", levels.warning2);
  levels.known = alert && warning1 && warning2;
  RegCloseKey(key);
  return levels;
}

// Black is passed through as it is and the other groups give -1 when no ink has a level, so
// callers test for a negative result before comparing.
LONG WarningLevel(const INKINFO& ink, int group) {
  switch (group) {
    case kBlackGroup:
      return ink.InkPercent1;
    case kColourGroup:
      return least({ink.InkPercent2, ink.InkPercent3, ink.InkPercent4});
    default:
      return least({ink.InkPercent5, ink.InkPercent6, ink.InkPercent7});
  }
}

// The base needs its layout before any member is initialised, so the mode is worked out once for
// the layout and again for m_bAlertMode.
CLowInkWarningDlg::CLowInkWarningDlg(const INKINFO& ink, int group)
    : AlertDialog(warningLayout(atAlertLevel(ink, group))),
      m_ink(ink),
      m_nGroup(group),
      m_levels(ReadSupplyLevels()),
      m_bAlertMode(atAlertLevel(ink, group)) {}

CLowInkWarningDlg::~CLowInkWarningDlg() {
  // The window has to go while this class's overrides can still be reached, which ends with the
  // destructor body.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  ReleaseMutex();
}

void CLowInkWarningDlg::ReleaseMutex() {
  // This closes the handle and does not call the Win32 ReleaseMutex. Clearing it lets OnCancel and
  // the destructor both come here without a second close.
  if (m_hMutex) CloseHandle(m_hMutex);
  m_hMutex = nullptr;
}

// Takes ownership of the mutex handle: one from an earlier call is closed first, and the new one
// is closed at once if no window appears. The printer name is set before DisplayAlert because
// OnInitDialog builds the title and its registry writes from it.
void CLowInkWarningDlg::DisplayWarning(PSWCALLBACK callback, const CString& printer, HANDLE mutex) {
  ReleaseMutex();
  m_hMutex = mutex;
  m_warningCallback = callback;
  m_printer = printer;
  DisplayAlert(CString(), callback, nullptr, 0);
  if (!IsDisplayed()) {
    ReleaseMutex();
    return;
  }
  // The frame titles the window with the host's caption; the warning
  // names its mode instead.
  SetWindowText(m_title);
  SetFocus();
  CRect window;
  GetWindowRect(&window);
  writePrinterValues(m_printer, "GUI", {{CString("wndheight"), static_cast<DWORD>(window.Height())}});
}

BEGIN_MESSAGE_MAP(CLowInkWarningDlg, AlertDialog)
ON_WM_NCPAINT()
ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

BOOL CLowInkWarningDlg::OnInitDialog() {
  AlertDialog::OnInitDialog();
  CString mode;
  mode.LoadString(m_bAlertMode ? 1063 : 1062);
  m_title = CString((std::string(static_cast<LPCSTR>(m_printer)) + static_cast<LPCSTR>(mode)).c_str());
  SetWindowText(m_title);
  // Red at the alert level, yellow for a warning.
  m_captionBar.Initialize(this);
  m_captionBar.SetCaptionBkColor(m_bAlertMode ? RGB(255, 0, 0) : RGB(255, 255, 0));
  m_captionBar.SetCaptionText(m_title);

  // The ordering telephone number of the user's locale, from the driver's
  // INI file.
  SetDlgItemText(1052, SuppliesPhoneNumber(AlertLibrary::Instance().OptionText("IDO_PHONENUMBER_INIFILE_NAME"),
                                           AlertLibrary::Instance().OptionText("IDO_PHONENUMBER_SECTION_NAME"),
                                           AlertLibrary::Instance().OptionText("IDO_PHONENNUMBER_DEFAULT_KEY_NAME")));
  CheckDlgButton(kAlreadyOrdered, BST_UNCHECKED);
  Place();
  if (m_nGroup == kBlackGroup || m_nGroup == kColourGroup) {
    // An unknown level of -1 is stored as 0xFFFFFFFF. The CMY value is the lowest colour: C 40, M
    // 15 and Y 60 store 15.
    writePrinterValues(m_printer, "PSW",
                       {{CString("K Ink Low"), static_cast<DWORD>(m_ink.InkPercent1)},
                        {CString("Y Ink Low"), static_cast<DWORD>(m_ink.InkPercent4)},
                        {CString("M Ink Low"), static_cast<DWORD>(m_ink.InkPercent3)},
                        {CString("C Ink Low"), static_cast<DWORD>(m_ink.InkPercent2)},
                        {CString("CMY Ink Low"), static_cast<DWORD>(WarningLevel(m_ink, kColourGroup))}});
  }
  return TRUE;
}

// The lower right corner of the work area, clear of the taskbar.
void CLowInkWarningDlg::Place() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  APPBARDATA bar{};
  bar.cbSize = sizeof bar;
  const UINT_PTR state = SHAppBarMessage(ABM_GETSTATE, &bar);
  SHAppBarMessage(ABM_GETTASKBARPOS, &bar);
  CRect window;
  GetWindowRect(&window);
  const LONG workWidth = work.right - work.left;
  const LONG workHeight = work.bottom - work.top;
  const LONG barWidth = bar.rc.right - bar.rc.left;
  const LONG barHeight = bar.rc.bottom - bar.rc.top;
  LONG x = workWidth - window.Width();
  LONG y = workHeight - window.Height();
  if (state & ABS_AUTOHIDE) {
    // An auto-hidden taskbar takes nothing from the work area, so its strip is kept free here.
    if (bar.uEdge == ABE_BOTTOM) y -= barHeight;
    if (bar.uEdge == ABE_RIGHT) x -= barWidth;
  } else if (state & ABS_ALWAYSONTOP) {
    // The work area already leaves out this taskbar, but x and y were computed from its size
    // alone, so a bar at the top or left must be added back. With a 60 pixel bar at the left of a
    // 1920 pixel screen, a 300 pixel window gets 1860 - 300 + 60 = 1620 and ends at the right
    // edge.
    if (bar.uEdge == ABE_TOP) y += barHeight;
    if (bar.uEdge == ABE_LEFT) x += barWidth;
  }
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

// The status program on its topic: an explicit program path made of the
// product's folder and a bare program name, never a command line searched
// for its program.
// The status program in its reordering mode, found and started by the
// utility library's one rule (a product folder, never one an option makes
// absolute).
void CLowInkWarningDlg::StartStatusProgram() { util::startProductProgram(CGUIInkDisplay::ReorderInkProgram(true)); }

BOOL CLowInkWarningDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Held until the handler returns, so it also spans OnCancel and the host callback made there.
  const AlertLibrary::BusyScope busy;
  switch (LOWORD(wParam)) {
    case kStatusProgram:
      StartStatusProgram();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return AlertDialog::OnCommand(wParam, lParam);
  }
}

void CLowInkWarningDlg::OnCancel() {
  // Read first, since the check box is gone after DestroyWindow.
  const DWORD ordered = IsDlgButtonChecked(kAlreadyOrdered) == BST_CHECKED ? 1 : 0;
  writePrinterValues(m_printer, "PSW",
                     {{AlertLibrary::Instance().OptionText("IDO_KEY_NAME_CART_ALREADY_ORDERED"), ordered}});
  const LONG level = WarningLevel(m_ink, m_nGroup);
  if (m_levels.known && level >= 0) {
    // Each band includes its upper limit and excludes its lower one. With limits 30, 20 and 10,
    // level 25 records the first warning and 20 the second, while 35 or 10 records neither.
    if (level <= m_levels.warning1 && level > m_levels.warning2) {
      writePrinterValues(m_printer, "PSW",
                         {{AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_BLACK"), 1},
                          {AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_COLOR"), 1}});
    } else if (level <= m_levels.warning2 && level > m_levels.alert) {
      writePrinterValues(m_printer, "PSW",
                         {{AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_BALCK"), 1},
                          {AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_COLOR"), 1}});
    }
  }
  ReleaseMutex();
  // Copied so that nothing after DestroyWindow reads a member. The dispatcher is asked only once
  // this window is destroyed, and the host is told when no alert is left.
  const PSWCALLBACK callback = m_warningCallback;
  DestroyWindow();
  if (callback && AlertLibrary::Instance().Dispatcher().PSWQueryIsAlertDisplayed() == 0)
    callback(kCallbackNoWindowLeft, 0, 0);
}

// The frame as usual, then the caption in the mode's colour over it.
void CLowInkWarningDlg::OnNcPaint() {
  // The default painting has to come first, or it would cover the coloured caption.
  Default();
  m_captionBar.OnNcPaint();
}

BOOL CLowInkWarningDlg::OnNcActivate(BOOL active) { return m_captionBar.OnNcActivate(active); }

}  // namespace alerts
