/*
 * Shows the image part of a scan record in the page's controls and writes it back in OnOK. Until
 * then edits live in the controls, m_fGamma and m_nColorIntent, so the record stays as it was if
 * OnOK is not reached. Without a record, both loading and saving stop early.
 */
#include "center/app/settings/AdvImagePage.h"

#include "ui/util/QzvProduct.h"

#include <cstdlib>
#include <cstring>

namespace {
// Slider position 8 stands for a stored sharpness of 700, as 8 * 100 - 100.
constexpr int kSharpnessRest = 8;
constexpr int kBrightnessMiddle = 3;
}  // namespace

BEGIN_MESSAGE_MAP(CAdvImagePage, CAdvSettingsPage)
ON_BN_CLICKED(CAdvImagePage::kGamma, OnGamma)
ON_BN_CLICKED(CAdvImagePage::kSharpness, OnSharpness)
ON_EN_KILLFOCUS(CAdvImagePage::kGammaValue, OnGammaKillFocus)
END_MESSAGE_MAP()

CAdvImagePage::CAdvImagePage() : CAdvSettingsPage(kTemplate) {}

void CAdvImagePage::DoDataExchange(CDataExchange* exchange) {
  CAdvSettingsPage::DoDataExchange(exchange);
  // On saving, a value outside 1.0 to 4.0 fails the exchange before the last assignment, so
  // m_fGamma keeps its former value.
  double gamma = m_fGamma;
  DDX_Text(exchange, kGammaValue, gamma);
  DDV_MinMaxDouble(exchange, gamma, 1.0, 4.0);
  m_fGamma = static_cast<float>(gamma);
}

void CAdvImagePage::EnableSharpness(bool enable) {
  m_sharpness.EnableWindow(enable ? TRUE : FALSE);
  EnableControl(17059, enable);
  EnableControl(17060, enable);
}

BOOL CAdvImagePage::OnInitDialog() {
  CAdvSettingsPage::OnInitDialog();
  AddToolTips({{kGamma, 52}, {kSharpness, 57}, {kDeskew, 17068}});
  m_heading.SubclassDlgItem(17057, this);
  m_heading.SetBold();
  m_label.SubclassDlgItem(1061, this);
  m_sharpness.SubclassDlgItem(kSharpnessSlider, this);
  m_brightness.SubclassDlgItem(kBrightness, this);
  if (!m_pScanSettings) return TRUE;
  const AIO_ADV_SCAN_SETTINGS& record = *m_pScanSettings;
  if (record.bGamma) {
    m_fGamma = record.fGamma;
    Check(kGamma, true);
  } else {
    m_fGamma = 1.0f;
    Check(kGamma, false);
    EnableControl(kGammaValue, false);
    SendDlgItemMessage(kGammaValue, EM_SETREADONLY, TRUE, 0);
  }
  // The range comes before SetPos because a slider holds its position within its range.
  m_sharpness.SetRange(1, 11);
  if (record.bSharpness) {
    Check(kSharpness, true);
    EnableSharpness(true);
    // The division drops the remainder: 700 and 750 both give position 8.
    m_sharpness.SetPos(record.nSharpness / 100 + 1);
  } else {
    EnableSharpness(false);
    Check(kSharpness, false);
    m_sharpness.SetPos(kSharpnessRest);
  }
  m_brightness.Init(kBrightnessMiddle);
  m_nColorIntent = record.nColorIntent;
  // The mode is set before the level, and an intent the slider does not accept leaves its mode
  // alone.
  if (m_brightness.IsValidColorMode(static_cast<AIO_COLOR_INTENT>(m_nColorIntent)))
    m_brightness.SetColorMode(static_cast<AIO_COLOR_INTENT>(m_nColorIntent));
  m_brightness.SetBrightLevel(record.nBrightness);
  SetDeskewAvailability(record.bAutoCrop != 0);
  QzvProduct product;
  if (product.CompareSetting("IDO_AIO_VSIONLY", DWORD{1})) ShowControl(kDeskew, false);
  UpdateData(FALSE);
  return TRUE;
}

// Without automatic crop the box is cleared, so OnOK writes 0. When crop returns, the check comes
// from the record again, not from what was last ticked here.
void CAdvImagePage::SetDeskewAvailability(bool autoCrop) {
  EnableControl(kDeskew, autoCrop);
  Check(kDeskew, autoCrop && m_pScanSettings && m_pScanSettings->bDeskew);
}

void CAdvImagePage::OnGamma() {
  const bool on = IsChecked(kGamma);
  EnableControl(kGammaValue, on);
  SendDlgItemMessage(kGammaValue, EM_SETREADONLY, on ? FALSE : TRUE, 0);
  // Switching off puts both the member and the text back to 1; switching on keeps the text that is
  // there.
  if (!on) {
    m_fGamma = 1.0f;
    SetDlgItemText(kGammaValue, "1");
  }
  if (CWnd* edit = GetDlgItem(kGammaValue)) edit->Invalidate();
}

void CAdvImagePage::OnSharpness() {
  EnableSharpness(IsChecked(kSharpness));
  // Either way of switching returns the slider to its rest position, so an earlier choice is not
  // restored.
  m_sharpness.SetPos(kSharpnessRest);
  for (int id : {kSharpnessSlider, 17059, 17060})
    if (CWnd* control = GetDlgItem(id)) control->Invalidate();
}

// Keeps the leading digits and separators and turns commas into points: "2,5x" becomes "2.5". The
// limits look at the whole part only, so "0.9" gives 1.0 and "4.3" gives 4.0. Text with no leading
// number counts as 0 and also gives 1.0.
void CAdvImagePage::CheckGamma() {
  CString text;
  GetDlgItemText(kGammaValue, text);
  const size_t run = std::strspn(text.GetString(), "1234567890.,");
  if (run > 0) {
    CString number(text.GetString(), static_cast<int>(run));
    number.Replace(',', '.');
    if (number != text) SetDlgItemText(kGammaValue, number);
    text = number;
  }
  const int whole = std::atoi(text.GetString());
  if (whole < 1) {
    SetDlgItemText(kGammaValue, "1.0");
    m_fGamma = 1.0f;
  } else if (whole >= 4) {
    SetDlgItemText(kGammaValue, "4.0");
    m_fGamma = 4.0f;
  }
}

BOOL CAdvImagePage::OnKillActive() {
  // The text is corrected first, so that the base class meets the corrected value when the page is
  // left.
  CheckGamma();
  return CAdvSettingsPage::OnKillActive();
}

void CAdvImagePage::OnOK() {
  if (!m_pScanSettings) return;
  AIO_ADV_SCAN_SETTINGS& record = *m_pScanSettings;
  center::settings::setSwitchedLevel(record.bGamma, record.fGamma, IsChecked(kGamma), m_fGamma);
  // Positions 1 to 11 become 0 to 1000, the reverse of the step in OnInitDialog.
  center::settings::setSwitchedLevel(record.bSharpness, record.nSharpness, IsChecked(kSharpness),
                                     m_sharpness.GetPos() * 100 - 100);
  record.nBrightness = m_brightness.GetBrightLevel(static_cast<AIO_COLOR_INTENT>(m_nColorIntent));
  record.bDeskew = IsChecked(kDeskew) ? 1 : 0;
}
