#include "ui/utility/wizards/CAlignmentValuePage.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"

#include <cstdlib>

std::optional<CString> CorrectedFieldText(const CString& text, int fallback, int high) {
  CString corrected = text;
  if (corrected.IsEmpty()) corrected.Format("%d", fallback);
  if (std::atoi(corrected) < 0 || corrected == "00") corrected = "0";
  if (std::atoi(corrected) > high) corrected.Format("%d", high);
  if (corrected == text) return std::nullopt;
  return corrected;
}

int StartingValue(DWORD stored, int low, int high, int fallback) {
  return stored >= static_cast<DWORD>(low) && stored <= static_cast<DWORD>(high) ? static_cast<int>(stored) : fallback;
}

IMPLEMENT_DYNAMIC(CAlignmentValuePage, CSkinnedWizardPage)

CAlignmentValuePage::CAlignmentValuePage(UINT templateId, std::vector<AlignValueField> fields, bool validateOnFocusLoss,
                                         unsigned keyFilters)
    : CSkinnedWizardPage(templateId, Painting::Direct, keyFilters),
      m_fields(std::move(fields)),
      m_bValidateOnFocusLoss(validateOnFocusLoss) {
  for (const AlignValueField& field : m_fields) {
    const DWORD stored = theCXKUTabDlg ? theCXKUTabDlg->m_AlignInfo.*field.stored : DWORD{0};
    m_values.push_back(theCXKUTabDlg ? StartingValue(stored, field.low, field.high, field.fallback) : field.fallback);
  }
}

CAlignmentValuePage::~CAlignmentValuePage() = default;

void CAlignmentValuePage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    DDX_Text(pDX, static_cast<int>(m_fields[i].edit), m_values[i]);
    DDV_MinMaxInt(pDX, m_values[i], m_fields[i].low, m_fields[i].high);
  }
}

BOOL CAlignmentValuePage::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  for (const AlignValueField& field : m_fields) {
    SendDlgItemMessage(static_cast<int>(field.spin), UDM_SETRANGE, 0, MAKELPARAM(field.high, field.low));
    SendDlgItemMessage(static_cast<int>(field.edit), EM_LIMITTEXT, 2, 0);
  }
  return TRUE;
}

void CAlignmentValuePage::SetFieldRange(std::size_t index, int low, int high, int fallback) {
  AlignValueField& field = m_fields[index];
  field.low = low;
  field.high = high;
  field.fallback = fallback;
  if (m_hWnd) SendDlgItemMessage(static_cast<int>(field.spin), UDM_SETRANGE, 0, MAKELPARAM(high, low));
}

BOOL CAlignmentValuePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bValidateOnFocusLoss && HIWORD(wParam) == EN_KILLFOCUS) {
    for (std::size_t i = 0; i < m_fields.size(); ++i)
      if (m_fields[i].edit == LOWORD(wParam)) CorrectFrom(i);
  }
  return CSkinnedWizardPage::OnCommand(wParam, lParam);
}

void CAlignmentValuePage::CorrectFrom(std::size_t index) {
  for (std::size_t i = index; i < m_fields.size(); ++i) {
    const AlignValueField& field = m_fields[i];
    CString text;
    GetDlgItemText(static_cast<int>(field.edit), text);
    if (const auto corrected = CorrectedFieldText(text, field.fallback, field.high)) {
      SetDlgItemText(static_cast<int>(field.edit), *corrected);
      m_values[i] = std::atoi(*corrected);
    }
  }
}

CXKUTabDlg* CAlignmentValuePage::TakeValues(bool askPrinter) {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window || (askPrinter && !window->EnsurePrinterReady())) return nullptr;
  // A text the data exchange refused has been told about; sending the
  // values it left behind would send what the user did not type.
  if (!UpdateData(TRUE)) return nullptr;
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    CString text;
    GetDlgItemText(static_cast<int>(m_fields[i].edit), text);
    if (text.IsEmpty()) return nullptr;
    if (m_values[i] < m_fields[i].low || m_values[i] > m_fields[i].high) return nullptr;
  }
  return window;
}

void CAlignmentValuePage::SendValuesAndClose(CXKUTabDlg& window, int result) {
  window.DoCallback(CBSendAlignment, &window.m_AlignInfo, 0, 0);
  CloseWizard(result, kCloserAlignment, true);
}

void CAlignmentValuePage::StoreValues(ALIGNINFO& record) const {
  for (std::size_t i = 0; i < m_fields.size(); ++i) record.*m_fields[i].stored = static_cast<DWORD>(m_values[i]);
}
