/*
 * Each click or Alt letter on this page writes straight into the manager's setting groups, runs
 * CheckConflicts and then brings the controls back in line with the settings. RefreshList picks
 * the size list from source, layout, media type and category, and m_shown records which list is
 * filled. The source handlers put a category's size aside when tray 2 is chosen and fetch it back
 * when tray 2 is left. m_bTray2Layout tells whether the page is reduced to plain paper, which
 * holds for tray 2 and for both trays. Painting also sets the radios, the title, the pictures and
 * the orientation, so several handlers end with a bare Invalidate.
 */
#include "ui/prefs/pages/PaperPropPage.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/CBorderlessNoticeDlg.h"
#include "ui/prefs/pages/MediaTypes.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/SharedConstants.h"

#include <iterator>
#include <string>

using namespace prefs;

namespace {

// Written to the tracker with the printer's serial number at activation, if m_bLogActivation is
// set.
constexpr WORD kPaperPageShownEvent = 24722;

// The summary areas this page repaints, in the order the container gives them.
enum Summary : std::size_t { kR6 = 0, kR3 = 1, kR7 = 2, kR8 = 3 };

// The envelope choice's topic follows the page's state; the others are fixed.
const std::vector<HelpTopic> kTopics = {
    {IDC_PAPER_PLAIN, 9},    {IDC_PAPER_BANNER, 11},      {IDC_PORTRAIT, 13},         {IDC_PORTRAIT_PICTURE, 13},
    {IDC_LANDSCAPE, 14},     {IDC_LANDSCAPE_PICTURE, 14}, {IDC_SOURCE_AUTO, 111},     {IDC_SOURCE_TRAY1, 109},
    {IDC_SOURCE_TRAY2, 110}, {IDC_BOTH_TRAYS, 112},       {IDC_PAPER_BORDERLESS, 153}};
// OnInitDialog shows and enables these when the two-tray option is set; the title is the one that
// gets the bold font and no letter.
constexpr UINT kSourceControls[] = {IDC_SOURCE_TRAY2, IDC_SOURCE_TRAY1, IDC_SOURCE_AUTO, IDC_BOTH_TRAYS,
                                    IDC_SOURCE_TITLE};
constexpr LONG kTray1 = 1;
constexpr LONG kTray2 = 2;
// ShowSources treats any source other than 1 and 2 as automatic, but OnAutoSource returns early
// only for exactly 7, so another value is turned into 7 there.
constexpr LONG kAutoSource = 7;
const std::vector<UINT> kNoTopic = {IDC_PAPER_LIST_TITLE, IDC_PAPER_STATIC, IDC_PAPER_SIZES, IDC_ORIENTATION_TITLE,
                                    IDC_SOURCE_TITLE};

// The pictures of the orientation buttons by category: landscape, portrait.
struct Pictures {
  UINT landscape;
  UINT portrait;
};
// The size matters only for envelopes, whose portrait picture differs for Japanese ones. The u
// suffixes are needed: a conditional of plain ints is no constant, and the braces would refuse to
// narrow it to UINT.
Pictures picturesOf(LONG category, LONG size) {
  if (category & kEnvelopeCategory) return {5327, IsJapaneseEnvelope(size) ? 5365u : 5330u};
  if (category & kBannerCategory) return {5328, 5329};
  if (category & kBorderlessCategory) return {5382, 5383};
  return {5326, 5331};
}

bool option(const char* name, DWORD value) {
  return PrefsLibrary::Instance().Product().CompareSetting(name, value) != 0;
}

}  // namespace

// The Alt letters reach these same click handlers through HandleKey, so a handler must hold its
// own checks and not rely on a button being visible or enabled.
BEGIN_MESSAGE_MAP(PaperPropPage, PaperListPage)
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_PAPER_PLAIN, OnPlain)
ON_BN_CLICKED(IDC_PAPER_ENVELOPE, OnEnvelope)
ON_BN_CLICKED(IDC_PAPER_BANNER, OnBanner)
ON_BN_CLICKED(IDC_PAPER_BORDERLESS, OnBorderless)
ON_BN_CLICKED(IDC_SOURCE_TRAY1, OnTray1)
ON_BN_CLICKED(IDC_SOURCE_TRAY2, OnTray2)
ON_BN_CLICKED(IDC_SOURCE_AUTO, OnAutoSource)
ON_BN_CLICKED(IDC_BOTH_TRAYS, OnBothTrays)
END_MESSAGE_MAP()

PaperPropPage::PaperPropPage() : PaperListPage(IDD_PAGE_PAPER) {}

// bothTrays counts only when no category flag is set: category 0 with bothTrays 1 gives the
// both-trays title, while an envelope with bothTrays 1 still gives the envelope title.
UINT PaperPropPage::ListTitle(LONG category, LONG bothTrays) {
  if (category & kEnvelopeCategory) return IDS_SIZES_ENVELOPE;
  if (category & kBannerCategory) return IDS_SIZES_BANNER;
  if (category & kBorderlessCategory) return IDS_SIZES_BORDERLESS;
  return bothTrays == 1 ? IDS_SIZES_BOTH_TRAYS : IDS_SIZES_PLAIN;
}

CListCtrl& PaperPropPage::List() { return m_list; }

// Without a manager the page stays as the template made it. Otherwise the labels come first, then
// the conflict check, and only then the radios and the list, which depend on the checked settings.
BOOL PaperPropPage::OnInitDialog() {
  PrefsPropPage::OnInitDialog();
  if (!m_pManager) return TRUE;
  AttachController();

  m_boldFont.SetBold(TRUE);
  const bool borderless = option("IDO_SUPPORT_E2E", 1);
  struct Label {
    UINT control;
    UINT text;
    // True for the choices and false for the two titles; it goes to SetLabel as the last argument.
    bool letter;
  };
  const Label labels[] = {{IDC_PAPER_LIST_TITLE, ListTitle(m_pManager->Paper().GetPaperCategory(), 0), false},
                          {IDC_PAPER_PLAIN, IDS_PAPER_PLAIN, true},
                          {IDC_PAPER_ENVELOPE, IDS_PAPER_ENVELOPE, true},
                          {IDC_PAPER_BANNER, IDS_PAPER_BANNER, true},
                          {IDC_PAPER_BORDERLESS, IDS_PAPER_BORDERLESS, borderless},
                          {IDC_ORIENTATION_TITLE, IDS_ORIENTATION, false},
                          {IDC_LANDSCAPE, IDS_LANDSCAPE, true},
                          {IDC_PORTRAIT, IDS_PORTRAIT, true}};
  // The source loop below appends to this list, so it has to start empty or a second
  // initialisation would leave double entries.
  m_mnemonics.clear();
  for (const Label& each : labels) {
    if (each.control == IDC_PAPER_BORDERLESS && !borderless) continue;
    const bool title = each.control == IDC_PAPER_LIST_TITLE || each.control == IDC_ORIENTATION_TITLE;
    SetLabel(each.control, each.text, title ? m_boldFont.GetFont() : m_font.GetFont(), each.letter);
  }
  // Hiding alone is not enough, because a dialog can still act on the mnemonic of a hidden control
  // that is enabled.
  if (CWnd* radio = GetDlgItem(IDC_PAPER_BORDERLESS)) {
    radio->ShowWindow(borderless ? SW_SHOW : SW_HIDE);
    radio->EnableWindow(borderless);
  }
  m_bTwoTrays = option("IDO_DUALPAPERTRAY", 1);
  if (m_bTwoTrays) {
    // Their texts are the template's own.
    for (UINT id : kSourceControls) {
      CWnd* control = GetDlgItem(id);
      if (!control) continue;
      control->ShowWindow(SW_SHOW);
      control->EnableWindow(TRUE);
      control->SetFont(id == IDC_SOURCE_TITLE ? m_boldFont.GetFont() : m_font.GetFont());
      CString text;
      control->GetWindowText(text);
      // A text without a letter gives 0 and adds no entry. The title is left out even if it has a
      // letter, since there is nothing to choose there.
      if (const char letter = MnemonicOf(text); letter && id != IDC_SOURCE_TITLE) m_mnemonics.emplace_back(letter, id);
    }
  }
  ShowCategoryPictures();

  m_pManager->Paper().SetWorkValue(0);
  m_pManager->CheckConflicts();
  // Read only after CheckConflicts, because the conflict rules may change the category.
  const LONG category = m_pManager->Paper().GetPaperCategory();
  // Borderless is not among the outcomes of this call. With a borderless category it checks plain
  // first; the next two statements then check borderless and clear plain again.
  CheckRadioButton(IDC_PAPER_PLAIN, IDC_PAPER_BANNER,
                   category & kBannerCategory     ? IDC_PAPER_BANNER
                   : category & kEnvelopeCategory ? IDC_PAPER_ENVELOPE
                                                  : IDC_PAPER_PLAIN);
  CheckDlgButton(IDC_PAPER_BORDERLESS, (category & kBorderlessCategory) ? BST_CHECKED : BST_UNCHECKED);
  if (category & kBorderlessCategory) CheckDlgButton(IDC_PAPER_PLAIN, BST_UNCHECKED);
  RefreshList();
  if (m_bTwoTrays) {
    const LONG source = m_pManager->Paper().GetDefaultSource();
    if (source == kTray2) {
      for (UINT id : {IDC_PAPER_BANNER, IDC_PAPER_BORDERLESS})
        if (CWnd* radio = GetDlgItem(id)) radio->ShowWindow(SW_HIDE);
      m_bTray2Layout = true;
    }
    if (source == kTray1 || source == kTray2) {
      CString title;
      title.LoadString(IDS_SIZES_PLAIN);
      SetDlgItemText(IDC_PAPER_LIST_TITLE, title);
    }
  }
  return TRUE;
}

// The list depends on the layout option and the duplex setting, which this page does not write, so
// everything is brought up to date each time the page comes to the front.
BOOL PaperPropPage::OnSetActive() {
  if (m_bLogActivation && m_pManager)
    PrefsLibrary::Instance().Tracker().WriteData(kPaperPageShownEvent, m_pManager->GetSerialNumber());
  // The banner, borderless and short lists are filled anew at activation.
  if (m_shown == kBannerList || m_shown == kBorderlessList || m_shown == kShortList) m_shown = kNone;
  Refresh();
  return TRUE;
}

// Runs the handler of the source already in the settings. For tray 1 and tray 2 the handler then
// finds no change of source, skips its switching block and only clears the both-trays flag and
// updates the controls. The window test covers calls made before the page is created.
void PaperPropPage::Refresh() {
  if (!m_pManager || !m_hWnd) return;
  RefreshList();
  if (!m_bTwoTrays) return;
  const LONG source = m_pManager->Paper().GetDefaultSource();
  if (source == kTray2) {
    OnTray2();
    EnterTray2Layout();
  } else if (source == kTray1) {
    OnTray1();
    LeaveTray2Layout();
  } else {
    OnAutoSource();
    // OnAutoSource leaves the both-trays flag alone when the source is already 7, so the flag can
    // still decide the layout here.
    if (m_pManager->Paper().GetExtraPaperValue1() == 1) EnterTray2Layout();
    else LeaveTray2Layout();
  }
}

// The first matching test wins, so the order is part of the rule. Tray 2 and layout option 2 come
// before the category: an envelope category with source 2 still gets the short list. Media type
// 263 is tested after banner but before envelope.
void PaperPropPage::RefreshList() {
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG category = paper.GetPaperCategory();
  const LONG layout = m_pManager->Layout().GetJFOption();
  const LONG duplex = m_pManager->Layout().GetDuplex();
  if (paper.GetDefaultSource() == 2 || layout == 2) {
    ShowList(kShortList);
  } else if (category & kBannerCategory) {
    ShowList(kBannerList);
  } else if (paper.GetMediaType() == 263) {
    ShowList(kNone);
  } else if (category & kEnvelopeCategory) {
    ShowList(kEnvelopeList);
  } else if (layout == 1 || layout == 4 || duplex == 2 || duplex == 3) {
    // These layouts cannot use a custom size, so its entry is taken out after filling. What
    // remains is no longer the full plain list, and m_shown is set to kNone so that it is not
    // taken for one later.
    ShowList(kPlainList);
    RemoveCustomEntry();
    m_shown = kNone;
  } else if (category & kBorderlessCategory) {
    ShowList(kBorderlessList);
  } else if (paper.GetExtraPaperValue1() == 1) {
    ShowList(kShortList);
  } else {
    // Cleared before the call, so ShowList does not find the plain list on record and the entry
    // removed by the branch above can come back.
    m_shown = kNone;
    ShowList(kPlainList);
  }
  m_controller.SizeList().SelectCurrent();
}

// Leaves a special category and also resets the paper type. With category 0 already set it returns
// only if the automatic media slot is nonzero; otherwise a repeated click still sets the tray's
// media type to plain.
void PaperPropPage::OnPlain() {
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG category = paper.GetPaperCategory();
  if (category == 0 && m_pManager->Quality().GetSlot(kAutoMedia) != 0) return;
  // The paper group's Mirror value holds the source in use before a special category was chosen.
  // Example: with source 7, OnEnvelope stores 7 there and sets source 1; coming back here sets 7
  // again. A stored 2 is not brought back.
  if ((category & kSpecialCategories) && paper.GetMirror() != 2) {
    paper.SetDefaultSource(paper.GetMirror());
    m_pManager->CheckConflicts();
  }
  m_controller.ToPlain();
  // Evaluated after the source is restored and ToPlain has run, since both can affect the answer.
  const bool shortList =
      m_pManager->Layout().GetJFOption() == 2 || paper.GetDefaultSource() == 2 || paper.GetExtraPaperValue1() == 1;
  ShowList(shortList ? kShortList : kPlainList);
  m_controller.SizeList().SelectCurrent();
  // The paper type of the tray in use becomes plain.
  SetTrayMedia(1);
  Invalidate();
}

// The both-trays flag is tested before the source, because with it both trays must hold the same
// paper. Example: source 7, flag 0 and media 1 write MediaType1 only, and a MediaType2 of 3 stays.
// The type in use, MediaType, is not written here.
void PaperPropPage::SetTrayMedia(LONG media) {
  PPSettingGroup& paper = m_pManager->Paper();
  if (paper.GetExtraPaperValue1() == 1) {
    paper.SetMediaType1(media);
    paper.SetMediaType2(media);
  } else if (paper.GetDefaultSource() == kTray2) {
    paper.SetMediaType2(media);
  } else {
    paper.SetMediaType1(media);
  }
  m_pManager->CheckConflicts();
}

// Changes only windows and the flag, no settings, so callers write the source or the both-trays
// flag themselves. The early return spares the repaint when Refresh calls this on a page already
// reduced.
void PaperPropPage::EnterTray2Layout() {
  if (m_bTray2Layout) return;
  m_bTray2Layout = true;
  for (UINT id : {IDC_PAPER_ENVELOPE, IDC_PAPER_BANNER, IDC_PAPER_BORDERLESS})
    if (CWnd* radio = GetDlgItem(id)) radio->ShowWindow(SW_HIDE);
  if (CWnd* frame = GetDlgItem(IDC_PAPER_PREVIEW)) frame->Invalidate();
  InvalidateSummary(kR8);
}

void PaperPropPage::LeaveTray2Layout() {
  if (!m_bTray2Layout) return;
  m_bTray2Layout = false;
  for (UINT id : {IDC_PAPER_ENVELOPE, IDC_PAPER_BANNER})
    if (CWnd* radio = GetDlgItem(id)) radio->ShowWindow(SW_SHOW);
  // Asked again here, or leaving tray 2 would bring up a borderless choice the edition does not
  // offer.
  if (option("IDO_SUPPORT_E2E", 1))
    if (CWnd* radio = GetDlgItem(IDC_PAPER_BORDERLESS)) radio->ShowWindow(SW_SHOW);
  CString text;
  text.LoadString(IDS_PAPER_ENVELOPE);
  SetDlgItemText(IDC_PAPER_ENVELOPE, text);
  if (CWnd* frame = GetDlgItem(IDC_PAPER_PREVIEW)) frame->Invalidate();
  InvalidateSummary(kR8);
}

// Expects the new source to be set already and the category flags to be still in place. For a
// special category it undoes what OnTray2 did: an envelope of size 27 in landscape gets back 27
// from the paper group's Duplex value and orientation 2 from kSaveOrientation.
void PaperPropPage::RestoreCategorySize() {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  PPSettingGroup& layout = m_pManager->Layout();
  const LONG category = paper.GetPaperCategory();
  if (category & kSpecialCategories) {
    // These three paper group values serve as storage, one per category, despite their names;
    // StoreCategorySize writes the same three. Both methods must keep the same pairing.
    const LONG size = category & kEnvelopeCategory ? paper.GetDuplex()
                      : category & kBannerCategory ? paper.GetNupPageBorders()
                                                   : paper.GetBookletSheetsPerBundle();
    paper.SetPaperSize(size);
    quality.SetSlot(kOrientation, quality.GetSlot(kSaveOrientation));
  } else if (paper.GetMediaType1() == prefs::kIronOnMedia) {
    // This is the layout group's Mirror, not the paper group's Mirror that keeps the earlier
    // source.
    layout.SetMirror(1);
  } else if (paper.GetMediaType() != prefs::kIronOnMedia) {
    paper.SetPaperSize(paper.GetSavedPaperSize());
  } else {
    // Reached when the paper in use is iron-on but tray 1's is not. MediaType still has the old
    // value here, because OnTray1 and OnAutoSource copy MediaType1 into it only after this call.
    layout.SetMirror(0);
    paper.SetPaperSize(paper.GetSavedPaperSize());
  }
  m_pManager->CheckConflicts();
  for (COwnButton& picture : m_pictures)
    if (picture.m_hWnd) picture.Invalidate();
  for (std::size_t area : {kR6, kR3, kR7, kR8}) InvalidateSummary(area);
}

// Has to run before OnTray2 replaces the paper size, as it keeps whatever size is current. Plain
// paper of size 11, with other than iron-on media in tray 2, goes to SavedPaperSize while tray 2
// works with its own size.
void PaperPropPage::StoreCategorySize() {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& layout = m_pManager->Layout();
  const LONG category = paper.GetPaperCategory();
  const LONG size = paper.GetPaperSize();
  if (category & kEnvelopeCategory) {
    paper.SetDuplex(size);
  } else if (category & kBannerCategory) {
    paper.SetNupPageBorders(size);
  } else if (category & kBorderlessCategory) {
    paper.SetBookletSheetsPerBundle(size);
  } else if (paper.GetMediaType2() == prefs::kIronOnMedia) {
    layout.SetMirror(1);
  } else {
    paper.SetSavedPaperSize(size);
    if (paper.GetMediaType() == prefs::kIronOnMedia) layout.SetMirror(0);
  }
  m_pManager->CheckConflicts();
}

void PaperPropPage::ShowCategoryTexts() {
  CString text;
  // Passes 0 for both trays; painting sets the title again with the real flag.
  text.LoadString(ListTitle(m_pManager->Paper().GetPaperCategory(), 0));
  SetDlgItemText(IDC_PAPER_LIST_TITLE, text);
  struct Label {
    UINT control;
    UINT text;
  };
  for (const Label& each :
       {Label{IDC_PAPER_PLAIN, IDS_PAPER_PLAIN}, Label{IDC_PAPER_ENVELOPE, IDS_PAPER_ENVELOPE},
        Label{IDC_PAPER_BANNER, IDS_PAPER_BANNER}, Label{IDC_PAPER_BORDERLESS, IDS_PAPER_BORDERLESS}}) {
    if (each.control == IDC_PAPER_BORDERLESS && !option("IDO_SUPPORT_E2E", 1)) continue;
    text.LoadString(each.text);
    SetDlgItemText(static_cast<int>(each.control), text);
  }
}

// Tray 1 from any other source (the automatic one included) makes tray 1 the
// source.
void PaperPropPage::OnTray1() {
  PPSettingGroup& paper = m_pManager->Paper();
  // Kept before it is overwritten, because the steps below depend on where the change came from.
  const LONG source = paper.GetDefaultSource();
  if (source != kTray1) {
    paper.SetDefaultSource(kTray1);
    m_pManager->CheckConflicts();
    // Only tray 2 and both trays put a plain size in place of the category's own. From plain
    // automatic feeding the size is still the right one and is left alone.
    if (source == kTray2 || paper.GetExtraPaperValue1() == 1) {
      RestoreCategorySize();
      LeaveTray2Layout();
      if (CWnd* main = GetParent() ? GetParent()->GetParent() : nullptr) main->Invalidate();
    }
    ShowCategoryTexts();
    // Comes after RestoreCategorySize, which compares the old MediaType with tray 1's.
    paper.SetMediaType(paper.GetMediaType1());
    m_pManager->CheckConflicts();
    m_envelopeTopic = 10;
  }
  // Runs even when tray 1 was already the source, since loading both trays goes only with the
  // automatic source.
  CheckDlgButton(IDC_BOTH_TRAYS, BST_UNCHECKED);
  if (CWnd* box = GetDlgItem(IDC_BOTH_TRAYS)) box->EnableWindow(FALSE);
  paper.SetExtraPaperValue1(0);
  m_pManager->CheckConflicts();
  RefreshList();
  ShowSources();
}

void PaperPropPage::OnTray2() {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  if (paper.GetDefaultSource() != kTray2) {
    paper.SetDefaultSource(kTray2);
    m_pManager->CheckConflicts();
    EnterTray2Layout();
    CString text;
    text.LoadString(IDS_SIZES_PLAIN);
    SetDlgItemText(IDC_PAPER_LIST_TITLE, text);
    text.LoadString(IDS_PAPER_PLAIN);
    SetDlgItemText(IDC_PAPER_PLAIN, text);
    // Must come before the size and orientation are replaced below, or there would be nothing to
    // fetch back when tray 2 is left.
    StoreCategorySize();
    if (paper.GetPaperCategory() & kSpecialCategories) {
      // Saved first, then set to portrait (1). Plain paper keeps its orientation.
      quality.SetSlot(kSaveOrientation, quality.GetSlot(kOrientation));
      quality.SetSlot(kOrientation, 1);
    }
    const LONG size = paper.GetPaperSize();
    // Tray 2 keeps Letter (1) and A4 (9). Any other size gives way to the default plain size: 11,
    // which is A5, is replaced here, while its saved copy stays.
    if (size != 1 && size != 9) paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
    // Each tray has its own media type, and the one in use follows the source: with 1 in tray 1
    // and 3 in tray 2, MediaType becomes 3.
    paper.SetMediaType(paper.GetMediaType2());
    m_pManager->CheckConflicts();
    RefreshList();
    if (CWnd* main = GetParent() ? GetParent()->GetParent() : nullptr) main->Invalidate();
    m_envelopeTopic = 12;
  }
  CheckDlgButton(IDC_BOTH_TRAYS, BST_UNCHECKED);
  if (CWnd* box = GetDlgItem(IDC_BOTH_TRAYS)) box->EnableWindow(FALSE);
  paper.SetExtraPaperValue1(0);
  m_pManager->CheckConflicts();
  ShowSources();
}

void PaperPropPage::OnAutoSource() {
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG source = paper.GetDefaultSource();
  // Unlike the two tray handlers, this one does nothing at all when its source is already set.
  // Refresh relies on that to keep the both-trays flag.
  if (source == kAutoSource) return;
  paper.SetDefaultSource(kAutoSource);
  m_pManager->CheckConflicts();
  // Tray 1 and automatic share size and layout, so only a change from tray 2 has something to
  // restore.
  if (source == kTray2) {
    RestoreCategorySize();
    LeaveTray2Layout();
    if (CWnd* main = GetParent() ? GetParent()->GetParent() : nullptr) main->Invalidate();
  }
  ShowCategoryTexts();
  paper.SetMediaType(paper.GetMediaType1());
  m_pManager->CheckConflicts();
  RefreshList();
  m_envelopeTopic = 10;
  if (CWnd* box = GetDlgItem(IDC_BOTH_TRAYS)) box->EnableWindow(paper.GetPaperCategory() == 0);
  ShowSources();
}

// Toggles by the setting, not by the box's check mark, so a click and the Alt letter act alike.
// Whichever way it goes, the source ends as automatic.
void PaperPropPage::OnBothTrays() {
  PPSettingGroup& paper = m_pManager->Paper();
  CString title;
  if (paper.GetExtraPaperValue1() == 1) {
    CheckDlgButton(IDC_BOTH_TRAYS, BST_UNCHECKED);
    paper.SetExtraPaperValue1(0);
    m_pManager->CheckConflicts();
    title.LoadString(IDS_SIZES_PLAIN);
    SetDlgItemText(IDC_PAPER_LIST_TITLE, title);
    OnAutoSource();
    LeaveTray2Layout();
  } else {
    CheckDlgButton(IDC_BOTH_TRAYS, BST_CHECKED);
    paper.SetExtraPaperValue1(1);
    m_pManager->CheckConflicts();
    title.LoadString(IDS_SIZES_BOTH_TRAYS);
    SetDlgItemText(IDC_PAPER_LIST_TITLE, title);
    EnterTray2Layout();
  }
  if (paper.GetDefaultSource() == kTray2) {
    paper.SetDefaultSource(kAutoSource);
    RestoreCategorySize();
  }
  const LONG size = paper.GetPaperSize();
  // The short list is in force with both trays, so A5 (11) is replaced by the default plain size,
  // while 1 and 9 stay.
  if (size != 1 && size != 9) paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
  paper.SetDefaultSource(kAutoSource);
  m_pManager->CheckConflicts();
  // With the flag on, this copies tray 1's media type to tray 2. With it off and the source
  // automatic, it writes MediaType1 back to itself and leaves tray 2 alone.
  SetTrayMedia(paper.GetMediaType1());
  RefreshList();
  m_envelopeTopic = 10;
  ShowSources();
}

// The source radios and the both-trays box follow the settings.
void PaperPropPage::ShowSources() {
  // Runs on every background paint, so it touches controls only and never the settings.
  if (!m_bTwoTrays) return;
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG source = paper.GetDefaultSource();
  const UINT radio = source == kTray1 ? IDC_SOURCE_TRAY1 : source == kTray2 ? IDC_SOURCE_TRAY2 : IDC_SOURCE_AUTO;
  for (UINT id : {IDC_SOURCE_TRAY1, IDC_SOURCE_TRAY2, IDC_SOURCE_AUTO})
    CheckDlgButton(id, id == radio ? BST_CHECKED : BST_UNCHECKED);
  CWnd* box = GetDlgItem(IDC_BOTH_TRAYS);
  if (!box) return;
  if (radio == IDC_SOURCE_AUTO) {
    // Both trays can be joined only for plain paper, hence the test for category 0.
    box->EnableWindow(paper.GetPaperCategory() == 0);
    CheckDlgButton(IDC_BOTH_TRAYS, paper.GetExtraPaperValue1() == 1 ? BST_CHECKED : BST_UNCHECKED);
  } else {
    CheckDlgButton(IDC_BOTH_TRAYS, BST_UNCHECKED);
    box->EnableWindow(FALSE);
  }
}

// Refuses in tray 2, with both trays and when an envelope is already chosen, which also covers the
// Alt letter and the arrow keys.
void PaperPropPage::OnEnvelope() {
  PPSettingGroup& paper = m_pManager->Paper();
  if (paper.GetDefaultSource() == 2 || paper.GetExtraPaperValue1() == 1 ||
      (paper.GetPaperCategory() & kEnvelopeCategory))
    return;
  if (m_pManager->Layout().GetJFOption() == 2) GetDlgItem(IDC_PORTRAIT)->EnableWindow(TRUE);
  // Saved before source 1 is written, so that OnPlain can return to it.
  paper.SetMirror(paper.GetDefaultSource());
  paper.SetDefaultSource(1);
  m_pManager->CheckConflicts();
  m_controller.ToEnvelope();
  ShowList(kEnvelopeList);
  m_controller.SizeList().SelectCurrent();
  if (CWnd* both = GetDlgItem(IDC_BOTH_TRAYS)) both->EnableWindow(FALSE);
  Invalidate();
}

void PaperPropPage::OnBanner() {
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG category = paper.GetPaperCategory();
  if (category & kBannerCategory) return;
  if (m_pManager->Layout().GetJFOption() == 2) GetDlgItem(IDC_PORTRAIT)->EnableWindow(TRUE);
  // Coming from an envelope, the source is already the 1 that OnEnvelope set. Saving it would lose
  // the earlier one: with 7 stored, the 7 must survive until OnPlain reads it.
  if (!(category & kEnvelopeCategory)) paper.SetMirror(paper.GetDefaultSource());
  const LONG media = paper.GetMediaType();
  // These types are exchanged for plain (1) before the switch. The range includes both ends: 265
  // and 268 are replaced, 264 and 269 are kept.
  if (media == 2 || media == 3 || media == 258 || (media >= 265 && media <= 268)) {
    paper.SetMediaType(1);
    m_pManager->CheckConflicts();
  }
  if (option("IDO_DUALPAPERTRAY", 1)) {
    paper.SetDefaultSource(1);
    m_pManager->CheckConflicts();
    if (CWnd* both = GetDlgItem(IDC_BOTH_TRAYS)) both->EnableWindow(FALSE);
  }
  m_controller.ToBanner();
  // Recorded by hand, as no ShowList call follows ToBanner. OnSetActive clears it, so the list is
  // filled anew at the next activation.
  m_shown = kBannerList;
  m_controller.SizeList().SelectCurrent();
  Invalidate();
}

void PaperPropPage::OnBorderless() {
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG category = paper.GetPaperCategory();
  // Only the switch is skipped when the page is already borderless; the notice below is still
  // considered, so another click can show it again.
  if (!(category & kBorderlessCategory)) {
    if (m_pManager->Layout().GetJFOption() == 2) GetDlgItem(IDC_PORTRAIT)->EnableWindow(TRUE);
    if (!(category & kEnvelopeCategory)) paper.SetMirror(paper.GetDefaultSource());
    if (option("IDO_DUALPAPERTRAY", 1)) {
      paper.SetDefaultSource(1);
      m_pManager->CheckConflicts();
      if (CWnd* both = GetDlgItem(IDC_BOTH_TRAYS)) both->EnableWindow(FALSE);
    }
    m_controller.ToBorderless();
    // The conflict rules may have refused the category.
    if (!(paper.GetPaperCategory() & kBorderlessCategory)) return;
    m_shown = kBorderlessList;
    m_controller.SizeList().SelectCurrent();
    Invalidate();
  }
  if (CBorderlessNoticeDlg::NoticeWanted(*m_pManager)) {
    CBorderlessNoticeDlg notice;
    notice.SetManager(m_pManager);
    notice.DoModal();
    // The modal notice takes the focus, so it is handed back to the choice that opened it.
    if (CWnd* radio = GetDlgItem(IDC_PAPER_BORDERLESS)) radio->SetFocus();
  }
}

// An envelope's orientation follows its kind: Japanese envelopes portrait,
// the others landscape.
void PaperPropPage::AfterListChoice() {
  if (!(m_pManager->Paper().GetPaperCategory() & kEnvelopeCategory)) return;
  // Read from the settings, so the chosen size has to be stored before this runs. Size 290 gives
  // portrait (1), sizes 20 and 27 landscape (2).
  const LONG size = m_pManager->Paper().GetPaperSize();
  m_pManager->Quality().SetSlot(kOrientation, EnvelopeOrientation(size));
  m_pManager->CheckConflicts();
  ShowOrientation();
  InvalidateSummary(kR8);
  Invalidate();
}

void PaperPropPage::ShowCategoryPictures() {
  const Pictures pictures = picturesOf(m_pManager->Paper().GetPaperCategory(), m_pManager->Paper().GetPaperSize());
  ShowPictures(pictures.landscape, pictures.portrait);
}

// Paints the background and also brings the controls in line with the settings, which is why an
// Invalidate is enough after a change. TRUE tells Windows that the background is done.
BOOL PaperPropPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  if (!m_pManager) return TRUE;
  PPSettingGroup& paper = m_pManager->Paper();
  // A category word without any known flag is plain paper.
  LONG category = paper.GetPaperCategory();
  if (category != 0 && !(category & kSpecialCategories)) {
    paper.SetPaperCategory(0);
    m_pManager->CheckConflicts();
    category = 0;
  }
  const UINT radio = category & kEnvelopeCategory     ? IDC_PAPER_ENVELOPE
                     : category & kBannerCategory     ? IDC_PAPER_BANNER
                     : category & kBorderlessCategory ? IDC_PAPER_BORDERLESS
                                                      : IDC_PAPER_PLAIN;
  {
    // The inner block ends the life of the pens and the memory DC before the controls are updated.
    CMemDC dc(target, client);
    m_palette.Use(&dc);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect title;
    GetDlgItem(IDC_ORIENTATION_TITLE)->GetWindowRect(&title);
    ScreenToClient(&title);
    CString text;
    GetDlgItemText(IDC_ORIENTATION_TITLE, text);
    CFont* old = dc.SelectObject(m_font.GetFont());
    const int textWidth = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    DWORD minimum = 0;
    PrefsLibrary::Instance().Product().GetSetting("IDO_MIN_SEPARATORLINELENGTH", minimum);
    const int y = title.top + title.Height() / 2;
    // The 10 is room for a gap beside the text. Example: a title 200 wide with 80 of text leaves
    // 110, enough for a minimum of 100 but not for 120, and then no line is drawn.
    if (title.Width() - textWidth - 10 >= static_cast<int>(minimum)) {
      CPen* previous = dc.SelectObject(&shadow);
      dc.MoveTo(title.left + textWidth + 5, y - 3);
      dc.LineTo(client.right - 10, y - 3);
      // A shadow line with a highlight line one pixel below gives the engraved look. The return
      // value is ignored because it is the shadow pen; the DC's original pen is already in
      // previous.
      dc.SelectObject(&light);
      dc.MoveTo(title.left + textWidth + 5, y - 2);
      dc.LineTo(client.right - 10, y - 2);
      // The pens are destroyed before the DC, and a GDI pen must not be deleted while it is
      // selected.
      dc.SelectObject(previous);
    }
    DrawBracket(&dc, radio);
  }
  ShowCategoryPictures();
  ShowSources();
  // Set one by one so that borderless is included and exactly one of the four ends up checked.
  for (UINT each : {IDC_PAPER_PLAIN, IDC_PAPER_ENVELOPE, IDC_PAPER_BANNER, IDC_PAPER_BORDERLESS})
    CheckDlgButton(each, each == radio ? BST_CHECKED : BST_UNCHECKED);
  ShowListTitle(IDC_PAPER_LIST_TITLE, ListTitle(category, paper.GetExtraPaperValue1()));
  if (category & kBannerCategory) ShowBannerPictures();
  ShowOrientation();
  return TRUE;
}

BOOL PaperPropPage::PreTranslateMessage(MSG* message) {
  if (HandleListKey(message)) return TRUE;
  if (m_pManager && message->message == WM_KEYDOWN) {
    const WPARAM key = message->wParam;
    CWnd* focus = CWnd::FromHandle(message->hwnd);
    const int id = focus ? focus->GetDlgCtrlID() : 0;
    // Arrow keys switch the category when they leave plain, banner or borderless. Up from plain
    // wraps round to borderless where the edition offers it. The key is not consumed here, so the
    // base class still gets it.
    if ((key == VK_DOWN && id == IDC_PAPER_PLAIN) || (key == VK_UP && id == IDC_PAPER_BANNER)) OnEnvelope();
    if (((key == VK_DOWN && id == IDC_PAPER_BANNER) || (key == VK_UP && id == IDC_PAPER_PLAIN)) &&
        option("IDO_SUPPORT_E2E", 1))
      OnBorderless();
    if (key == VK_UP && id == IDC_PAPER_BORDERLESS) OnBanner();
  }
  // Keys held with Alt arrive as WM_SYSKEYDOWN. The bound leaves out the space bar (0x20), which
  // opens the system menu, and lower codes such as Tab and Alt itself.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 0x20 && HandleKey(static_cast<UINT>(message->wParam)))
    return TRUE;
  return PrefsPropPage::PreTranslateMessage(message);
}

// FALSE hands the key on to the base class; TRUE means it was used, even if the handler found
// nothing to change.
BOOL PaperPropPage::HandleKey(UINT key) {
  const UINT control = m_pManager ? ControlOfLetter(key) : 0;
  if (!control) return FALSE;
  const bool tray2 = m_pManager->Paper().GetDefaultSource() == 2;
  switch (control) {
    case IDC_PAPER_PLAIN:
      OnPlain();
      break;
    case IDC_PAPER_ENVELOPE:
      OnEnvelope();
      break;
    case IDC_PAPER_BANNER:
      // The letter stays registered while the radio is hidden, and OnBanner does not test the
      // source itself, so tray 2 is refused here. Borderless is handled the same way.
      if (tray2) return FALSE;
      OnBanner();
      break;
    case IDC_PAPER_BORDERLESS:
      if (tray2) return FALSE;
      OnBorderless();
      break;
    case IDC_LANDSCAPE:
      OnLandscape();
      break;
    case IDC_PORTRAIT:
      OnPortrait();
      break;
    case IDC_SOURCE_TRAY1:
      OnTray1();
      break;
    case IDC_SOURCE_TRAY2:
      OnTray2();
      break;
    case IDC_SOURCE_AUTO:
      OnAutoSource();
      break;
    case IDC_BOTH_TRAYS:
      OnBothTrays();
      break;
    // A listed control without a case of its own still gets the focus, and the key counts as used.
    default:
      break;
  }
  if (CWnd* window = GetDlgItem(control)) window->SetFocus();
  return TRUE;
}

BOOL PaperPropPage::OnHelpInfo(HELPINFO* info) {
  // Copied because the shared table is constant and the envelope topic varies with
  // m_envelopeTopic.
  std::vector<HelpTopic> topics = kTopics;
  topics.push_back({IDC_PAPER_ENVELOPE, m_envelopeTopic});
  if (m_pManager && info) PopupHelp(static_cast<HWND>(info->hItemHandle), *m_pManager, topics, info->iCtrlId);
  return TRUE;
}

void PaperPropPage::OnContextMenu(CWnd* window, CPoint /*point*/) {
  std::vector<HelpTopic> topics = kTopics;
  topics.push_back({IDC_PAPER_ENVELOPE, m_envelopeTopic});
  // Without a window under the pointer, the page itself is used.
  if (m_pManager) ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, topics, kNoTopic);
}
