/*
 * Fills the paper page's lists according to page mode and edition options, selects what the print
 * record holds, and turns the selections back into record values in OnOK. List positions carry the
 * meaning, so the order of entries has to agree with the code that converts them. The media type
 * is tracked in m_nMediaType on each change, while the other values are read from the controls
 * only in OnOK. Without a record the lists get their basic entries and nothing is selected or
 * saved.
 */
#include "center/app/settings/AdvPaperPage.h"

#include "ui/util/QzvProduct.h"

#include <iterator>

namespace {

// The media codes of the list's entries after the automatic entry, in order.
constexpr int kMediaCodes[] = {1, 261, 3, 2, 262, 265, 266};
constexpr int kAutomaticMedia = 257;
constexpr UINT kFirstMediaText = 17070, kFirstQualityText = 17077, kFirstBorderlessText = 17080;
constexpr UINT kAutomaticMediaText = 3806, kDraftText = 220, kMaximumText = 3895, kBestText = 3896;

// An option counts as on when it matches a string of the single character with code 1, not the
// digit "1".
bool editionOn(QzvProduct& product, const char* name) {
  return product.CompareSetting(name, CString("\x01")) != FALSE;
}

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAdvPaperPage, CAdvSettingsPage)
ON_CBN_SELCHANGE(CAdvPaperPage::kMediaList, OnMediaChanged)
END_MESSAGE_MAP()

CAdvPaperPage::CAdvPaperPage() : CAdvSettingsPage(kTemplate) {}

// The text ids run in step with the entries: media code i has text 17070 + i, so 262 at index 4
// takes 17074. Reordering kMediaCodes without the texts would show wrong names.
void CAdvPaperPage::FillLists() {
  CComboBox* media = List(kMediaList);
  CComboBox* quality = List(kQualityList);
  CComboBox* borderless = List(kBorderlessList);
  for (UINT i = 0; i < std::size(kMediaCodes); ++i) media->AddString(loaded(kFirstMediaText + i));
  for (UINT i = 0; i < 3; ++i) quality->AddString(loaded(kFirstQualityText + i));
  for (UINT i = 0; i < 2; ++i) borderless->AddString(loaded(kFirstBorderlessText + i));
}

BOOL CAdvPaperPage::OnInitDialog() {
  CAdvSettingsPage::OnInitDialog();
  AddToolTips({{kPaperList, 2148}, {kMediaList, 2149}, {kQualityList, 1218}, {kBorderlessList, 3883},
               {kCollate, 1224}, {kReverse, 1225}});
  const int labels[] = {17042, 17044, 17048, kBorderlessLabel};
  for (int i = 0; i < 4; ++i) m_labels[i].SubclassDlgItem(labels[i], this);
  m_headings[0].SubclassDlgItem(17041, this);
  m_headings[1].SubclassDlgItem(2062, this);
  for (transbkstatic& heading : m_headings) heading.SetBold();
  m_paperList.SubclassDlgItem(kPaperList, this);
  FillLists();
  if (!m_pPrintSettings) return TRUE;
  const DEVMODEA& devmode = m_pPrintSettings->devMode;
  m_nMediaType = static_cast<int>(devmode.dmMediaType);

  QzvProduct product;
  const bool vsiOnly = editionOn(product, "IDO_AIO_VSIONLY");
  m_paperList.ModifyStyle(CBS_SORT, 0);
  m_paperList.m_bLongNames = 1;
  bool plainControls = false;
  // The special modes also hide borderless, collation and reverse order. The mode without
  // borderless uses the same list kind as the default and differs only in those controls.
  switch (m_nPageMode) {
    case AIO_PAPER_PAGE_LETTER_A4: m_paperList.m_nListKind = 3; plainControls = true; break;
    case AIO_PAPER_PAGE_NO_BORDERLESS: m_paperList.m_nListKind = 1; plainControls = true; break;
    case AIO_PAPER_PAGE_ALBUM: m_paperList.m_nListKind = 2; plainControls = true; break;
    default: m_paperList.m_nListKind = 1; break;
  }
  m_paperList.InitComboBox();
  if (plainControls) {
    ShowControl(kBorderlessList, false);
    ShowControl(kBorderlessLabel, false);
  }
  // This is the starting value; the option checks below can only turn a box off, never back on.
  m_bCollateShown = m_bReverseShown = !(plainControls || vsiOnly);

  CComboBox* media = List(kMediaList);
  CComboBox* quality = List(kQualityList);
  CComboBox* borderless = List(kBorderlessList);
  // An automatic media option of any value (not one that is only on).
  m_bAutomaticMedia = product.CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", CString("")) == FALSE;
  // Inserting at the top moves each media entry down by one, which the conversions in both
  // directions allow for.
  if (m_bAutomaticMedia) media->InsertString(0, loaded(kAutomaticMediaText));
  if (vsiOnly) {
    // The first entry is replaced in place, so the positions of the others stay the same.
    quality->DeleteString(0);
    quality->InsertString(0, loaded(kDraftText));
  }
  quality->AddString(loaded(editionOn(product, "IDO_SMBTARGET") ? kMaximumText : kBestText));
  if (!editionOn(product, "IDO_AIOCOLLATESUPPORT")) m_bCollateShown = false;
  if (!editionOn(product, "IDO_AIOREVERSEORDERSUPPORT")) m_bReverseShown = false;
  ShowControl(kCollate, m_bCollateShown);
  ShowControl(kReverse, m_bReverseShown);
  // Either the page mode or this missing option is enough to hide the borderless controls.
  if (!editionOn(product, "IDO_AIOBORDERLESS")) {
    ShowControl(kBorderlessList, false);
    ShowControl(kBorderlessLabel, false);
  }

  m_paperList.SetCurSelection(devmode.dmPaperSize);
  // Entry 0 stands for the automatic type and also for a code the table lacks. Code 262 at index 4
  // selects entry 4, or entry 5 when the automatic entry leads the list.
  int mediaEntry = 0;
  for (int i = 0; i < static_cast<int>(std::size(kMediaCodes)); ++i)
    if (kMediaCodes[i] == m_nMediaType) mediaEntry = i + (m_bAutomaticMedia ? 1 : 0);
  media->SetCurSel(mediaEntry);
  // A media type the list does not hold is written back as the entry shown.
  OnMediaChanged();
  const int printQuality = devmode.dmPrintQuality;
  // Both -3 and -4 select entry 2. Values other than those and -1, such as a resolution of 600,
  // select the middle entry.
  quality->SetCurSel(printQuality == -3 || printQuality == -4 ? 2 : printQuality == -1 ? 0 : 1);
  // A box the page hides is not loaded: it writes 0, as a job without the
  // control would.
  Check(kCollate, devmode.dmCollate == 1 && m_bCollateShown);
  Check(kReverse, m_pPrintSettings->output.pageOrder != 0 && m_bReverseShown);
  // The selection is made even when the list is hidden, so OnOK still carries the setting over,
  // unlike the two boxes above.
  borderless->SetCurSel(m_pPrintSettings->output.keepPaperSize != 0 ? 1 : 0);
  return TRUE;
}

// OnInitDialog calls this itself because SetCurSel sends no change notification. With the
// automatic entry, entry 3 gives index 2 and code 3, and entry 0 gives index -1 and so 257. With
// no selection the result is 257 or, without that entry, 1.
void CAdvPaperPage::OnMediaChanged() {
  const int entry = List(kMediaList)->GetCurSel();
  const int index = entry - (m_bAutomaticMedia ? 1 : 0);
  if (index >= 0 && index < static_cast<int>(std::size(kMediaCodes)))
    m_nMediaType = kMediaCodes[index];
  else
    m_nMediaType = m_bAutomaticMedia ? kAutomaticMedia : 1;
}

// Only the six settings of this page are written; the rest of the record keeps its values.
void CAdvPaperPage::OnOK() {
  if (!m_pPrintSettings) return;
  DEVMODEA& devmode = m_pPrintSettings->devMode;
  devmode.dmPaperSize = m_paperList.GetPaperSize(0);
  devmode.dmMediaType = static_cast<DWORD>(m_nMediaType);
  const int quality = List(kQualityList)->GetCurSel();
  devmode.dmPrintQuality = static_cast<SHORT>(quality == 0 ? -1 : quality == 2 ? -3 : -2);
  m_pPrintSettings->output.keepPaperSize =
      List(kBorderlessList)->GetCurSel() == 1 ? 1 : 0;
  devmode.dmCollate = static_cast<SHORT>(IsChecked(kCollate) ? 1 : 0);
  m_pPrintSettings->output.pageOrder = IsChecked(kReverse) ? 1 : 0;
}
