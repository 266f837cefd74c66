#include "center/dialogs/ReminderDialogs.h"

#include "ui/util/CMemDC.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"

#include <cstdio>

namespace center::dialogs {

namespace {

constexpr const char* kKey = "AIO";

bool isTicked(CWnd* dialog, int id) {
  return dialog->IsDlgButtonChecked(id) == BST_CHECKED;
}

}  // namespace

// Read access only: a user without administrator rights still reads the
// machine's switches.
std::optional<DWORD> ReadAIOSwitch(LPCSTR name, LONG* error) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  std::optional<DWORD> value;
  try {
    if (registry.Open(nullptr, kKey, 0, KEY_READ)) {
      DWORD read = 0;
      DWORD size = sizeof read;
      DWORD type = 0;
      registry.Read(reinterpret_cast<BYTE*>(&read), &size, &type, name);
      if (size == sizeof read) value = read;
    } else {
      DWORD disposition = 0;
      registry.Create(disposition, nullptr, kKey, 0, KEY_WRITE);
    }
  } catch (CRegistryException* failure) {
    failure->Delete();
  }
  if (!value && error) *error = registry.GetLastError();
  registry.Close();
  return value;
}

bool WriteAIOSwitch(LPCSTR name, DWORD value) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  bool written = false;
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kKey, 0, KEY_WRITE);
    registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
    written = true;
  } catch (CRegistryException* failure) {
    failure->Delete();
  }
  registry.Close();
  return written;
}

// ------------------------------------------------------------- CADFReminderDlg

int CADFReminderDlg::Run() {
  const DWORD show = ReadAIOSwitch("ADFRemind").value_or(1);
  return show ? static_cast<int>(DoModal()) : 2;
}

BOOL CADFReminderDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetCommonCaption();
  BringToFront();
  return TRUE;
}

void CADFReminderDlg::OnCancel() {
  WriteAIOSwitch("ADFRemind", isTicked(this, 16069) ? 0 : 1);
  EndDialog(2);
}

// ---------------------------------------------------------- CDisplayWarningDlg

int CDisplayWarningDlg::Run(int force) {
  const DWORD show = ReadAIOSwitch("ShowDisplayWarning").value_or(1);
  if (force) return static_cast<int>(DoModal());
  HDC screen = ::GetDC(nullptr);
  const int colours = ::GetDeviceCaps(screen, SIZEPALETTE);
  const int width = ::GetDeviceCaps(screen, HORZRES);
  const int height = ::GetDeviceCaps(screen, VERTRES);
  ::ReleaseDC(nullptr, screen);
  const bool poorScreen = colours == 256 || colours == 16 || (width < 800 && height < 600);
  if (!poorScreen || show != 1) return 2;
  return static_cast<int>(DoModal());
}

void CDisplayWarningDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 16086, m_text);
}

BOOL CDisplayWarningDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetCommonCaption();
  m_text.SetBold();
  BringToFront();
  return TRUE;
}

void CDisplayWarningDlg::OnOK() {
  WriteAIOSwitch("ShowDisplayWarning", isTicked(this, 16091) ? 0 : 1);
  EndDialog(2);
}

// --------------------------------------------------------- COpPanelAppLimitDlg

BEGIN_MESSAGE_MAP(COpPanelAppLimitDlg, CTaskDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

INT_PTR COpPanelAppLimitDlg::DoModal() {
  LONG error = 0;
  const std::optional<DWORD> show = ReadAIOSwitch("OpPanelMaxAppErrRemind", &error);
  int result = 2;
  if (!show) {
    result = 1;
    char line[200] = {};
    std::snprintf(line, sizeof line, "%s %s %s %u %s", "The error code of reading data from registry",
                  "OpPanelMaxAppErrRemind", "is", static_cast<unsigned>(error), ".\n");
    m_spy.OutputData(CString(line));
  }
  if (show.value_or(1) == 1) CTaskDialog::DoModal();
  return result;
}

BOOL COpPanelAppLimitDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetCommonCaption();
  BringToFront();
  if (m_nLimit) {
    CString text = LoadTaskText(19203);
    char number[16] = {};
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(m_nLimit));
    if (ReplaceOnePlaceholder(text, number)) SetDlgItemText(19201, text);
  }
  return TRUE;
}

void COpPanelAppLimitDlg::OnOK() {
  if (!WriteAIOSwitch("OpPanelMaxAppErrRemind", isTicked(this, 19202) ? 0 : 1))
    m_spy.OutputData(CString("Write data to registry OpPanelMaxAppErrRemind failed.\n"));
  EndDialog(1);
}

// ---------------------------------------------------------- CEmailFaxChoiceDlg

BEGIN_MESSAGE_MAP(CEmailFaxChoiceDlg, CTaskDialog)
ON_BN_CLICKED(16035, OnEmail)
ON_BN_CLICKED(16036, OnFax)
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CEmailFaxChoiceDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 16037, m_picture);
}

BOOL CEmailFaxChoiceDlg::OnEraseBkgnd(CDC* dc) {
  CRect area;
  GetClientRect(&area);
  CMemDC memory(dc, area);
  memory.FillSolidRect(&area, ::GetSysColor(COLOR_BTNFACE));
  m_picture.DrawBmp(memory);
  return TRUE;
}

BOOL CEmailFaxChoiceDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetCommonCaption();
  BringToFront();
  m_picture.Initialize(16038, RGB(0, 255, 0), CTransStaticBmp::InParent, g_hResourceDll);
  CheckDlgButton(16034, m_nAlwaysAsk ? BST_CHECKED : BST_UNCHECKED);
  QzvProduct product;
  if (product.CompareSetting("IDO_SMBTARGET", static_cast<DWORD>(1))) HideItem(16033);
  return TRUE;
}

void CEmailFaxChoiceDlg::StoreAlwaysAsk() { WriteAIOSwitch("AlwaysAskEmailFax", isTicked(this, 16034) ? 1 : 0); }

void CEmailFaxChoiceDlg::OnEmail() {
  StoreAlwaysAsk();
  EndDialog(5);
}

void CEmailFaxChoiceDlg::OnFax() {
  StoreAlwaysAsk();
  EndDialog(6);
}

}  // namespace center::dialogs
