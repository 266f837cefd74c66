/*
 * Offers the borderless sizes that the product's settings allow and moves the choice between the
 * list and the paper settings. kSizes ties each size to its option and its string, and the
 * string's number, kept as item data, links a list item to its size. OnInitDialog fills the list
 * once, SyncControls selects the stored size, and OnSize writes the picked one and asks the layout
 * page to repaint its summary.
 */
#include "ui/prefs/layout/BorderlessPropPage.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/layout/LayoutPropPage.h"
#include "ui/prefs/layout/LayoutResources.h"

namespace {

struct Size {
  const char* option;
  UINT text;
  LONG size;
};
// In list order; a size is offered when its option is 1.
constexpr Size kSizes[] = {{"IDO_E2ES_LETTER", 462, 296}, {"IDO_E2ES_LEGAL", 540, 308}, {"IDO_E2ES_A4", 464, 297},
                           {"IDO_E2ES_A5", 466, 298},     {"IDO_E2ES_A6", 468, 299},    {"IDO_E2ES_4X6", 472, 301},
                           {"IDO_E2ES_HAGAKI", 470, 271}, {"IDO_E2ES_312X5", 474, 302}, {"IDO_E2ES_5X7", 476, 303},
                           {"IDO_E2ES_L", 478, 304},      {"IDO_E2ES_2L", 480, 305}};

const std::vector<HelpTopic> kBorderlessTopics = {{IDC_BORDERLESS_SIZES, 15}};
const std::vector<UINT> kBorderlessNoTopic = {IDC_BORDERLESS_LABEL, IDC_SUBPAGE_FRAME, IDC_BORDERLESS_TEXT,
                                    IDC_BORDERLESS_PICTURE};

}  // namespace

BEGIN_MESSAGE_MAP(BorderlessPropPage, LayoutSubPage)
ON_CBN_SELCHANGE(IDC_BORDERLESS_SIZES, OnSize)
END_MESSAGE_MAP()

BorderlessPropPage::BorderlessPropPage() : LayoutSubPage(IDD_LAYOUT_BORDERLESS, kBorderlessTopics, kBorderlessNoTopic) {}

// A string outside the table falls back to the first row: 464 gives 297, while an unknown number
// gives 296.
LONG BorderlessPropPage::SizeOfString(UINT text) {
  for (const Size& each : kSizes)
    if (each.text == text) return each.size;
  return kSizes[0].size;
}

UINT BorderlessPropPage::StringOfSize(LONG size) {
  for (const Size& each : kSizes)
    if (each.size == size) return each.text;
  return kSizes[0].text;
}

BOOL BorderlessPropPage::OnInitDialog() {
  LayoutSubPage::OnInitDialog();
  SetLabel(IDC_BORDERLESS_LABEL, IDS_BORDERLESS_LABEL, true);
  for (const Size& each : kSizes) {
    // Skipped options make list positions differ from the rows of kSizes, so a position must not
    // be used as an index into the table.
    if (!PrefsLibrary::Instance().Product().CompareSetting(each.option, 1)) continue;
    CString item;
    item.LoadString(each.text);
    const LRESULT at =
        SendDlgItemMessage(IDC_BORDERLESS_SIZES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(item)));
    // CB_ADDSTRING answers a negative value when it fails; there is then no item to carry the
    // data.
    if (at >= 0) SendDlgItemMessage(IDC_BORDERLESS_SIZES, CB_SETITEMDATA, static_cast<WPARAM>(at), each.text);
  }
  SetLabel(IDC_BORDERLESS_TEXT, IDS_BORDERLESS_TEXT, false);
  if (CWnd* list = GetDlgItem(IDC_BORDERLESS_SIZES)) list->SetFont(m_font.GetFont());
  ShowPicture(IDC_BORDERLESS_PICTURE, IDB_BORDERLESS);
  if (m_pManager) SyncControls();
  return TRUE;
}

void BorderlessPropPage::SyncControls() {
  CString text;
  text.LoadString(StringOfSize(m_pManager->Paper().GetPaperSize()));
  // The item of that very size: a prefix would take "Borderless Letter"
  // for "Borderless L". A size not offered selects nothing.
  const LRESULT found = SendDlgItemMessage(IDC_BORDERLESS_SIZES, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
  // A failed search answers -1, and CB_SETCURSEL with -1 clears the selection.
  if (SendDlgItemMessage(IDC_BORDERLESS_SIZES, CB_GETCURSEL) != found)
    SendDlgItemMessage(IDC_BORDERLESS_SIZES, CB_SETCURSEL, static_cast<WPARAM>(found));
}

void BorderlessPropPage::OnSize() {
  if (!m_pManager) return;
  const LRESULT at = SendDlgItemMessage(IDC_BORDERLESS_SIZES, CB_GETCURSEL);
  // With nothing selected there is no item data to read, and the settings stay as they are.
  if (at < 0) return;
  const LONG size = SizeOfString(static_cast<UINT>(SendDlgItemMessage(IDC_BORDERLESS_SIZES, CB_GETITEMDATA, at)));
  PPSettingGroup& paper = m_pManager->Paper();
  paper.SetPaperSize(size);
  m_pManager->CheckConflicts();
  // The size the borderless category comes back to.
  paper.SetBookletSheetsPerBundle(size);
  m_pManager->CheckConflicts();
  if (m_pLayout) m_pLayout->RepaintSummary(LayoutPropPage::kR6);
}

// The label's letter moves the focus to the list it describes; for other keys the answer is FALSE.
BOOL BorderlessPropPage::HandleKey(UINT key) {
  if (ControlOfLetter(key) != IDC_BORDERLESS_LABEL) return FALSE;
  if (CWnd* list = GetDlgItem(IDC_BORDERLESS_SIZES)) list->SetFocus();
  return TRUE;
}
