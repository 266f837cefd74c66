/*
 * Holds a booklet's bundle size and instruction sheet choice in two members while the dialog is
 * open. OnInitDialog loads them from the manager's Layout and Quality groups and sets the controls
 * to match, the click handlers change only the members, and OnOK writes both back. The manager
 * must be set before the dialog runs; without one the controls stay unfilled and OK just closes
 * the dialog.
 */
#include "ui/prefs/dialogs/CBookletDlg.h"

#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/util/SharedConstants.h"

namespace {

using pp::slots::kLayoutSheetsPerBundle;

constexpr DWORD kBookletHelpTopic = 115;
// The list's entries, in order, and the strings that name them.
constexpr LONG kBundles[] = {32, 16, 8, 4, 2};
const std::vector<HelpTopic> kTopics = {
    {IDC_BOOKLET_INSTRUCTIONS, 710}, {IDC_BOOKLET_BUNDLE, 70}, {IDC_BOOKLET_BUNDLE_LABEL, 70}};

bool printsNoInstructionSheet(LONG portType) {
  return portType == 5 || portType == 6 || portType == 7 || portType == 10;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBookletDlg, CDialog)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_CBN_SELCHANGE(IDC_BOOKLET_BUNDLE, OnBundleChosen)
ON_BN_CLICKED(IDC_BOOKLET_INSTRUCTIONS, OnInstructionSheet)
ON_BN_CLICKED(IDC_BOOKLET_HELP, OnHelpButton)
END_MESSAGE_MAP()

CBookletDlg::CBookletDlg() : CDialog(IDD_BOOKLET_OPTIONS) {}

BOOL CBookletDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pManager) return TRUE;
  if (m_text1.SubclassDlgItem(IDC_BOOKLET_TEXT1, this)) m_text1.SetWindowText(LoadedText(IDS_BOOKLET_TEXT1));
  if (m_text2.SubclassDlgItem(IDC_BOOKLET_TEXT2, this)) m_text2.SetWindowText(LoadedText(IDS_BOOKLET_TEXT2));
  m_bundleLabel.SubclassDlgItem(IDC_BOOKLET_BUNDLE_LABEL, this);
  CWnd* list = GetDlgItem(IDC_BOOKLET_BUNDLE);
  if (list) {
    list->SendMessage(CB_RESETCONTENT);
    // The index is list position and string offset at once: entry 2 takes string
    // IDS_BOOKLET_BUNDLE_32 + 2 and stands for kBundles[2], which is 8. A new bundle size needs
    // its string at the same offset, and the list must not sort its entries.
    for (std::size_t i = 0; i < std::size(kBundles); ++i) {
      const CString text = LoadedText(IDS_BOOKLET_BUNDLE_32 + static_cast<UINT>(i));
      list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    }
  }
  for (UINT id : {IDC_BOOKLET_BUNDLE, IDOK, IDCANCEL, IDC_BOOKLET_HELP, IDC_BOOKLET_STATIC2, IDC_BOOKLET_STATIC1,
                  IDC_BOOKLET_INSTRUCTIONS})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->SetFont(m_font.GetFont());

  // A number the list does not offer shows the first entry and is kept
  // until the user picks one.
  m_lSheetsPerBundle = m_pManager->Layout().GetSlot(kLayoutSheetsPerBundle);
  int item = 0;
  // A stored 8 selects item 2; a stored 3 matches nothing and leaves item 0, while the member
  // still holds 3.
  for (std::size_t i = 0; i < std::size(kBundles); ++i)
    if (kBundles[i] == m_lSheetsPerBundle) item = static_cast<int>(i);
  if (list) list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(item));

  m_lInstructionSheet = m_pManager->Quality().GetSlot(prefs::kPrintInstructionSheet);
  // In this slot 2 means the sheet prints and 1 that it does not; any value but 2 shows as
  // unchecked.
  CheckDlgButton(IDC_BOOKLET_INSTRUCTIONS, m_lInstructionSheet == 2 ? BST_CHECKED : BST_UNCHECKED);
  if (printsNoInstructionSheet(m_pManager->GetPortType())) {
    CheckDlgButton(IDC_BOOKLET_INSTRUCTIONS, BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(IDC_BOOKLET_INSTRUCTIONS)) box->EnableWindow(FALSE);
    // Written at once, so closing with Cancel does not bring the old value back. The member
    // follows, or OK would write the earlier 2 again.
    m_pManager->SetSlotChecked(m_pManager->Quality(), prefs::kPrintInstructionSheet, 1);
    m_lInstructionSheet = 1;
  }
  return TRUE;
}

void CBookletDlg::OnBundleChosen() {
  CWnd* list = GetDlgItem(IDC_BOOKLET_BUNDLE);
  const auto item = list ? static_cast<int>(list->SendMessage(CB_GETCURSEL)) : -1;
  // CB_GETCURSEL gives -1 when nothing is selected, and that or a missing list falls back to 16.
  // Item 3 gives 4 sheets.
  m_lSheetsPerBundle = item >= 0 && item < static_cast<int>(std::size(kBundles)) ? kBundles[item] : 16;
}

void CBookletDlg::OnInstructionSheet() {
  // The member decides, not the box: 2 becomes 1 and anything else becomes 2. The box is then set
  // from the member, so the two cannot drift apart.
  m_lInstructionSheet = m_lInstructionSheet == 2 ? 1 : 2;
  CheckDlgButton(IDC_BOOKLET_INSTRUCTIONS, m_lInstructionSheet == 2 ? BST_CHECKED : BST_UNCHECKED);
}

void CBookletDlg::OnOK() {
  if (m_pManager) {
    m_pManager->SetSlotChecked(m_pManager->Layout(), kLayoutSheetsPerBundle, m_lSheetsPerBundle);
    m_pManager->SetSlotChecked(m_pManager->Quality(), prefs::kPrintInstructionSheet, m_lInstructionSheet);
  }
  EndDialog(IDOK);
}

void CBookletDlg::OnHelpButton() {
  if (!m_pManager) return;
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), 1, kBookletHelpTopic, g_strHelpWindowMain,
               m_pManager->GetSerialNumber());
}

BOOL CBookletDlg::OnHelpInfo(HELPINFO* info) {
  if (m_pManager && info) PopupHelp(static_cast<HWND>(info->hItemHandle), *m_pManager, kTopics, info->iCtrlId);
  return TRUE;
}

void CBookletDlg::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (m_pManager)
    ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, kTopics,
                    {IDC_BOOKLET_STATIC2, IDC_BOOKLET_TEXT2, IDC_BOOKLET_HELP, IDC_BOOKLET_TEXT1, IDC_BOOKLET_STATIC1});
}
