/*
 * Fills the quality page from the caller's scan record, keeps dependent controls in step while it
 * is open, and writes the record back on OK. The check boxes decide which lists and sliders can be
 * used, and switching one off puts its control back to a resting value. Descreen also reaches
 * beyond the page by sending the parent sheet a resolution, while a colour change comes in through
 * SetColorIntent. Without a record the lists are filled, but nothing is read or written.
 */
#include "center/app/settings/AdvQualityPage.h"

namespace {

// Slider positions, not levels: 8 stands for white point 260 - 5 * 8 = 220, and 3 for text edge 3
// + 89 = 92.
constexpr int kWhitePointRest = 8, kTextEdgeRest = 3;
constexpr UINT kFirstDitherText = 17082, kFirstSourceText = 17086;

// Maps levels 90 to 100 onto positions 1 to 11; OnOK adds the 89 back.
int textEdgePosition(int level) { return level - 89; }
// Runs downwards, from 255 at position 1 to 200 at 12. Whole-number division drops the remainder,
// so 233 lands on 5, which OnOK writes as 235. A change here needs the matching change there.
int whitePointPosition(int level) { return (255 - level) / 5 + 1; }

}  // namespace

BEGIN_MESSAGE_MAP(CAdvQualityPage, CAdvSettingsPage)
ON_BN_CLICKED(CAdvQualityPage::kDither, OnDither)
ON_BN_CLICKED(CAdvQualityPage::kWhitePoint, OnWhitePoint)
ON_BN_CLICKED(CAdvQualityPage::kTextEdge, OnTextEdge)
ON_BN_CLICKED(CAdvQualityPage::kDescreen, OnDescreen)
ON_BN_CLICKED(CAdvQualityPage::kDescreenHigh, OnDescreenHigh)
ON_BN_CLICKED(CAdvQualityPage::kDescreenLow, OnDescreenLow)
END_MESSAGE_MAP()

CAdvQualityPage::CAdvQualityPage() : CAdvSettingsPage(kTemplate) {}

BOOL CAdvQualityPage::OnInitDialog() {
  CAdvSettingsPage::OnInitDialog();
  AddToolTips({{kDither, 53}, {kDescreen, 54}, {kDescreenSource, 55}, {kTextEdge, 56}, {kWhitePoint, 3808}});
  m_headings[0].SubclassDlgItem(17023, this);
  m_headings[1].SubclassDlgItem(17026, this);
  for (transbkstatic& heading : m_headings) heading.SetBold();
  m_textEdge.SubclassDlgItem(kTextEdgeSlider, this);
  m_whitePoint.SubclassDlgItem(kWhitePointSlider, this);
  for (UINT i = 0; i < 4; ++i) {
    CString text;
    text.LoadString(kFirstDitherText + i);
    List(kDitherList)->AddString(text);
  }
  for (UINT i = 0; i < 3; ++i) {
    CString text;
    text.LoadString(kFirstSourceText + i);
    List(kDescreenSource)->AddString(text);
  }
  if (!m_pScanSettings) return TRUE;
  const AIO_ADV_SCAN_SETTINGS& record = *m_pScanSettings;
  m_textEdge.SetRange(1, 11);
  m_whitePoint.SetRange(1, 12);

  if (record.bDither && record.nColorIntent == AIO_COLOR_BLACK_WHITE) {
    Check(kDither, true);
    EnableControl(kDitherList, true);
    List(kDitherList)->SetCurSel(record.nDither);
  } else {
    Check(kDither, false);
    List(kDitherList)->SetCurSel(0);
    EnableControl(kDitherList, false);
    if (record.nColorIntent != AIO_COLOR_BLACK_WHITE) EnableControl(kDither, false);
  }
  if (record.bWhitePoint && record.nColorIntent == AIO_COLOR_COLOR) {
    Check(kWhitePoint, true);
    m_whitePoint.SetPos(whitePointPosition(record.nWhitePoint));
  } else {
    Check(kWhitePoint, false);
    if (record.nColorIntent != AIO_COLOR_COLOR) EnableControl(kWhitePoint, false);
  }
  // Also enables or disables the slider and its labels to suit the check mark. A position set
  // above survives, since only an unchecked box resets it.
  OnWhitePoint();
  if (record.bDescreen) {
    Check(kDescreen, true);
    List(kDescreenSource)->SetCurSel(record.nDescreenSource);
    Check(kDescreenHigh, record.bDescreenHigh != 0);
    Check(kDescreenLow, record.bDescreenHigh == 0);
    Check(kTextEdge, record.bTextEdge != 0);
    if (record.bTextEdge) m_textEdge.SetPos(textEdgePosition(record.nTextEdge));
    OnTextEdge();
  } else {
    Check(kDescreen, false);
  }
  // Run on opening as well, so the sheet hears at once which resolution the record's descreen
  // state asks for. With descreen off it also clears text edge.
  OnDescreen();
  return TRUE;
}

void CAdvQualityPage::TellResolution(WPARAM apply, LPARAM resolution) {
  // An apply value of 1 asks for the given resolution, and 0 gives the caller's back. SendMessage
  // returns after the sheet has handled it.
  if (CWnd* sheet = GetParent()) sheet->SendMessage(kDescreenResolution, apply, resolution);
}

void CAdvQualityPage::OnDither() {
  const bool on = IsChecked(kDither);
  EnableControl(kDitherList, on);
  if (!on) List(kDitherList)->SetCurSel(0);
}

void CAdvQualityPage::OnWhitePoint() {
  const bool on = IsChecked(kWhitePoint);
  if (!on) m_whitePoint.SetPos(kWhitePointRest);
  for (int id : {kWhitePointSlider, 17037, 17038}) EnableControl(id, on);
}

void CAdvQualityPage::OnTextEdge() {
  const bool on = IsChecked(kTextEdge);
  if (!on) m_textEdge.SetPos(kTextEdgeRest);
  for (int id : {kTextEdgeSlider, 17033, 17034}) EnableControl(id, on);
}

void CAdvQualityPage::OnDescreen() {
  const bool on = IsChecked(kDescreen);
  if (on) {
    TellResolution(1, IsChecked(kDescreenHigh) ? 400 : 300);
  } else {
    Check(kDescreenHigh, false);
    Check(kDescreenLow, true);
    Check(kTextEdge, false);
    OnTextEdge();
    List(kDescreenSource)->SetCurSel(0);
    TellResolution(0, 0);
  }
  for (int id : {kDescreenHigh, kDescreenLow, kTextEdge, kDescreenSource, kDescreenLabel}) EnableControl(id, on);
}

void CAdvQualityPage::OnDescreenHigh() { TellResolution(1, 400); }

void CAdvQualityPage::OnDescreenLow() { TellResolution(1, 300); }

// The white point check mark is left alone when colour is given up; just the slider moves to rest
// and is disabled. An OK in that state writes 220.
void CAdvQualityPage::SetColorIntent(int intent) {
  if (intent == AIO_COLOR_BLACK_WHITE) {
    EnableControl(kDither, true);
  } else {
    EnableControl(kDither, false);
    EnableControl(kDitherList, false);
    List(kDitherList)->SetCurSel(0);
  }
  if (intent == AIO_COLOR_COLOR) {
    EnableControl(kWhitePoint, true);
  } else {
    EnableControl(kWhitePoint, false);
    m_whitePoint.SetPos(kWhitePointRest);
    for (int id : {kWhitePointSlider, 17037, 17038}) EnableControl(id, false);
  }
}

void CAdvQualityPage::OnOK() {
  if (!m_pScanSettings) return;
  AIO_ADV_SCAN_SETTINGS& record = *m_pScanSettings;
  record.bDither = IsChecked(kDither) ? 1 : 0;
  record.nDither = List(kDitherList)->GetCurSel();
  // The switch and its level go in together, so a level whose box is unchecked can keep its stored
  // value instead of taking the slider's resting one.
  center::settings::setSwitchedLevel(record.bTextEdge, record.nTextEdge, IsChecked(kTextEdge), m_textEdge.GetPos() + 89);
  center::settings::setSwitchedLevel(record.bWhitePoint, record.nWhitePoint, IsChecked(kWhitePoint),
                                     260 - 5 * m_whitePoint.GetPos());
  record.bDescreen = IsChecked(kDescreen) ? 1 : 0;
  record.bDescreenHigh = IsChecked(kDescreenHigh) ? 1 : 0;
  record.nDescreenSource = List(kDescreenSource)->GetCurSel();
}
