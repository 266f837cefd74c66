/*
 * Runs the modal question about two conflicting settings and turns the checked radio button into a
 * number. The caller hands over the texts, then picks the arrangement, then calls DoModal;
 * OnInitDialog puts the texts into the controls. OnOK and OnCancel leave the answer in m_nResult,
 * which DoModal reads once the window has closed.
 */
#include "ui/prefs/core/PPConflictDlg.h"

#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/util/CMemDC.h"
#include "ui/util/UtilityExports.h"

#include <string>

namespace {

bool shortensMnemonic(int languageNumber) {
  return languageNumber == 12 || languageNumber == 13 || languageNumber == 14 || languageNumber == 19;
}

}  // namespace

BEGIN_MESSAGE_MAP(PPConflictDlg, CDialog)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

PPConflictDlg::PPConflictDlg() : CDialog(IDD_CONFLICT) {}

// Also goes back to the normal arrangement, so SetKind(1) must come after this call. The reset
// keeps a reused dialog from carrying over the arrangement of its last question.
void PPConflictDlg::SetTexts(const CString& first, const CString& second, const CString& third, const CString& fourth) {
  m_texts[0] = first;
  m_texts[1] = second;
  m_texts[2] = third;
  m_texts[3] = fourth;
  m_nArrangement = 0;
}

void PPConflictDlg::SetKind(int arrangement) { m_nArrangement = arrangement == 1 ? 1 : 0; }

CString PPConflictDlg::ChoiceLabel(const CString& text, int languageNumber) {
  const std::string source = static_cast<LPCSTR>(text);
  if (shortensMnemonic(languageNumber)) {
    if (source.find('&') == std::string::npos) return text;
    // Cuts four characters, the length of "(&P)": "Poster(&P)" has 10 and keeps the first 6,
    // "Poster". A shorter text such as "&P" becomes empty, where a plain subtraction would wrap
    // round.
    return CString(source.substr(0, source.size() >= 4 ? source.size() - 4 : 0).c_str());
  }
  std::string label;
  for (char c : source)
    if (c != '&') label.push_back(c);
  return CString(label.c_str());
}

INT_PTR PPConflictDlg::DoModal() {
  // Clears the answer an earlier run of the same object left behind.
  m_nResult = kDismissed;
  const INT_PTR answer = CDialog::DoModal();
  // The base class answers -1 when the dialog could not be created; that is passed on, so the
  // caller can tell it from a dismissal.
  return answer == IDOK ? m_nResult : answer == -1 ? -1 : kDismissed;
}

BOOL PPConflictDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString text;
  text.LoadString(IDS_CONFLICT_TITLE);
  SetWindowText(text);
  struct Label {
    UINT control;
    UINT text;
  };
  for (const Label& each :
       {Label{IDC_CONFLICT_HEADING1, IDS_CONFLICT_HEADING1}, Label{IDC_CONFLICT_HEADING2, IDS_CONFLICT_HEADING2},
        Label{IDC_CONFLICT_HEADING3, IDS_CONFLICT_HEADING3}, Label{IDC_CONFLICT_BOTH, IDS_CONFLICT_BOTH},
        Label{IDC_CONFLICT_INTRO, IDS_CONFLICT_INTRO}}) {
    text.LoadString(each.text);
    SetDlgItemText(static_cast<int>(each.control), text);
    if (CWnd* control = GetDlgItem(static_cast<int>(each.control))) control->SetFont(m_font.GetFont());
  }
  for (int id : {IDC_CONFLICT_FIRST, IDC_CONFLICT_SECOND, IDC_CONFLICT_TEXT1, IDC_CONFLICT_TEXT2, IDOK,
                 IDC_CONFLICT_NAME1, IDC_CONFLICT_NAME2})
    if (CWnd* control = GetDlgItem(id)) control->SetFont(m_font.GetFont(), FALSE);
  char locale[12] = {};
  char language[32] = {};
  const int languageNumber = Get32CountryLanguage(locale, language);
  // The two conflicting settings are named without their mnemonics; the
  // choices keep theirs.
  SetDlgItemText(IDC_CONFLICT_NAME1, ChoiceLabel(m_texts[0], languageNumber));
  SetDlgItemText(IDC_CONFLICT_NAME2, ChoiceLabel(m_texts[1], languageNumber));
  // Indices into m_texts: normally 0 and 1 label the choices and 2 and 3 explain them; arrangement
  // 1 swaps the pairs.
  const int choices = m_nArrangement == 1 ? 2 : 0;
  const int explanations = m_nArrangement == 1 ? 0 : 2;
  SetDlgItemText(IDC_CONFLICT_FIRST, m_texts[choices]);
  SetDlgItemText(IDC_CONFLICT_SECOND, m_texts[choices + 1]);
  SetDlgItemText(IDC_CONFLICT_TEXT1, m_texts[explanations]);
  SetDlgItemText(IDC_CONFLICT_TEXT2, m_texts[explanations + 1]);
  // The first and last id bound the radio group, here and in OnOK, so the ids of the three choices
  // must stay within that range.
  CheckRadioButton(IDC_CONFLICT_FIRST, IDC_CONFLICT_BOTH, IDC_CONFLICT_FIRST);
  // Without the bitmap library the place stays empty.
  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  if (bitmaps && m_picture.SubclassDlgItem(IDC_CONFLICT_PICTURE, this))
    m_picture.Initialize(IDB_CONFLICT, RGB(0, 255, 0), CTransStaticBmp::InParent, bitmaps);
  return TRUE;
}

BOOL PPConflictDlg::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  CMemDC dc(target, client);
  // The fill covers the whole client area, so the picture has to be drawn after it.
  dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  if (m_picture.m_hWnd) m_picture.DrawBmp(&dc);
  return FALSE;
}

void PPConflictDlg::OnOK() {
  switch (GetCheckedRadioButton(IDC_CONFLICT_FIRST, IDC_CONFLICT_BOTH)) {
    case IDC_CONFLICT_SECOND:
      m_nResult = 2;
      break;
    case IDC_CONFLICT_BOTH:
      m_nResult = 3;
      break;
    // Covers the first choice and also a group with no button checked.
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
