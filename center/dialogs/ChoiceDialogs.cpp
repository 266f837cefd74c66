#include "center/dialogs/ChoiceDialogs.h"

#include "center/util/LaunchUtil.h"
#include "platform/spooler/spooler.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace center::dialogs {

namespace {

constexpr const char* kChoicesKey = "AIO";

// The stored fax driver split at ";" into up to three parts, each of which
// a listed driver name must hold.
char g_szMatchParts[3][256];

// A text value of the "AIO" key, read bounded and terminated; false when
// it cannot be read.
bool readText(LPCSTR name, char* buffer, DWORD capacity) {
  std::memset(buffer, 0, capacity);
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  bool read = false;
  try {
    if (registry.Open(nullptr, kChoicesKey, 0, KEY_READ)) {
      DWORD size = capacity - 1;
      DWORD type = 0;
      registry.Read(reinterpret_cast<BYTE*>(buffer), &size, &type, name);
      read = type == REG_SZ;
    }
  } catch (CRegistryException* failure) {
    failure->Delete();
  }
  buffer[capacity - 1] = '\0';
  registry.Close();
  return read;
}

bool writeText(LPCSTR name, const CString& text) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  bool written = false;
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kChoicesKey, 0, KEY_WRITE);
    registry.Write(name, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)),
                   static_cast<DWORD>(text.GetLength() + 1), REG_SZ);
    written = true;
  } catch (CRegistryException* failure) {
    failure->Delete();
  }
  registry.Close();
  return written;
}

void makeKey() {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kChoicesKey, 0, KEY_WRITE);
  } catch (CRegistryException* failure) {
    failure->Delete();
  }
}

}  // namespace

// -------------------------------------------------------------- CFaxPrinterDlg

BEGIN_MESSAGE_MAP(CFaxPrinterDlg, CTaskDialog)
ON_CBN_CLOSEUP(16047, OnCloseUp)
END_MESSAGE_MAP()

CFaxPrinterDlg::CFaxPrinterDlg() : CTaskDialog(16044) { std::memset(g_szMatchParts, 0, sizeof g_szMatchParts); }

void CFaxPrinterDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 16046, m_heading);
  DDX_Control(exchange, 16048, m_note);
  DDX_Control(exchange, 16049, m_list);
}

int CFaxPrinterDlg::Run(int mode) {
  m_nMode = mode;
  if (mode != 1) return static_cast<int>(DoModal());
  const int faxPrinters = FillPrinterList();
  if (faxPrinters > 1) return static_cast<int>(DoModal());
  // Only the one-printer shortcut stores unasked: with a choice, nothing is
  // stored before the user makes it, so Cancel leaves the stored one alone.
  if (faxPrinters == 1) {
    WriteFaxDriver(m_firstFaxDriver);
    return 1;
  }
  CNoFaxPrinterDlg notice;
  if (notice.DoModal() != 1) return 2;
  m_nMode = 2;
  return static_cast<int>(DoModal());
}

int CFaxPrinterDlg::FillPrinterList() {
  const bool listed = ::IsWindow(m_list.GetSafeHwnd()) != FALSE;
  if (listed) m_list.ResetContent();
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0;
  DWORD returned = 0;
  ::EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed + 4, 0);
  if (!::EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) return 0;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  if (returned) m_drivers.RemoveAll();
  int count = 0;
  m_firstFaxDriver.Empty();
  for (DWORD i = 0; i < returned; ++i) {
    CString driver(printers[i].pDriverName ? printers[i].pDriverName : "");
    if (m_nMode != 2) {
      driver.MakeUpper();
      if (driver.Find("FAX") < 0) continue;
      if (m_firstFaxDriver.IsEmpty()) m_firstFaxDriver = driver;
    }
    if (listed) {
      // Each goes to the top: the list shows the spooler's order reversed.
      COMBOBOXEXITEMA item{};
      item.mask = CBEIF_TEXT;
      item.iItem = 0;
      item.pszText = printers[i].pPrinterName ? printers[i].pPrinterName : const_cast<LPSTR>("");
      m_list.InsertItem(&item);
      m_drivers.InsertAt(0, driver);
    }
    ++count;
  }
  return count;
}

int CFaxPrinterDlg::ReadFaxDriver() {
  char stored[256];
  if (!readText("FaxDriver", stored, sizeof stored)) {
    makeKey();
    return 0;
  }
  const char* at = stored;
  for (int part = 0; part < 3; ++part) {
    const char* end = part < 2 ? std::strchr(at, ';') : nullptr;
    const std::size_t length = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
    std::memcpy(g_szMatchParts[part], at, length);
    g_szMatchParts[part][length] = '\0';
    if (!end) break;
    at = end + 1;
  }
  return 1;
}

int CFaxPrinterDlg::WriteFaxDriver(const CString& driver) {
  if (driver.IsEmpty()) return -1;
  if (!writeText("FaxDriver", driver)) {
    makeKey();
    writeText("FaxDriver", driver);
  }
  return 0;
}

void CFaxPrinterDlg::SelectSavedPrinter() {
  for (int i = 0; i < m_drivers.GetSize() && i < m_list.GetCount(); ++i) {
    const CString driver = m_drivers.GetAt(i);
    bool matches = true;
    for (const char* part : g_szMatchParts)
      if (*part && driver.Find(part) < 0) matches = false;
    if (matches) {
      m_list.SetCurSel(i);
      return;
    }
  }
}

int CFaxPrinterDlg::StoreSelection() {
  const int selected = m_list.GetCurSel();
  if (selected < 0 || selected >= m_drivers.GetSize()) return 0;
  const CString driver = m_drivers.GetAt(selected);
  if (driver.IsEmpty()) return 0;
  WriteFaxDriver(driver);
  return 1;
}

BOOL CFaxPrinterDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetCommonCaption();
  SetItemText(16046, m_nMode == 2 ? 16050 : 16045);
  SetItemText(IDOK, 16051);
  SetItemText(16048, 16052);
  BringToFront();
  if (FillPrinterList() == 0) {
    m_list.EnableWindow(FALSE);
  } else {
    if (ReadFaxDriver()) SelectSavedPrinter();
    // Nothing stored, or a printer that is gone: the first entry, so that
    // OK always stores a printer that exists.
    if (m_list.GetCurSel() < 0) m_list.SetCurSel(0);
  }
  return TRUE;
}

void CFaxPrinterDlg::OnOK() {
  StoreSelection();
  EndDialog(1);
}

// ------------------------------------------------------------ CNoFaxPrinterDlg

BEGIN_MESSAGE_MAP(CNoFaxPrinterDlg, CTaskDialog)
ON_BN_CLICKED(16054, OnAnyPrinter)
END_MESSAGE_MAP()

BOOL CNoFaxPrinterDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetCommonCaption();
  BringToFront();
  QzvProduct product;
  SetItemText(16055, product.CompareSetting("IDO_PRINTTOFAX", DWORD{1}) ? 16056 : 16057);
  return TRUE;
}

// -------------------------------------------------------- CSelectScanDeviceDlg

BEGIN_MESSAGE_MAP(CSelectScanDeviceDlg, CTaskDialog)
ON_BN_CLICKED(18104, OnChoose)
ON_LBN_DBLCLK(18101, OnChoose)
ON_BN_CLICKED(18105, OnDoNotChoose)
ON_BN_CLICKED(19006, OnHelpButton)
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSelectScanDeviceDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 19004, m_picture);
  DDX_Control(exchange, 18102, m_heading);
  DDX_Control(exchange, 18103, m_text);
  DDX_Control(exchange, 18104, m_choose);
  DDX_Control(exchange, 18105, m_doNotChoose);
  DDX_Control(exchange, 19006, m_help);
  DDX_Control(exchange, 18101, m_list);
}

int CSelectScanDeviceDlg::GetLastSelectedDevice(CString& name) {
  char stored[260];
  if (!readText("SelectedDevice", stored, sizeof stored)) {
    name.Empty();
    m_spy.OutputData(CString("CSelectScanDeviceDlg::GetLastSelectedDevice failed\n"));
    return 0;
  }
  name = stored;
  return 1;
}

int CSelectScanDeviceDlg::UpdateSelectedDevice(const CString& name) {
  if (name.IsEmpty()) return 0;
  if (!writeText("SelectedDevice", name)) {
    m_spy.OutputData(CString("CSelectScanDeviceDlg::UpdateSelectedDevice\n"));
    return 0;
  }
  return 1;
}

int CSelectScanDeviceDlg::MoveToFront(const CString& name) {
  POSITION at = m_pNames->Find(name);
  if (!at || m_pNames->GetAt(at).IsEmpty()) return 0;
  const CString found = m_pNames->GetAt(at);
  m_pNames->RemoveAt(at);
  m_pNames->AddHead(found);
  return 1;
}

int CSelectScanDeviceDlg::FillList() {
  CString last;
  if (GetLastSelectedDevice(last)) MoveToFront(last);
  for (POSITION at = m_pNames->GetHeadPosition(); at;) {
    if (m_list.AddString(m_pNames->GetNext(at)) < 0) break;
  }
  const int count = m_list.GetCount();
  if (count > 0) m_list.SetCurSel(0);
  return count;
}

int CSelectScanDeviceDlg::CommitSelection() {
  const int selected = m_list.GetCurSel();
  if (selected < 0) return 0;
  CString name;
  m_list.GetText(selected, name);
  const int moved = MoveToFront(name);
  if (moved && !UpdateSelectedDevice(name))
    m_spy.OutputData(CString("CSelectScanDeviceDlg: selected name ") + name + " not saved in registry\n");
  return moved;
}

BOOL CSelectScanDeviceDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  const CString caption = LoadTaskText(kCaptionText);
  const int count = FillList();
  if (count == 0) {
    EndDialog(1);
    return TRUE;
  }
  if (count == 1) {
    CommitSelection();
    EndDialog(5);
    return TRUE;
  }
  if (!caption.IsEmpty()) SetWindowText(caption);
  const int size = std::atoi(LoadTaskText(19003));
  if (size > 0) {
    SetItemText(18102, 19002);
    m_heading.SetSize(10 * size);
    m_heading.SetBold();
    SetItemText(18103, 19001);
  }
  m_picture.Initialize(19005, RGB(0, 255, 0), CTransStaticBmp::InParent, g_hResourceDll);
  for (CGUIButton* button : {&m_choose, &m_doNotChoose, &m_help})
    button->Initialize(g_hResourceDll, 2006, 2007, RGB(0, 255, 0), 0);
  if (count < 0) EndDialog(2);
  return TRUE;
}

BOOL CSelectScanDeviceDlg::OnEraseBkgnd(CDC* dc) {
  CRect area;
  GetClientRect(&area);
  CMemDC memory(dc, area);
  memory.FillSolidRect(&area, RGB(255, 255, 255));
  m_picture.DrawBmp(memory);
  for (CGUIButton* button : {&m_choose, &m_doNotChoose, &m_help}) button->DrawButton(memory);
  return TRUE;
}

void CSelectScanDeviceDlg::OnChoose() { EndDialog(CommitSelection() ? 5 : 1); }

void CSelectScanDeviceDlg::OnHelpButton() { CLaunchUtil::LaunchHelp(1001, kCenterHelpFile); }

}  // namespace center::dialogs
