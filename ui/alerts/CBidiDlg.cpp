/*
 * Loads a printer's "Bidi" value into a check box and writes the user's choice back only on OK.
 * SetBidiInfo has to run before the window opens, because the printer name it keeps selects the
 * registry key for both the read and the write. Clicks change m_dwBidi alone, so Cancel leaves the
 * registry as the opening read left it.
 */
#include "ui/alerts/CBidiDlg.h"

#include "ui/util/CRegistryException.h"

#include <cstdlib>

namespace alerts {
namespace {

constexpr UINT kTemplate = 5069;
constexpr int kCheckBox = 5032;
constexpr UINT kBidiHeadingSize = 8008;
constexpr LPCSTR kValue = "Bidi";

AlertLayout bidiLayout() {
  AlertLayout layout;
  layout.name = "CBidiDlg";
  layout.templateId = kTemplate;
  layout.buttons = {{IDOK, 5015, 5014}, {IDCANCEL, 5013, 5000}};
  layout.pictures = {{1059, 5001, 0}, {1060, 5002, 1}};
  layout.topmostSteps = false;
  return layout;
}

}  // namespace

CBidiDlg::CBidiDlg() : AlertDialog(bidiLayout()) {}

void CBidiDlg::SetBidiInfo(const CString& caption, const CString& printer) {
  SetAlertInfo(caption, nullptr, nullptr, 0);
  m_printer = printer;
}

void CBidiDlg::OpenKey() {
  m_registry.SetFriendlyName(m_printer);
  DWORD disposition = 0;
  m_registry.Create(disposition, nullptr, "XKU", 0, KEY_ALL_ACCESS, nullptr);
}

BOOL CBidiDlg::OnInitDialog() {
  AlertDialog::OnInitDialog();
  CString text;
  if (m_heading.SubclassDlgItem(5033, this)) {
    text.LoadString(142);
    m_heading.SetWindowText(text);
    CString size;
    size.LoadString(kBidiHeadingSize);
    // The size comes from a string resource: "12" gives SetSize(120), while a missing or
    // non-numeric text makes atoi return 0 and leaves the control's size alone.
    if (const int points = std::atoi(static_cast<LPCSTR>(size)); points > 0) m_heading.SetSize(points * 10);
    m_heading.SetBold();
  }
  if (m_message.SubclassDlgItem(5034, this)) {
    text.LoadString(139);
    m_message.SetWindowText(text);
  }
  if (m_note.SubclassDlgItem(5035, this)) {
    text.LoadString(140);
    m_note.SetWindowText(text);
  }
  text.LoadString(141);
  SetDlgItemText(kCheckBox, text);

  // A value that cannot be read counts as missing: on, and stored so.
  m_dwBidi = 1;
  try {
    m_registry.SetFriendlyName(m_printer);
    m_dwBidi = m_registry.ReadOrStoreDword("XKU", kValue, 1);
  } catch (CRegistryException* error) {
    // The box still shows "on"; nothing reaches the host.
    error->Delete();
  }
  if (m_dwBidi == 1) CheckDlgButton(kCheckBox, BST_CHECKED);
  return TRUE;
}

BOOL CBidiDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCheckBox && HIWORD(wParam) == BN_CLICKED) {
    // Any value but 1 counts as off, so a stored 5 shows unchecked, the first click makes it 1 and
    // the next makes it 0.
    m_dwBidi = m_dwBidi == 1 ? 0 : 1;
    return TRUE;
  }
  // Not the frame's commands: OK and Cancel are this window's own.
  return CDialog::OnCommand(wParam, lParam);
}

void CBidiDlg::OnCancel() { CDialog::OnCancel(); }

void CBidiDlg::OnOK() {
  // A setting that cannot be stored keeps the window open.
  try {
    OpenKey();
    m_registry.Write(kValue, reinterpret_cast<const BYTE*>(&m_dwBidi), sizeof m_dwBidi, REG_DWORD);
  } catch (CRegistryException* error) {
    // The exception arrives as a pointer, MFC style, and has to be freed here. The key may already
    // be open if Write was the call that threw.
    error->Delete();
    m_registry.Close();
    return;
  }
  m_registry.Close();
  EndDialog(IDOK);
}

}  // namespace alerts
