/*
 * Runs three modal dialogs over one shared context, which supplies their texts, an optional
 * picture and the program's callback. OnInitDialog prepares the controls and OnOK turns them into
 * an answer. Where the answer needs the program's consent, OnOK asks the callback and either ends
 * the dialog or shows a message and leaves it open for another try. The context is held by
 * reference, so it must outlive the dialog.
 */
#include "hostdialogs/ins/InstallDialogs.h"

#include "hostdialogs/ins/resource.h"

#include <cstdlib>
#include <cstring>

namespace {

// Stops at the first NUL or at the field's end, so a text that fills its field without a NUL is
// still read within bounds.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Clears the whole field, so no bytes of a longer earlier text remain, and copies at most N - 1
// bytes so that a NUL stays at the end.
template <std::size_t N>
void copyField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The longest share name the program takes ("\\computer\share", MAX_PATH).
constexpr int kMaxShareName = 259;

}  // namespace

std::string InstallContext::text(UINT id) const {
  char buffer[512] = {};
  // LoadStringA gives 0 for an id it does not find, and cuts a text to the 511 characters that fit
  // before the NUL.
  if (!strings || LoadStringA(strings, id, buffer, sizeof buffer) <= 0) return {};
  return buffer;
}

BOOL InstallDialogBase::OnInitDialog() {
  CDialog::OnInitDialog();
  if (context_.picture && GetDlgItem(IDC_PICTURE))
    SendDlgItemMessage(IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(context_.picture));
  return TRUE;
}

void InstallDialogBase::tell(UINT textId) {
  ::MessageBoxA(m_hWnd, context_.text(textId).c_str(), context_.text(IDS_TITLE).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// ------------------------------------------------------ connection type

ConnectionDialog::ConnectionDialog(const InstallContext& context) : InstallDialogBase(IDD_CONNECTION, context) {}

BOOL ConnectionDialog::OnInitDialog() {
  InstallDialogBase::OnInitDialog();
  // The first two arguments are a range of ids: both buttons are cleared but the network one, so
  // OK without a choice gives INS_NETWORK_PRINTER.
  CheckRadioButton(IDC_NETWORK, IDC_PEER, IDC_NETWORK);
  return TRUE;
}

void ConnectionDialog::OnOK() {
  EndDialog(IsDlgButtonChecked(IDC_PEER) ? INS_PEER_TO_PEER : INS_NETWORK_PRINTER);
}

// ------------------------------------------------------- shared printer

BEGIN_MESSAGE_MAP(SharedPrinterDialog, CDialog)
  ON_BN_CLICKED(IDC_BACK, OnBack)
END_MESSAGE_MAP()

SharedPrinterDialog::SharedPrinterDialog(const InstallContext& context)
    : InstallDialogBase(IDD_SHARED_PRINTER, context) {}

void SharedPrinterDialog::OnBack() { EndDialog(INS_BACK); }

void SharedPrinterDialog::OnOK() {
  CString typed;
  GetDlgItemText(IDC_SHARE_NAME, typed);
  std::string name = static_cast<LPCSTR>(typed);
  // Cut before the check below, so that the check judges the very text the callback gets.
  if (name.size() > kMaxShareName) name.resize(kMaxShareName);
  // "\\computer\share": a computer and a share, both named.
  const std::size_t slash = name.size() > 2 ? name.find('\\', 2) : std::string::npos;
  // In "\\PC\Laser" the search from index 2 finds the backslash at 4. "\\\Laser" finds it at 2, an
  // empty computer name, and "\\PC\" has 5 characters with the backslash at 4, an empty share;
  // both are refused.
  if (name.compare(0, 2, "\\\\") != 0 || slash == std::string::npos || slash == 2 || slash + 1 >= name.size()) {
    tell(IDS_ENTER_NAME);
    return;
  }
  // The text belongs to the local name, so the pointer is good only until this method returns.
  const char* text = name.c_str();
  const std::int32_t result = context_.callback(INS_CHECK_SHARED_PRINTER, &text, 0);
  switch (result) {
    case INS_PRINTER_ACCEPTED:
      EndDialog(IDOK);
      return;
    case INS_PRINTER_NOT_FOUND:
      return tell(IDS_PRINTER_NOT_FOUND);
    case INS_NO_NETWORK:
      return tell(IDS_NO_NETWORK);
    case INS_WRONG_MODEL:
      return tell(IDS_WRONG_MODEL);
    // INS_UNKNOWN_NETWORK_NAME and any unlisted answer end here.
    default:
      return tell(IDS_COMPUTER_NOT_FOUND);
  }
}

// -------------------------------------------------------------- PC name

PcNameDialog::PcNameDialog(const InstallContext& context) : InstallDialogBase(IDD_PC_NAME, context) {}

BOOL PcNameDialog::OnInitDialog() {
  InstallDialogBase::OnInitDialog();
  // One less than the field leaves room for the NUL: 259 characters can be typed.
  SendDlgItemMessage(IDC_PC_NAME, EM_LIMITTEXT, sizeof record_.PcName - 1, 0);
  SendDlgItemMessage(IDC_PIN, EM_LIMITTEXT, 4, 0);
  SendDlgItemMessage(IDC_CODE_PAGE, EM_LIMITTEXT, 4, 0);
  PCNAMERECORD* record = &record_;
  // The callback writes straight into record_. On any other answer than 1 the controls are not
  // filled, but the dialog still opens.
  if (context_.callback(INS_FILL_PC_NAME, &record, 0) == 1) {
    SetDlgItemText(IDC_PC_NAME, fieldText(record_.PcName).c_str());
    SetDlgItemText(IDC_PIN, fieldText(record_.Pin).c_str());
    SetDlgItemText(IDC_CODE_PAGE, std::to_string(record_.CodePage).c_str());
  } else {
    tell(IDS_NAME_UNREADABLE);
  }
  return TRUE;
}

void PcNameDialog::OnOK() {
  CString text;
  GetDlgItemText(IDC_PC_NAME, text);
  copyField(record_.PcName, static_cast<LPCSTR>(text));
  GetDlgItemText(IDC_PIN, text);
  copyField(record_.Pin, std::string(static_cast<LPCSTR>(text)).substr(0, 4));
  GetDlgItemText(IDC_CODE_PAGE, text);
  // strtol gives 0 for an empty text or one that does not begin with a number.
  record_.CodePage = static_cast<std::int32_t>(std::strtol(static_cast<LPCSTR>(text), nullptr, 10));
  PCNAMERECORD* record = &record_;
  switch (context_.callback(INS_APPLY_PC_NAME, &record, 0)) {
    case INS_NAME_APPLIED:
      EndDialog(IDOK);
      return;
    case INS_NAME_TAKEN:
      return tell(IDS_NAME_TAKEN);
    default:
      return tell(IDS_NAME_FAILED);
  }
}
