/*
 * Keeps a list of two sizes, two lines of text and an orientation picture in step with the paper
 * settings of the manager. OnInitDialog fills the list and then has SyncControls read the settings
 * into the controls. OnSize carries the user's pick the other way and has the layout page repaint
 * its summary. Without a manager the list is still filled, but no setting is read or written.
 */
#include "ui/prefs/layout/BannerPropPage.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/layout/LayoutPropPage.h"
#include "ui/prefs/layout/LayoutResources.h"

namespace {

constexpr LONG kBannerLetter = 274;
constexpr LONG kBannerA4 = 275;

const std::vector<HelpTopic> kBannerTopics = {{IDC_BANNER_SIZES, 993}};
const std::vector<UINT> kBannerNoTopic = {IDC_BANNER_LABEL, IDC_BANNER_LINE2, IDC_SUBPAGE_FRAME, IDC_BANNER_LINE1,
                                    IDC_BANNER_PICTURE};

}  // namespace

BEGIN_MESSAGE_MAP(BannerPropPage, LayoutSubPage)
ON_CBN_SELCHANGE(IDC_BANNER_SIZES, OnSize)
END_MESSAGE_MAP()

BannerPropPage::BannerPropPage() : LayoutSubPage(IDD_LAYOUT_BANNER, kBannerTopics, kBannerNoTopic) {}

BOOL BannerPropPage::OnInitDialog() {
  LayoutSubPage::OnInitDialog();
  SetLabel(IDC_BANNER_LABEL, IDS_BANNER_LABEL, true);
  // The order matters: SyncControls and OnSize know the items by position, 0 for Letter and 1 for
  // A4.
  for (UINT text : {IDS_BANNER_LETTER, IDS_BANNER_A4}) {
    CString item;
    item.LoadString(text);
    SendDlgItemMessage(IDC_BANNER_SIZES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(item)));
  }
  for (UINT control : {IDC_BANNER_SIZES, IDC_BANNER_LINE1, IDC_BANNER_LINE2})
    if (CWnd* window = GetDlgItem(control)) window->SetFont(m_font.GetFont());
  if (m_pManager) SyncControls();
  return TRUE;
}

// Needs m_pManager to be set, which OnInitDialog tests before the call. CB_SETCURSEL sends no
// CBN_SELCHANGE, so selecting the item here does not come back through OnSize.
void BannerPropPage::SyncControls() {
  const LONG size = m_pManager->Paper().GetPaperSize();
  ShowPicture(IDC_BANNER_PICTURE,
              m_pManager->Quality().GetSlot(prefs::kOrientation) == 1 ? IDB_BANNER_PORTRAIT : IDB_BANNER_LANDSCAPE);
  const WPARAM item = size == kBannerA4 ? 1 : 0;
  if (SendDlgItemMessage(IDC_BANNER_SIZES, CB_GETCURSEL) != static_cast<LRESULT>(item))
    SendDlgItemMessage(IDC_BANNER_SIZES, CB_SETCURSEL, item);
  const bool letter = size == kBannerLetter;
  CString line;
  line.LoadString(letter ? IDS_BANNER_LETTER_LINE1 : IDS_BANNER_OTHER_LINE1);
  SetDlgItemText(IDC_BANNER_LINE1, line);
  line.LoadString(letter ? IDS_BANNER_LETTER_LINE2 : IDS_BANNER_OTHER_LINE2);
  SetDlgItemText(IDC_BANNER_LINE2, line);
}

void BannerPropPage::OnSize() {
  if (!m_pManager) return;
  const LONG size = SendDlgItemMessage(IDC_BANNER_SIZES, CB_GETCURSEL) == 0 ? kBannerLetter : kBannerA4;
  PPSettingGroup& paper = m_pManager->Paper();
  paper.SetPaperSize(size);
  m_pManager->CheckConflicts();
  // The size the banner category comes back to.
  paper.SetNupPageBorders(size);
  m_pManager->CheckConflicts();
  Invalidate();
  if (m_pLayout) m_pLayout->RepaintSummary(LayoutPropPage::kR6);
}

// The label's letter moves the focus to the list beside it; FALSE tells the caller that the key
// was not used.
BOOL BannerPropPage::HandleKey(UINT key) {
  if (ControlOfLetter(key) != IDC_BANNER_LABEL) return FALSE;
  if (CWnd* list = GetDlgItem(IDC_BANNER_SIZES)) list->SetFocus();
  return TRUE;
}
