/*
 * Fills a reorder dialog with ink levels, a low-ink message, a phone number, a serial number and a
 * supplies link, and keeps the service tag the person types. OnInitDialog gathers these from the
 * edition's options, the registry, an INI file and the utility window's ink information; without
 * that window the tanks and the low-ink message are left out. The link and the close button, by
 * mouse or by Enter, store the tag before they act. BuildSuppliesLink follows the link without
 * storing a tag.
 */
#include "ui/utility/wizards/CInkReorderDlg.h"

#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include <algorithm>

namespace {

// The position in this table is the index into m_Texts that OnInitDialog uses: 6 (id 6073) takes
// the phone number and 8 (id 6075) the low-ink message. A new entry belongs at the end, with the
// array and its loop extended.
constexpr UINT kTextIds[10] = {6077, 6040, 6078, 6079, 6071, 6072, 6073, 6074, 6075, 6076};
constexpr UINT kTankIds[4] = {2025, 2026, 2027, 2028};
// The USB device tree; the edition names the printer's node in it by the
// vendor and product the device reports ("VID_vvvv&PID_pppp").
constexpr const char* kUsbTree = "SYSTEM\\CurrentControlSet\\Enum\\USB\\";

// A level outside 0 to 100 counts as full, so -1 becomes 100 and does not trigger a message while
// the thresholds lie below 100.
LONG Level(LONG value) { return value < 0 || value > 100 ? 100 : value; }

CString Option(const char* name) {
  CString value;
  g_XkuProduct.GetSetting(const_cast<char*>(name), value);
  return value;
}

}  // namespace

// Tests run from the most specific case to the least and the first match wins, so their order
// matters. With alert 10 and warning 25, black 8 and colour 20 give 7001, black 20 and colour 20
// give 7002, and photo 5 with the others full gives 7009. A level equal to a threshold counts as
// reached.
UINT LowInkMessageId(LONG black, LONG colour, LONG photo, LONG alert, LONG warning) {
  const LONG k = Level(black);
  const LONG c = Level(colour);
  const LONG p = Level(photo);
  const LONG a = alert;
  const LONG w = warning;
  // True when both levels are low and at least one has reached the alert threshold. The third term
  // adds something only when alert is set higher than warning.
  auto pair = [&](LONG x) { return (x <= a && c <= w) || (x <= w && c <= a) || (x <= a && c <= a); };
  if (pair(k)) return 7001;
  if (pair(p)) return 7024;
  if (k <= w && c <= w) return 7002;
  if (p <= w && c <= w) return 7025;
  if (k <= a) return 7005;
  if (p <= a) return 7009;
  if (c <= a) return 7007;
  if (k <= w) return 7006;
  if (p <= w) return 7010;
  if (c <= w) return 7008;
  return 0;
}

// Drops the first four characters and puts two spaces and 0x in front: "00000409" becomes "
// 0x0409". A text of four characters or fewer leaves just the prefix. The spaces are part of the
// key that is looked up.
CString PhoneLocaleKey(const CString& locale) {
  const std::string text = static_cast<LPCSTR>(locale);
  return CString("  0x") + (text.size() > 4 ? text.substr(4).c_str() : "");
}

BEGIN_MESSAGE_MAP(CInkReorderDlg, CXKUSkinnedChildDlg)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CInkReorderDlg::CInkReorderDlg(CWnd*) : CXKUSkinnedChildDlg(kTemplate, kCloserReorder) {}

CInkReorderDlg::~CInkReorderDlg() = default;

void CInkReorderDlg::DoDataExchange(CDataExchange* pDX) {
  CXKUSkinnedChildDlg::DoDataExchange(pDX);
  for (int i = 0; i < 10; ++i) DDX_Control(pDX, kTextIds[i], m_Texts[i]);
  DDX_Control(pDX, kLink, m_Link);
  DDX_Control(pDX, kServiceTag, m_ServiceTag);
  DDX_Control(pDX, kClose, m_btnClose);
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, kTankIds[i], m_Tanks[i]);
  DDX_Control(pDX, 6013, m_bmpTop);
  DDX_Control(pDX, 6108, m_bmpWeb);
  DDX_Control(pDX, 6109, m_bmpTelephone);
}

// Returns the name of a subkey under the edition's USB device key, or an empty string when the key
// cannot be opened or has no subkeys.
CString CInkReorderDlg::GetSerialNumber() {
  g_XkuSpy.OutputData(CString("CInkReorderDlg::GetSerialNumber"));
  const CString device = Option("IDO_USB_DEVICE_KEYNAME");
  const CString deviceKey = CString(kUsbTree) + device;
  g_XkuSpy.OutputData(deviceKey);
  HKEY key = nullptr;
  CString serial;
  // An edition that names no device has none to look for (the tree's own
  // key would give the name of some device's node).
  if (device.IsEmpty() ||
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, deviceKey, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return serial;
  DWORD subKeys = 0;
  const LONG queried = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  // With several instances of the device the last one wins.
  const DWORD index = queried == ERROR_SUCCESS ? subKeys - 1 : 0;
  char name[260] = {};
  DWORD length = sizeof name;
  // Subkey indexes start at 0, so three instances give index 2. With no subkeys the unsigned
  // subtraction has wrapped around, and the enumeration is skipped. If the count itself could not
  // be read, index 0 is tried.
  if ((queried != ERROR_SUCCESS || subKeys > 0) &&
      RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    g_XkuSpy.OutputData(CString("Enum USB key success!"));
    serial = name;
  }
  RegCloseKey(key);
  g_XkuSpy.OutputData(CString("Your Serial Number is (below)"));
  g_XkuSpy.OutputData(serial);
  return serial;
}

BOOL CInkReorderDlg::OnInitDialog() {
  CXKUSkinnedChildDlg::OnInitDialog();
  g_XkuSpy.OutputData(CString("CInkReorderDlg::OnInitDialog()"));
  m_bmpTop.Initialize(6188, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpTelephone.Initialize(6027, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpWeb.Initialize(6026, kSkinTransparent, CTransStaticBmp::InParent);
  m_btnClose.Initialize(6119, 6118, kSkinTransparent, 0);
  CXKUTabDlg* window = theCXKUTabDlg;
  CString text;
  text.LoadString(7000);
  m_strCaption = (window ? window->m_sPrinterName : CString()) + text;
  SetWindowText(m_strCaption);
  for (int i : {0, 1, 2, 3, 7}) m_Texts[i].SetBold();
  m_Texts[0].SetSize(SkinTextSize(kSubheadingSize));
  // White is the link's custom-colour flag, not its text's colour.
  m_Link.Initialize(6069, 6069, 6069, kSkinTransparent, RGB(255, 255, 255));
  const CString phone = PhoneNumber();
  g_XkuSpy.OutputData(CString("phoneNo"));
  g_XkuSpy.OutputData(phone);
  m_Texts[6].SetWindowText(phone);
  m_ServiceTag.SetWindowText(GetSerialNumber());
  const UINT message = LowInkMessage();
  // The string still holds the caption's text; emptying it leaves the message line blank when the
  // id is 0.
  text.Empty();
  if (message) text.LoadString(message);
  m_Texts[8].SetWindowText(text);
  m_Texts[8].SetTextColor(RGB(255, 0, 0));
  if (window) {
    m_InkDisplay.SetInkInfo(&window->m_InkInfo, nullptr);
    m_InkDisplay.InitializeInkTanks(&m_Tanks[1], CGUIInkTank::Standard, &m_Tanks[0], CGUIInkTank::Standard, &m_Tanks[2],
                                    CGUIInkTank::Standard, &m_Tanks[3], CGUIInkTank::Standard);
  }
  return TRUE;
}

// Looks the number up in an INI file in the print spooler's driver folder, by a key made from the
// current locale. The file, section and default key names come from the edition's options.
CString CInkReorderDlg::PhoneNumber() {
  char locale[16] = {};
  Get32CountryLanguage(locale, nullptr);
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  const CString file = CString(system) + "\\spool\\drivers\\w32x86\\" + "3\\" + Option("IDO_PHONENUMBER_INIFILE_NAME");
  return m_IniFile.ReadINI(file, PhoneLocaleKey(locale), Option("IDO_PHONENUMBER_SECTION_NAME"),
                           Option("IDO_PHONENNUMBER_DEFAULT_KEY_NAME"));
}

UINT CInkReorderDlg::LowInkMessage() {
  // Thresholds that cannot be read stay 0: no message from them.
  DWORD alert = 0;
  DWORD warning = 0;
  const CString key = CString("SOFTWARE\\Orna\\Supplies\\") + Option("IDO_PRINTER_MODEL");
  if (m_Registry.Open(HKEY_LOCAL_MACHINE, key, 0, KEY_READ)) {
    // Each value has its own try block, so a failure on one does not keep the other from being
    // read.
    for (auto [name, value] : {std::pair{"LowInkAlert", &alert}, std::pair{"LowInkWarning", &warning}}) {
      DWORD read = 0;
      DWORD size = sizeof read;
      DWORD type = REG_DWORD;
      try {
        m_Registry.Read(reinterpret_cast<BYTE*>(&read), &size, &type, name);
        // The value goes through a local and is copied only when its type is REG_DWORD, so data of
        // another type cannot become a threshold.
        if (type == REG_DWORD) *value = read;
      } catch (CRegistryException* error) {
        error->Delete();
      }
    }
    try {
      m_Registry.Close();
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return 0;
  const INKINFO& ink = window->m_InkInfo;
  // The lowest level of each group stands for the group: colours at 60, 15 and 40 count as 15.
  return LowInkMessageId(ink.InkPercent1, std::min({ink.InkPercent2, ink.InkPercent3, ink.InkPercent4}),
                         std::min({ink.InkPercent5, ink.InkPercent6, ink.InkPercent7}), static_cast<LONG>(alert),
                         static_cast<LONG>(warning));
}

void CInkReorderDlg::StoreServiceTag() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  CString tag;
  if (m_ServiceTag.m_hWnd) m_ServiceTag.GetWindowText(tag);
  window->WriteRegValueToModel(Option("IDO_KEY_NAME_SERVICETAG"), tag);
}

void CInkReorderDlg::FollowSuppliesLink() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  m_Link.FollowLink(Option("IDO_SUPPLIES_SUBURL"), &window->m_InkInfo, window->m_PortInfo.SerialNumber, TRUE);
}

BOOL CInkReorderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kLink:
      StoreServiceTag();
      FollowSuppliesLink();
      return TRUE;
    case kClose:
      CloseDialog();
      return TRUE;
    default:
      return CXKUSkinnedChildDlg::OnCommand(wParam, lParam);
  }
}

BOOL CInkReorderDlg::PreTranslateMessage(MSG* pMsg) {
  // The key's down acts once; its character and release would repeat it.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    const HWND focus = ::GetFocus();
    if (m_Link.m_hWnd && focus == m_Link.m_hWnd) {
      // Moves the focus off the link first, so a repeated Enter finds neither button focused and
      // does not follow the link again.
      m_ServiceTag.SetFocus();
      StoreServiceTag();
      FollowSuppliesLink();
    } else if (m_btnClose.m_hWnd && focus == m_btnClose.m_hWnd) {
      CloseDialog();
      // Returns at once because the dialog may already be deleted.
      return TRUE;
    }
  }
  // Swallows these keys for the whole dialog: Escape does not close it, and Space neither presses
  // a button nor reaches the service tag field.
  if (pMsg->message == WM_KEYDOWN &&
      (pMsg->wParam == VK_SPACE || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    return TRUE;
  return CXKUSkinnedChildDlg::PreTranslateMessage(pMsg);
}

void CInkReorderDlg::CloseDialog() {
  // Has to come before End, while the edit control still exists to be read.
  StoreServiceTag();
  CXKUTabDlg* window = theCXKUTabDlg;
  // A modeless dialog clears the window's member, is deleted and reports
  // its end as its window goes.
  const bool modal = m_bModal != 0;
  // No member may be read after this call, which is why the modal flag and the window pointer were
  // copied first.
  End(0);
  if (modal && window && theCXKUTabDlg == window) window->ExitXKU(kCloserReorder);
}

void CInkReorderDlg::BuildSuppliesLink() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  window->GetRegValueFromModel(Option("IDO_KEY_NAME_SERVICETAG"));
  FollowSuppliesLink();
  // Following the link may have ended the utility window, so the exit is reported only if it is
  // still the same one.
  if (theCXKUTabDlg == window) window->ExitXKU(kCloserReorder);
}

void CInkReorderDlg::DrawDialog(CDC* dc) {
  m_bmpTop.DrawBmp(dc);
  m_bmpWeb.DrawBmp(dc);
  m_bmpTelephone.DrawBmp(dc);
  m_InkDisplay.DrawTanks(dc);
  m_Link.DrawButton(dc);
  m_btnClose.DrawButton(dc);
}

// Windows sends this message to the parent with the control's id; any id but these two draws
// nothing here.
void CInkReorderDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == static_cast<int>(kClose)) m_btnClose.DrawItem(lpDrawItemStruct);
  if (nIDCtl == static_cast<int>(kLink)) m_Link.DrawItem(lpDrawItemStruct);
}
