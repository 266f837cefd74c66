#include "ui/prefs/layout/NupPropPage.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/layout/LayoutPropPage.h"
#include "ui/prefs/layout/LayoutResources.h"

namespace {

struct Count {
  LONG pages;
  UINT radio;
  UINT preview;
};
constexpr Count kCounts[] = {{2, IDC_NUP_2, IDC_NUP_PREVIEW_2},
                             {3, IDC_NUP_3, IDC_NUP_PREVIEW_3},
                             {4, IDC_NUP_4, IDC_NUP_PREVIEW_4},
                             {8, IDC_NUP_8, IDC_NUP_PREVIEW_8}};

// The previews of 2, 3, 4 and 8 pages and the overall picture, by
// orientation and borders.
struct Previews {
  UINT pages[4];
  UINT overall;
};
Previews previewsOf(LONG orientation, bool borders) {
  if (orientation == 1 && !borders) return {{5135, 5137, 5139, 5140}, 5126};
  if (orientation == 1) return {{5136, 5138, 5141, 5143}, 5126};
  if (orientation == 2 && borders) return {{5127, 5129, 5131, 5133}, 5134};
  return {{5142, 5128, 5130, 5132}, 5134};
}

const std::vector<HelpTopic> kNupTopics = {
    {IDC_NUP_BORDERS, 31}, {IDC_NUP_2, 997}, {IDC_NUP_3, 996}, {IDC_NUP_4, 995}, {IDC_NUP_8, 994}};

}  // namespace

BEGIN_MESSAGE_MAP(NupPropPage, LayoutSubPage)
ON_WM_LBUTTONDOWN()
ON_BN_CLICKED(IDC_NUP_2, On2)
ON_BN_CLICKED(IDC_NUP_3, On3)
ON_BN_CLICKED(IDC_NUP_4, On4)
ON_BN_CLICKED(IDC_NUP_8, On8)
ON_BN_CLICKED(IDC_NUP_BORDERS, OnBorders)
END_MESSAGE_MAP()

NupPropPage::NupPropPage() : LayoutSubPage(IDD_LAYOUT_NUP, kNupTopics, {IDC_NUP_LABEL, IDC_NUP_PICTURE}) {}

void NupPropPage::SetManager(PPDevModeManager* manager, LayoutPropPage* page) {
  LayoutSubPage::SetManager(manager, page);
  if (!manager) return;
  PPSettingGroup& layout = manager->Layout();
  if (layout.GetNupPageBorders() != 0) {
    layout.SetNupPageBorders(1);
    manager->CheckConflicts();
  }
  const LONG pages = layout.GetDefaultSource();
  if (pages != 8 && pages != 4 && pages != 3) {
    layout.SetDefaultSource(2);
    manager->CheckConflicts();
  }
}

BOOL NupPropPage::OnInitDialog() {
  LayoutSubPage::OnInitDialog();
  SetLabel(IDC_NUP_2, IDS_NUP_2, false);
  SetLabel(IDC_NUP_3, IDS_NUP_3, false);
  SetLabel(IDC_NUP_4, IDS_NUP_4, false);
  SetLabel(IDC_NUP_8, IDS_NUP_8, false);
  SetLabel(IDC_NUP_BORDERS, IDS_NUP_BORDERS, true);
  SetLabel(IDC_NUP_LABEL, IDS_NUP_LABEL, false);
  if (m_pManager) SyncControls();
  return TRUE;
}

void NupPropPage::CheckCount() {
  const LONG pages = m_pManager->Layout().GetDefaultSource();
  const LONG shown = pages == 3 || pages == 4 || pages == 8 ? pages : 2;
  for (const Count& each : kCounts) CheckDlgButton(each.radio, each.pages == shown ? BST_CHECKED : BST_UNCHECKED);
}

void NupPropPage::SyncControls() {
  CheckCount();
  const bool borders = m_pManager->Layout().GetNupPageBorders() == 1;
  CheckDlgButton(IDC_NUP_BORDERS, borders ? BST_CHECKED : BST_UNCHECKED);
  const Previews previews = previewsOf(m_pManager->Quality().GetSlot(prefs::kOrientation), borders);
  for (std::size_t i = 0; i < 4; ++i) ShowPicture(kCounts[i].preview, previews.pages[i]);
  ShowPicture(IDC_NUP_PICTURE, previews.overall);
}

void NupPropPage::Choose(LONG pages) {
  if (!m_pManager || m_pManager->Layout().GetDefaultSource() == pages) return;
  m_pManager->Layout().SetDefaultSource(pages);
  m_pManager->CheckConflicts();
  CheckCount();
  for (const Count& each : kCounts)
    if (each.pages == pages)
      if (CWnd* radio = GetDlgItem(each.radio)) radio->SetFocus();
  if (m_pLayout) m_pLayout->RepaintSummary(LayoutPropPage::kR3);
}

void NupPropPage::OnBorders() {
  if (!m_pManager) return;
  PPSettingGroup& layout = m_pManager->Layout();
  layout.SetNupPageBorders(layout.GetNupPageBorders() != 0 ? 0 : 1);
  m_pManager->CheckConflicts();
  CheckDlgButton(IDC_NUP_BORDERS, layout.GetNupPageBorders() == 1 ? BST_CHECKED : BST_UNCHECKED);
  Invalidate();
}

void NupPropPage::OnLButtonDown(UINT flags, CPoint point) {
  for (const Count& each : kCounts) {
    CWnd* preview = GetDlgItem(each.preview);
    if (!preview) continue;
    CRect place;
    preview->GetWindowRect(&place);
    ScreenToClient(&place);
    if (place.PtInRect(point)) {
      Choose(each.pages);
      return;
    }
  }
  LayoutSubPage::OnLButtonDown(flags, point);
}

BOOL NupPropPage::HandleKey(UINT key) {
  if (ControlOfLetter(key) != IDC_NUP_BORDERS) return FALSE;
  OnBorders();
  return TRUE;
}
