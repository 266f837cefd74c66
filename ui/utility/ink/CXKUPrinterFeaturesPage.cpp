/*
 * Runs the page that offers three lists of how-to topics beside the ink gauges, a help link and a
 * reward link. HowToEntriesFor is the single source of the lists: PreparePage fills each combo box
 * with its texts, and OpenChosenTopic uses the selected position to find the help context in a
 * newly built list. OnCommand connects each Go button to its list. This works only while a combo
 * box keeps its entries in the order they were added.
 */
#include "ui/utility/ink/CXKUPrinterFeaturesPage.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

// The help window of the how-do-I topics.
constexpr const char* kHowTos = ">howtos";

}  // namespace

// Each entry pairs a string id with a help context. The list number is 1 to 3, matching the combo
// boxes from first to last; other numbers give an empty list.
std::vector<HowToEntry> HowToEntriesFor(int list) {
  const bool allInOne = utility::OptionNumber("IDO_AIO_FAMILY") == 1;
  switch (list) {
    case 1: {
      const DWORD guide = utility::OptionNumber("IDO_FIND_PRINTABLE_USER_GUIDE");
      const DWORD panel = utility::OptionNumber("IDO_PANEL_MENU");
      // An all-in-one edition knows only the four pairs of 0 and 1.
      if (allInOne && (guide > 1 || panel > 1)) return {};
      std::vector<HowToEntry> entries;
      if (guide == 1) entries.push_back({8075, 155});
      if (!allInOne) {
        // Texts and contexts rise together: 8066 goes with 301 and 8069 with 304. The panel option
        // plays no part for this family.
        for (UINT i = 0; i < 4; ++i) entries.push_back({8066 + i, 301 + i});
        return entries;
      }
      // With both options at 1, an all-in-one edition gets seven entries: 155, 801, 802 and then
      // 803 to 806. With both at 0 it gets five, starting at 801.
      entries.push_back({8034, 801});
      if (panel == 1) entries.push_back({8035, 802});
      for (UINT i = 0; i < 4; ++i) entries.push_back({8036 + i, 803 + i});
      return entries;
    }
    case 2: {
      // The family decides the length as well: four topics, 807 to 810, for an all-in-one and
      // five, 305 to 309, otherwise.
      std::vector<HowToEntry> entries;
      if (allInOne)
        for (UINT i = 0; i < 4; ++i) entries.push_back({8040 + i, 807 + i});
      else
        for (UINT i = 0; i < 5; ++i) entries.push_back({8070 + i, 305 + i});
      return entries;
    }
    case 3: {
      std::vector<HowToEntry> entries;
      // The same seven topics for both families, contexts 811 to 817.
      for (UINT i = 0; i < 7; ++i) entries.push_back({8044 + i, 811 + i});
      return entries;
    }
    default:
      return {};
  }
}

IMPLEMENT_DYNCREATE(CXKUPrinterFeaturesPage, CXKUSkinnedPage)

BEGIN_MESSAGE_MAP(CXKUPrinterFeaturesPage, CXKUSkinnedPage)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CXKUPrinterFeaturesPage::CXKUPrinterFeaturesPage() : CXKUSkinnedPage(kTemplate, Keys::EnterAndNoPageTurns, true) {}

CXKUPrinterFeaturesPage::~CXKUPrinterFeaturesPage() = default;

// Some ids mean something else on the cartridge page: 6196 is a Go button here and a label there,
// and 6197 is a picture here and a label there.
void CXKUPrinterFeaturesPage::DoDataExchange(CDataExchange* pDX) {
  CXKUSkinnedPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6059, m_Title);
  DDX_Control(pDX, 6040, m_RewardCaption);
  DDX_Control(pDX, 6193, m_Heading1);
  DDX_Control(pDX, 6194, m_Heading2);
  DDX_Control(pDX, 6195, m_Heading3);
  DDX_Control(pDX, 6016, m_RewardLink);
  DDX_Control(pDX, 6068, m_HelpLink);
  DDX_Control(pDX, 6188, m_List1);
  DDX_Control(pDX, 6189, m_List2);
  DDX_Control(pDX, 6190, m_List3);
  DDX_Control(pDX, 2028, m_FourthGauge);
  DDX_Control(pDX, 2025, m_SecondGauge);
  DDX_Control(pDX, 2026, m_FirstGauge);
  DDX_Control(pDX, 2027, m_ThirdGauge);
  // The close button is 6043 on this page, and the footer call in OnCommand must name the same id.
  DDX_Control(pDX, 6043, m_btnClose);
  DDX_Control(pDX, 6039, m_btnHelp);
  DDX_Control(pDX, 6041, m_btnApply);
  DDX_Control(pDX, 6042, m_btnDiscard);
  DDX_Control(pDX, 6191, m_btnGo1);
  DDX_Control(pDX, 6192, m_btnGo2);
  DDX_Control(pDX, 6196, m_btnGo3);
  DDX_Control(pDX, 6013, m_FramePicture);
  DDX_Control(pDX, 6161, m_LogoPicture);
  DDX_Control(pDX, 6197, m_PrintPicture);
  DDX_Control(pDX, 6198, m_ScanPicture);
  DDX_Control(pDX, 6199, m_SoftwarePicture);
}

BOOL CXKUPrinterFeaturesPage::OnInitDialog() {
  CXKUSkinnedPage::OnInitDialog();
  CXKUTabDlg* window = g_pXKUTabDlg;
  SetTitle(m_Title, 29);
  // The first two headings change with the family, as the first two lists do; the third heading is
  // fixed like its list.
  const bool allInOne = Option("IDO_AIO_FAMILY", 1);
  SetHeading(m_Heading1, allInOne ? 6498 : 6559);
  SetHeading(m_Heading2, allInOne ? 6499 : 6558);
  SetHeading(m_Heading3, 6500);
  SetText(m_RewardCaption, 6310);
  m_RewardCaption.SetTextAlignmentFlags(0);
  // Hiding the link here also stops DrawPage from painting it, because that checks its visibility.
  if (g_XkuProduct.CompareSetting("IDO_REWARD_URL_OVERRIDE", CString("1"))) {
    m_RewardLink.ShowWindow(SW_HIDE);
    m_RewardCaption.ShowWindow(SW_HIDE);
  }
  m_InkDisplay.SetInkInfo(window ? window->m_InfoStruct.lpInk : nullptr, nullptr);
  const auto standard = CGUIInkTank::Standard;
  m_InkDisplay.InitializeInkTanks(&m_FirstGauge, standard, &m_SecondGauge, standard, &m_ThirdGauge, standard,
                                  &m_FourthGauge, standard);
  return TRUE;
}

void CXKUPrinterFeaturesPage::PreparePage() {
  m_FramePicture.Initialize(6014, kGreen, CTransStaticBmp::Position(0));
  const struct {
    CTransStaticBmp& picture;
    UINT bitmap;
  } pictures[] = {{m_LogoPicture, 6338}, {m_PrintPicture, 8039}, {m_ScanPicture, 8040}, {m_SoftwarePicture, 8041}};
  for (const auto& each : pictures) each.picture.Initialize(each.bitmap, kGreen, CTransStaticBmp::Position(2));
  m_RewardLink.Initialize(6069, 6069, 6069, kGreen, kWhite);
  SetText(m_RewardLink, 6311);
  m_RewardLink.SetTextAlignmentFlags(0);
  int list = 1;
  for (CComboBox* combo : {&m_List1, &m_List2, &m_List3}) {
    // Emptying the box first lets the page be prepared again without doubling the topics.
    combo->ResetContent();
    // The loop's range is evaluated once per combo box, so the counter moves on by one for each
    // box and not for each entry: the boxes get lists 1, 2 and 3.
    for (const HowToEntry& entry : HowToEntriesFor(list++)) {
      CString text;
      text.LoadString(entry.text);
      combo->AddString(text);
    }
    // Selects the first topic. In an empty box this leaves no selection, and OpenChosenTopic then
    // does nothing.
    combo->SetCurSel(0);
  }
  m_HelpLink.Initialize(8044, 8043, 8043, kGreen, kWhite);
  m_HelpLink.SetTextStart(40, 0);
  SetText(m_HelpLink, 37);
  PrepareFooter(TheFooter());
  for (CGUIButton* go : {&m_btnGo1, &m_btnGo2, &m_btnGo3}) {
    go->Initialize(6067, 6068, kGreen, 0);
    go->SetOverlap(1);
  }
  Invalidate();
}

// Takes the same numbering from 1 as HowToEntriesFor, so 2 opens m_List2. Other numbers are
// ignored, as is a call made before the page has its window, when the combo boxes could not take
// the focus.
void CXKUPrinterFeaturesPage::DropDownCombo(int combo) {
  CComboBox* lists[] = {&m_List1, &m_List2, &m_List3};
  if (combo < 1 || combo > 3 || !m_hWnd) return;
  CComboBox& list = *lists[combo - 1];
  list.SetFocus();
  // A list that is already open is left as it is.
  if (!list.GetDroppedState()) list.ShowDropDown(TRUE);
}

void CXKUPrinterFeaturesPage::DrawPage(CDC* dc) {
  for (CTransStaticBmp* picture :
       {&m_LogoPicture, &m_FramePicture, &m_PrintPicture, &m_ScanPicture, &m_SoftwarePicture})
    picture->DrawBmp(dc);
  m_InkDisplay.DrawTanks(dc);
  m_HelpLink.DrawButton(dc);
  // PreparePage loads the reward link even when it is hidden, so the check is needed to keep it
  // off the page.
  if (m_RewardLink.IsWindowVisible()) m_RewardLink.DrawButton(dc);
  ArrangeFooter(TheFooter(), dc);
  for (CGUIButton* go : {&m_btnGo1, &m_btnGo2, &m_btnGo3}) go->DrawButton(dc);
}

// Unlike the cartridge page, the Go buttons are served here beside the footer buttons; a button
// missing from this list would not be painted on request.
void CXKUPrinterFeaturesPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  for (CGUIButton* button : {&m_btnClose, &m_btnHelp, &m_btnApply, &m_btnDiscard, &m_btnGo1, &m_btnGo2, &m_btnGo3})
    if (button->GetDlgCtrlID() == nIDCtl) button->DrawItem(lpDrawItemStruct);
}

void CXKUPrinterFeaturesPage::OpenChosenTopic(int list, const CComboBox& combo) {
  // The options are read again at the click: the list's entries as they
  // were filled and the contexts as the edition says now must agree.
  const std::vector<HowToEntry> entries = HowToEntriesFor(list);
  // No selection gives -1. The upper bound matters when the rebuilt list is shorter than the one
  // shown: position 6 of seven entries is refused if only five remain.
  const int chosen = combo.GetCurSel();
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= entries.size()) return;
  ShowHelp(HELP_CONTEXT, entries[chosen].context, kHowTos);
}

BOOL CXKUPrinterFeaturesPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  const UINT id = LOWORD(wParam);
  if (!window || HIWORD(wParam) != BN_CLICKED) return CXKUSkinnedPage::OnCommand(wParam, lParam);
  switch (id) {
    case 6191:
      OpenChosenTopic(1, m_List1);
      return TRUE;
    case 6192:
      OpenChosenTopic(2, m_List2);
      return TRUE;
    case 6196:
      OpenChosenTopic(3, m_List3);
      return TRUE;
    case 6068:
      // Opens the same help window as the topics. The cast turns -2 into the unsigned value
      // 4294967294 that the parameter carries.
      ShowHelp(kHelpTab, static_cast<DWORD>(-2), kHowTos);
      return TRUE;
    case 6016: {
      CString page;
      g_XkuProduct.GetSetting("IDO_REWARD_SUBURL", page);
      m_RewardLink.FollowLink(page, window->m_PortInfo.SerialNumber, TRUE);
      return TRUE;
    }
    default:
      // The footer gets its ink ordering action as a callback, since the ink display belongs to
      // the page. Only ids it does not handle reach the base class.
      if (FooterCommand(id, 6043, [this] { m_InkDisplay.LaunchReorderInkApp(); })) return TRUE;
      return CXKUSkinnedPage::OnCommand(wParam, lParam);
  }
}
