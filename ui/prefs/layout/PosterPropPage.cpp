#include "ui/prefs/layout/PosterPropPage.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/layout/CPosterPagesDlg.h"
#include "ui/prefs/layout/LayoutPropPage.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/layout/PosterSizeFlags.h"

#include <algorithm>

namespace {

constexpr LONG kPosterJF = 4;

struct SizeRadio {
  LONG size;
  UINT radio;
};
constexpr SizeRadio kSizes[] = {{2, IDC_POSTER_2X2}, {3, IDC_POSTER_3X3}, {4, IDC_POSTER_4X4}};

bool posterSize(LONG value) { return value >= 2 && value <= 4; }

UINT previewOf(LONG rows, LONG columns, LONG cropMarks) {
  if (rows != columns) return 5125;
  switch (rows) {
    case 2:
      return cropMarks ? 5122 : 5125;
    case 3:
      return cropMarks ? 5124 : 5123;
    case 4:
      return cropMarks ? 5121 : 5058;
    default:
      return 5125;
  }
}

const std::vector<HelpTopic> kPosterTopics = {{IDC_POSTER_2X2, 32},
                                        {IDC_POSTER_3X3, 33},
                                        {IDC_POSTER_4X4, 34},
                                        {IDC_POSTER_SHEETS, 36},
                                        {IDC_POSTER_CROP_MARKS, 35}};

}  // namespace

BEGIN_MESSAGE_MAP(PosterPropPage, LayoutSubPage)
ON_BN_CLICKED(IDC_POSTER_2X2, On2x2)
ON_BN_CLICKED(IDC_POSTER_3X3, On3x3)
ON_BN_CLICKED(IDC_POSTER_4X4, On4x4)
ON_BN_CLICKED(IDC_POSTER_CROP_MARKS, OnCropMarks)
ON_BN_CLICKED(IDC_POSTER_SHEETS, OnSheets)
END_MESSAGE_MAP()

PosterPropPage::PosterPropPage() : LayoutSubPage(IDD_LAYOUT_POSTER, kPosterTopics, {}) {}

void PosterPropPage::CopyPages() {
  for (int i = 0; i < 16; ++i) {
    m_pages[i] = m_pManager->Layout().GetPosterPage(i);
    m_pagesB[i] = m_pManager->Layout().GetPosterPageB(i);
  }
}

void PosterPropPage::SetManager(PPDevModeManager* manager, LayoutPropPage* page) {
  LayoutSubPage::SetManager(manager, page);
  if (!manager) return;
  CopyPages();
  PPSettingGroup& layout = manager->Layout();
  if (layout.GetMediaType1() != 1) {
    layout.SetMediaType1(0);
    manager->CheckConflicts();
  }
  if (!posterSize(layout.GetPaperSize())) {
    layout.SetPaperSize(2);
    manager->CheckConflicts();
  }
  if (!posterSize(layout.GetPosterColumns())) {
    layout.SetPosterColumns(2);
    manager->CheckConflicts();
  }
}

BOOL PosterPropPage::OnInitDialog() {
  LayoutSubPage::OnInitDialog();
  SetLabel(IDC_POSTER_2X2, IDS_POSTER_2X2, false);
  SetLabel(IDC_POSTER_3X3, IDS_POSTER_3X3, false);
  SetLabel(IDC_POSTER_4X4, IDS_POSTER_4X4, false);
  SetLabel(IDC_POSTER_CROP_MARKS, IDS_POSTER_CROP_MARKS, true);
  SetLabel(IDC_POSTER_SHEETS, IDS_POSTER_SHEETS, true);
  if (!m_pManager) return TRUE;
  const LONG rows = m_pManager->Layout().GetPaperSize();
  if (rows == m_pManager->Layout().GetPosterColumns() && posterSize(rows)) {
    for (const SizeRadio& each : kSizes) CheckDlgButton(each.radio, each.size == rows ? BST_CHECKED : BST_UNCHECKED);
    ChooseSize(rows);
  }
  CopyPages();
  SyncControls();
  return TRUE;
}

void PosterPropPage::ChooseSize(LONG size) {
  if (!m_pManager) return;
  PPSettingGroup& layout = m_pManager->Layout();
  m_lSize = size;
  for (const SizeRadio& each : kSizes) CheckDlgButton(each.radio, each.size == size ? BST_CHECKED : BST_UNCHECKED);
  layout.SetPaperSize(size);
  m_pManager->CheckConflicts();
  layout.SetPosterColumns(size);
  m_pManager->CheckConflicts();
  Invalidate();
  const LONG all[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (layout.GetJFOption() == kPosterJF && std::find(m_pagesB.begin(), m_pagesB.end(), 1) == m_pagesB.end())
    layout.SetPosterPagesB(all);
  // A selection stored for another size does not fit: every sheet prints.
  if (layout.GetSlot(prefs::PosterSizeFlagSlot(size)) == 1) layout.SetPosterPages(m_pages.data());
  else layout.SetPosterPages(all);
  if (m_pLayout) m_pLayout->RepaintSummary(LayoutPropPage::kR3);
}

void PosterPropPage::OnCropMarks() {
  if (!m_pManager) return;
  m_lCropMarks = m_lCropMarks ? 0 : 1;
  CheckDlgButton(IDC_POSTER_CROP_MARKS, m_lCropMarks ? BST_CHECKED : BST_UNCHECKED);
  Invalidate();
  m_pManager->Layout().SetMediaType1(m_lCropMarks);
  m_pManager->CheckConflicts();
}

void PosterPropPage::OnSheets() {
  if (!m_pManager) return;
  CPosterPagesDlg dialog;
  dialog.SetManager(m_pManager);
  if (dialog.DoModal() == IDOK)
    for (int i = 0; i < 16; ++i) m_pages[i] = m_pagesB[i] = m_pManager->Layout().GetPosterPage(i);
}

void PosterPropPage::SyncControls() {
  const LONG rows = m_pManager->Layout().GetPaperSize();
  const LONG columns = m_pManager->Layout().GetPosterColumns();
  if (rows == columns && posterSize(rows)) {
    for (const SizeRadio& each : kSizes) CheckDlgButton(each.radio, each.size == rows ? BST_CHECKED : BST_UNCHECKED);
    m_lSize = rows;
  }
  m_lCropMarks = m_pManager->Layout().GetMediaType1() == 1 ? 1 : 0;
  CheckDlgButton(IDC_POSTER_CROP_MARKS, m_lCropMarks ? BST_CHECKED : BST_UNCHECKED);
  ShowPicture(IDC_POSTER_PREVIEW, previewOf(rows, columns, m_lCropMarks));
}

BOOL PosterPropPage::HandleKey(UINT key) {
  const UINT control = ControlOfLetter(key);
  if (control == IDC_POSTER_CROP_MARKS) OnCropMarks();
  else if (control == IDC_POSTER_SHEETS) OnSheets();
  else return FALSE;
  return TRUE;
}
