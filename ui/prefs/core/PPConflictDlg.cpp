#include "ui/prefs/core/PPConflictDlg.h"

#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/UtilityExports.h"

#include <string>

namespace {

bool shortensMnemonic(int languageNumber) {
  return languageNumber == 12 || languageNumber == 13 || languageNumber == 14 || languageNumber == 19;
}

}  // namespace

PPConflictDlg::PPConflictDlg() : CDialog(IDD_CONFLICT) {}

void PPConflictDlg::SetTexts(const CString& first, const CString& second, const CString& third, const CString& fourth) {
  m_texts[0] = first;
  m_texts[1] = second;
  m_texts[2] = third;
  m_texts[3] = fourth;
  m_nArrangement = 0;
}

void PPConflictDlg::SetIcon(int arrangement) { m_nArrangement = arrangement == 1 ? 1 : 0; }

CString PPConflictDlg::ChoiceLabel(const CString& text, int languageNumber) {
  const std::string source = static_cast<LPCSTR>(text);
  if (shortensMnemonic(languageNumber)) {
    if (source.find('&') == std::string::npos) return text;
    return CString(source.substr(0, source.size() >= 4 ? source.size() - 4 : 0).c_str());
  }
  std::string label;
  for (char c : source)
    if (c != '&') label.push_back(c);
  return CString(label.c_str());
}

INT_PTR PPConflictDlg::DoModal() {
  m_nResult = kDismissed;
  const INT_PTR answer = CDialog::DoModal();
  return answer == IDOK ? m_nResult : answer == -1 ? -1 : kDismissed;
}

BOOL PPConflictDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  char locale[12] = {};
  char language[32] = {};
  const int languageNumber = Get32CountryLanguage(locale, language);
  // The two conflicting settings are named without their mnemonics; the
  // choices keep theirs.
  SetDlgItemText(IDC_CONFLICT_NAME1, ChoiceLabel(m_texts[0], languageNumber));
  SetDlgItemText(IDC_CONFLICT_NAME2, ChoiceLabel(m_texts[1], languageNumber));
  const int choices = m_nArrangement == 1 ? 2 : 0;
  const int explanations = m_nArrangement == 1 ? 0 : 2;
  SetDlgItemText(IDC_CONFLICT_FIRST, m_texts[choices]);
  SetDlgItemText(IDC_CONFLICT_SECOND, m_texts[choices + 1]);
  SetDlgItemText(IDC_CONFLICT_TEXT1, m_texts[explanations]);
  SetDlgItemText(IDC_CONFLICT_TEXT2, m_texts[explanations + 1]);
  CheckRadioButton(IDC_CONFLICT_FIRST, IDC_CONFLICT_BOTH, IDC_CONFLICT_FIRST);
  return TRUE;
}

void PPConflictDlg::OnOK() {
  switch (GetCheckedRadioButton(IDC_CONFLICT_FIRST, IDC_CONFLICT_BOTH)) {
    case IDC_CONFLICT_SECOND:
      m_nResult = 2;
      break;
    case IDC_CONFLICT_BOTH:
      m_nResult = 3;
      break;
    default:
      m_nResult = 1;
      break;
  }
  CDialog::OnOK();
}

void PPConflictDlg::OnCancel() {
  m_nResult = kDismissed;
  CDialog::OnCancel();
}
