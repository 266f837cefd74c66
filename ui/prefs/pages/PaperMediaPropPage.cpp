/*
 * Runs a property page on which the media type read from the manager decides the size list, its
 * title, the pictures and the checked radio. Clicks, arrows and letters end in one of three
 * handlers, which change the paper, layout and quality groups, run the conflict check and
 * invalidate the page. The erase handler then reads the settings back into the controls, so the
 * handlers don't set radios or titles themselves. Leaving a type must come before the new type is
 * written, because the undo step reads the type still in force.
 */
#include "ui/prefs/pages/PaperMediaPropPage.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/MediaTypes.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/util/CMemDC.h"

using namespace prefs;

namespace {

constexpr WORD kPaperPageShownEvent = 24722;
// These follow the Windows paper numbers: 1 is DMPAPER_LETTER and 9 is DMPAPER_A4. LeaveMedia lets
// only these two stand while the booklet layout is on.
constexpr LONG kLetter = 1;
constexpr LONG kA4 = 9;
// A value of GetJFOption. Refresh gives it the short list, while iron-on and photo cards both end
// it.
constexpr LONG kBooklet = 2;

// The summary areas this page repaints, in the order the container gives them.
enum MediaArea : std::size_t { kMediaR6 = 0, kMediaR3 = 1, kMediaR7 = 2, kMediaR8 = 3 };

// One row ties a radio to its media type and its label. The table drives the labels, the check
// marks, the bracket and the letter keys, but not clicks: a new type also needs an entry in the
// message map.
struct MediaChoice {
  UINT control;
  LONG media;
  UINT text;
};
// In the order of their letters.
constexpr MediaChoice kMediaChoices[] = {
    {IDC_MEDIA_PAGE_PLAIN, prefs::kPlainMedia, IDS_MEDIA_PAGE_PLAIN},
    {IDC_PAPER_ENVELOPE, prefs::kEnvelopeMedia, IDS_PAPER_ENVELOPE},
    {IDC_PAPER_BANNER, prefs::kBannerMedia, IDS_PAPER_BANNER},
    {IDC_MEDIA_PAGE_GLOSSY, prefs::kGlossyMedia, IDS_MEDIA_PAGE_GLOSSY},
    {IDC_MEDIA_PAGE_COATED, prefs::kCoatedMedia, IDS_MEDIA_PAGE_COATED},
    {IDC_MEDIA_PAGE_TRANSPARENCY, prefs::kTransparencyMedia, IDS_MEDIA_PAGE_TRANSPARENCY},
    {IDC_MEDIA_PAGE_IRON_ON, prefs::kIronOnMedia, IDS_MEDIA_PAGE_IRON_ON},
    {IDC_MEDIA_PAGE_CARD_STOCK, prefs::kCardStockMedia, IDS_MEDIA_PAGE_CARD_STOCK},
    {IDC_MEDIA_PAGE_PHOTO_CARDS, prefs::kPhotoCardsMedia, IDS_MEDIA_PAGE_PHOTO_CARDS},
};

// The radio of a media type; none for a type the page does not offer.
UINT radioOf(LONG media) {
  // A linear search by media type. For an unlisted type the result is 0, which matches no row, so
  // the loops that compare against it clear every media radio.
  for (const MediaChoice& each : kMediaChoices)
    if (each.media == media) return each.control;
  return 0;
}

// Pairs of control and help topic for F1. The orientation pictures share the topics of their
// radios, 13 and 14.
const std::vector<HelpTopic> kPopupTopics = {{IDC_MEDIA_PAGE_PLAIN, 9},
                                             {IDC_PAPER_SIZES, 15},
                                             {IDC_PAPER_ENVELOPE, 10},
                                             {IDC_PAPER_BANNER, 11},
                                             {5036, 12},
                                             {5107, 12},
                                             {IDC_PORTRAIT, 13},
                                             {IDC_PORTRAIT_PICTURE, 13},
                                             {IDC_LANDSCAPE, 14},
                                             {IDC_LANDSCAPE_PICTURE, 14},
                                             {IDC_MEDIA_PAGE_GLOSSY, 105},
                                             {IDC_MEDIA_PAGE_COATED, 104},
                                             {IDC_MEDIA_PAGE_CARD_STOCK, 108},
                                             {IDC_MEDIA_PAGE_IRON_ON, 107},
                                             {IDC_MEDIA_PAGE_TRANSPARENCY, 106}};
// The same topic numbers for the context menu. The orientation pictures are left out here and
// stand in kNoTopic instead.
const std::vector<HelpTopic> kMenuTopics = {{IDC_MEDIA_PAGE_PLAIN, 9},
                                            {IDC_PAPER_SIZES, 15},
                                            {IDC_PAPER_ENVELOPE, 10},
                                            {IDC_PAPER_BANNER, 11},
                                            {5036, 12},
                                            {5107, 12},
                                            {IDC_PORTRAIT, 13},
                                            {IDC_LANDSCAPE, 14},
                                            {IDC_MEDIA_PAGE_GLOSSY, 105},
                                            {IDC_MEDIA_PAGE_COATED, 104},
                                            {IDC_MEDIA_PAGE_CARD_STOCK, 108},
                                            {IDC_MEDIA_PAGE_IRON_ON, 107},
                                            {IDC_MEDIA_PAGE_TRANSPARENCY, 106},
                                            {IDC_MEDIA_PAGE_PHOTO_CARDS, 111}};
const std::vector<UINT> kNoTopic = {IDC_MEDIA_PAGE_TITLE, IDC_PAPER_STATIC, IDC_ORIENTATION_TITLE, IDC_PORTRAIT_PICTURE,
                                    IDC_LANDSCAPE_PICTURE};

}  // namespace

// A media radio: the command carries its media type to the handler of its
// kind.
#define ON_MEDIA_COMMAND(id, handler, media)                                                 \
  {WM_COMMAND, static_cast<UINT>(BN_CLICKED),  static_cast<UINT>(id), static_cast<UINT>(id), \
   nullptr,    AFX_THUNK(self->handler(media))},
#define ON_MEDIA_CHOICE(id, media) ON_MEDIA_COMMAND(id, OnPlainMedia, media)

// Commands without an entry here, such as the orientation radios and the clicks in the size list,
// go on to the map of PaperListPage. Photo cards have a handler without an argument, so the plain
// BN_CLICKED macro serves them.
BEGIN_MESSAGE_MAP(PaperMediaPropPage, PaperListPage)
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_PLAIN, prefs::kPlainMedia)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_GLOSSY, prefs::kGlossyMedia)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_COATED, prefs::kCoatedMedia)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_TRANSPARENCY, prefs::kTransparencyMedia)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_CARD_STOCK, prefs::kCardStockMedia)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_IRON_ON, prefs::kIronOnMedia)
ON_BN_CLICKED(IDC_MEDIA_PAGE_PHOTO_CARDS, OnPhotoCards)
ON_MEDIA_COMMAND(IDC_PAPER_ENVELOPE, OnWideMedia, prefs::kEnvelopeMedia)
ON_MEDIA_COMMAND(IDC_PAPER_BANNER, OnWideMedia, prefs::kBannerMedia)
END_MESSAGE_MAP()

PaperMediaPropPage::PaperMediaPropPage() : PaperListPage(IDD_PAGE_MEDIA_PAPER) {}

// Plain, envelope and banner have titles of their own; every other type, glossy or photo cards for
// example, shares the last one.
UINT PaperMediaPropPage::ListTitle(LONG mediaType) {
  if (mediaType == prefs::kPlainMedia) return IDS_SIZES_PLAIN;
  if (mediaType == prefs::kEnvelopeMedia) return IDS_SIZES_ENVELOPE;
  if (mediaType == prefs::kBannerMedia) return IDS_SIZES_BANNER;
  return IDS_SIZES_MEDIA;
}

// Uses the manager without testing it, so callers must have done that. The handlers call it after
// each group of changes rather than once at the end.
void PaperMediaPropPage::Check() { m_pManager->CheckConflicts(); }

BOOL PaperMediaPropPage::OnInitDialog() {
  PrefsPropPage::OnInitDialog();
  if (!m_pManager) return TRUE;
  // Must come before any ShowList or SelectCurrent, since it binds the list and equips the
  // controller that both work with.
  AttachController();

  m_boldFont.SetBold(TRUE);
  const LONG media = m_pManager->Paper().GetMediaType();
  SetLabel(IDC_MEDIA_PAGE_TITLE, IDS_MEDIA_PAGE_TITLE, m_boldFont.GetFont(), false);
  SetLabel(IDC_ORIENTATION_TITLE, IDS_ORIENTATION, m_boldFont.GetFont(), false);
  SetLabel(IDC_PAPER_STATIC, ListTitle(media), m_boldFont.GetFont(), false);
  // Emptied before the labels are set, so that a dialog window created a second time does not
  // start with the letters of the first.
  m_mnemonics.clear();
  for (const MediaChoice& each : kMediaChoices) SetLabel(each.control, each.text, m_font.GetFont(), true);
  SetLabel(IDC_LANDSCAPE, IDS_LANDSCAPE, m_font.GetFont(), true);
  SetLabel(IDC_PORTRAIT, IDS_PORTRAIT, m_font.GetFont(), true);

  ShowMediaPictures();

  const UINT chosen = radioOf(media);
  for (const MediaChoice& each : kMediaChoices) CheckDlgButton(each.control, each.control == chosen ? BST_CHECKED : 0);
  if (media == prefs::kBannerMedia) ShowList(kBannerList);
  else if (media == prefs::kEnvelopeMedia) ShowList(kEnvelopeList);
  else ShowList(m_pManager->Layout().GetJFOption() == kBooklet ? kShortList : kPlainList);
  // Comes after the list is chosen, because the selection needs the entries to be there.
  m_controller.SizeList().SelectCurrent();
  return TRUE;
}

// Other pages can change the settings while this one is hidden, so the list is chosen again at
// each activation. Returning TRUE accepts the activation.
BOOL PaperMediaPropPage::OnSetActive() {
  if (m_bLogActivation && m_pManager)
    PrefsLibrary::Instance().Tracker().WriteData(kPaperPageShownEvent, m_pManager->GetSerialNumber());
  // The banner and short lists are filled anew at activation.
  if (m_shown == kBannerList || m_shown == kShortList) m_shown = kNone;
  Refresh();
  return TRUE;
}

void PaperMediaPropPage::Refresh() {
  // A property page has no window until it is first shown, and a refresh before that has no
  // controls to work on.
  if (!m_pManager || !m_hWnd) return;
  const LONG media = m_pManager->Paper().GetMediaType();
  const LONG layout = m_pManager->Layout().GetJFOption();
  // The booklet is tested before the media type and so outranks it: layout 2 with banner media
  // still gets the short list.
  if (layout == kBooklet) {
    ShowList(kShortList);
  } else if (media == prefs::kBannerMedia) {
    ShowList(kBannerList);
  } else if (media == prefs::kEnvelopeMedia) {
    ShowList(kEnvelopeList);
  } else if (media == prefs::kPhotoCardsMedia) {
    ShowList(kNone);
  } else if (layout == 1 || layout == 4) {
    // With layout 1 or 4 the plain list loses its custom entry and is then marked as not shown.
    // Otherwise a later ShowList(kPlainList) would take the shortened list for the full one and
    // leave the entry out.
    ShowList(kPlainList);
    RemoveCustomEntry();
    m_shown = kNone;
  } else {
    // Forgetting the shown list forces a new fill, even when the plain list is already in the
    // control.
    m_shown = kNone;
    ShowList(kPlainList);
  }
  m_controller.SizeList().SelectCurrent();
}

// Call this with a tested manager and before SetMediaType. Leaving a banner with 3 saved copies,
// for example, puts copies back to 3, restores collation, orientation and page order, sets the
// default plain size and clears the category.
void PaperMediaPropPage::LeaveMedia() {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  const LONG media = paper.GetMediaType();
  const bool wide = media == prefs::kBannerMedia || media == prefs::kEnvelopeMedia;
  if (media == prefs::kBannerMedia) {
    quality.SetSlot(kCollate, quality.GetSlot(kSaveCollate));
    quality.SetSlot(kCopies, quality.GetSlot(kSaveCopies));
    Check();
  }
  // Envelopes and banners both replace the orientation, so both give the saved one back. The
  // picture buttons are repainted for it, if their windows exist.
  if (wide) {
    quality.SetSlot(kOrientation, quality.GetSlot(kSaveOrientation));
    Check();
    for (COwnButton& picture : m_pictures)
      if (picture.m_hWnd) picture.Invalidate();
  }
  // Choosing a type by hand ends automatic media, so both slots go to 0 whatever type is being
  // left.
  quality.SetSlot(kAutoMedia, 0);
  quality.SetSlot(kAutoMediaWork, 0);
  Check();
  if (media == prefs::kIronOnMedia) {
    m_pManager->Layout().SetMirror(0);
    Check();
  }
  if (media == prefs::kBannerMedia) {
    quality.SetSlot(kPageOrder, quality.GetSlot(kSavePageOrder));
    Check();
  }
  // An envelope or banner size means nothing to the other types, so the default plain size
  // replaces both the current and the saved size. Other types go back to the saved size: from
  // photo cards at 291 with 9 saved, the size becomes 9.
  if (wide) {
    paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
    paper.SetSavedPaperSize(m_pManager->GetDefaultPlainSize());
    // The envelope and banner sizes leave with their category.
    paper.SetPaperCategory(0);
  } else {
    paper.SetPaperSize(paper.GetSavedPaperSize());
  }
  Check();
  // Read after the restore and the check, since it is the restored size that must fit the booklet.
  // A saved 5 (Legal) would be replaced by the default plain size; 1 or 9 stays.
  const LONG size = paper.GetPaperSize();
  if (m_pManager->Layout().GetJFOption() == kBooklet && size != kLetter && size != kA4) {
    paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
    paper.SetSavedPaperSize(m_pManager->GetDefaultPlainSize());
    Check();
  }
  InvalidateSummary(kMediaR7);
  InvalidateSummary(kMediaR6);
  InvalidateSummary(kMediaR3);
  if (CWnd* frame = GetDlgItem(IDC_PAPER_PREVIEW)) frame->Invalidate();
}

// Iron-on transfers end a booklet and print mirrored.
void PaperMediaPropPage::OnPlainMedia(LONG media) {
  // Choosing the type already in force changes nothing. Without this, LeaveMedia would reset the
  // size and the automatic slots on a repeated click, or on a click notification that follows a
  // key.
  if (!m_pManager || m_pManager->Paper().GetMediaType() == media) return;
  PPSettingGroup& layout = m_pManager->Layout();
  // Done before LeaveMedia, which then finds no booklet and need not force the size to Letter or
  // A4. The duplex value depends on the old layout, so it is set before the layout is cleared.
  if (media == prefs::kIronOnMedia) {
    if (layout.GetJFOption() == kBooklet) layout.SetDuplex(1);
    layout.SetJFOption(0);
    Check();
  }
  LeaveMedia();
  m_pManager->Paper().SetMediaType(media);
  // Mirror is set after LeaveMedia, which clears it when iron-on is the type being left.
  if (media == prefs::kIronOnMedia) layout.SetMirror(1);
  Check();
  ShowList(kPlainList);
  m_controller.SizeList().SelectCurrent();
  Invalidate();
}

// Envelopes and banners switch the paper category through the controller.
void PaperMediaPropPage::OnWideMedia(LONG media) {
  // LeaveMedia is not called on this path; the controller makes the switch, also from envelope to
  // banner and back.
  if (!m_pManager || m_pManager->Paper().GetMediaType() == media) return;
  m_pManager->Quality().SetSlot(kAutoMedia, 0);
  m_pManager->Quality().SetSlot(kAutoMediaWork, 0);
  Check();
  if (media == prefs::kEnvelopeMedia) {
    m_controller.ToEnvelope();
  } else {
    // The controller fills the banner list.
    m_controller.ToBanner();
    // Records the list the controller filled, so that ShowList does not fill it a second time
    // before the next activation.
    m_shown = kBannerList;
  }
  m_pManager->Paper().SetMediaType(media);
  Check();
  if (media == prefs::kEnvelopeMedia) ShowList(kEnvelopeList);
  m_controller.SizeList().SelectCurrent();
  Invalidate();
}

// Photo cards take only their own sizes; the list keeps its entries.
void PaperMediaPropPage::OnPhotoCards() {
  if (!m_pManager || m_pManager->Paper().GetMediaType() == prefs::kPhotoCardsMedia) return;
  LeaveMedia();
  // The entries stay in the control but no longer count as a shown list, so the next plain choice
  // fills it anew.
  m_shown = kNone;
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG size = paper.GetPaperSize();
  // Sizes 291 to 293 are kept and anything else becomes 291: A4 (9) turns into 291, while 292
  // stays. The saved size is not written here, so LeaveMedia can return to it.
  if (size < 291 || size > 293) paper.SetPaperSize(291);
  PPSettingGroup& layout = m_pManager->Layout();
  if (layout.GetJFOption() == kBooklet) {
    layout.SetJFOption(0);
    layout.SetDuplex(1);
  }
  paper.SetMediaType(prefs::kPhotoCardsMedia);
  Check();
  Invalidate();
}

// An envelope's orientation follows its kind: Japanese envelopes portrait,
// the others landscape.
void PaperMediaPropPage::AfterListChoice() {
  // Only envelopes tie the orientation to the size; for the other types the user's orientation
  // stands.
  if (m_pManager->Paper().GetMediaType() != prefs::kEnvelopeMedia) return;
  m_pManager->Quality().SetSlot(kOrientation, EnvelopeOrientation(m_pManager->Paper().GetPaperSize()));
  Check();
  ShowOrientation();
  InvalidateSummary(kMediaR8);
  Invalidate();
}

// Only the portrait picture of an envelope depends on the size, 5365 for a Japanese one and 5330
// otherwise. It runs at every erase, which is cheap because ShowPictures loads bitmaps only on a
// change.
void PaperMediaPropPage::ShowMediaPictures() {
  const LONG media = m_pManager->Paper().GetMediaType();
  UINT landscape = 5326;
  UINT portrait = 5331;
  if (media == prefs::kBannerMedia) {
    landscape = 5328;
    portrait = 5329;
  } else if (media == prefs::kEnvelopeMedia) {
    landscape = 5327;
    portrait = IsJapaneseEnvelope(m_pManager->Paper().GetPaperSize()) ? 5365 : 5330;
  }
  ShowPictures(landscape, portrait);
}

// Every paint also brings the controls in line with the settings.
BOOL PaperMediaPropPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  if (!m_pManager) return TRUE;
  const LONG media = m_pManager->Paper().GetMediaType();
  const UINT radio = radioOf(media);
  {
    // The inner block ends the life of the buffered context before the child controls are updated
    // below.
    CMemDC dc(target, client);
    m_palette.Use(&dc);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    DrawBracket(&dc, radio);
  }
  ShowMediaPictures();
  for (const MediaChoice& each : kMediaChoices) CheckDlgButton(each.control, each.control == radio ? BST_CHECKED : 0);
  ShowListTitle(IDC_PAPER_STATIC, ListTitle(media));
  if (media == prefs::kBannerMedia) ShowBannerPictures();
  ShowOrientation();
  return TRUE;
}

BOOL PaperMediaPropPage::PreTranslateMessage(MSG* message) {
  if (HandleListKey(message)) return TRUE;
  // An arrow sets the type here, and the message still goes on to the base class for the usual
  // dialog navigation. Down from plain and up from banner, for example, both choose envelopes.
  if (m_pManager && message->message == WM_KEYDOWN) {
    const WPARAM key = message->wParam;
    CWnd* focus = CWnd::FromHandle(message->hwnd);
    const int id = focus ? focus->GetDlgCtrlID() : 0;
    // The arrows step between the radios as the media choices lie.
    if ((key == VK_DOWN && id == IDC_MEDIA_PAGE_PLAIN) || (key == VK_UP && id == IDC_PAPER_BANNER))
      OnWideMedia(prefs::kEnvelopeMedia);
    if ((key == VK_DOWN && id == IDC_MEDIA_PAGE_GLOSSY) || (key == VK_UP && id == IDC_MEDIA_PAGE_IRON_ON))
      OnPlainMedia(prefs::kTransparencyMedia);
    if ((key == VK_DOWN && id == IDC_MEDIA_PAGE_TRANSPARENCY) || (key == VK_UP && id == IDC_MEDIA_PAGE_CARD_STOCK))
      OnPlainMedia(prefs::kIronOnMedia);
  }
  // The limit leaves out Alt itself (0x12) and Alt+Space (0x20), which opens the system menu. A
  // key this page does not claim is offered to the parent.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 0x20) {
    if (HandleKey(static_cast<UINT>(message->wParam))) return TRUE;
    if (CWnd* parent = GetParent()) return parent->PreTranslateMessage(message);
  }
  return PrefsPropPage::PreTranslateMessage(message);
}

// Returns FALSE without a manager or for a letter with no control, which lets the caller pass the
// key on. After an action the focus moves to the control, as a click would do.
BOOL PaperMediaPropPage::HandleKey(UINT key) {
  const UINT control = m_pManager ? ControlOfLetter(key) : 0;
  if (!control) return FALSE;
  switch (control) {
    case IDC_MEDIA_PAGE_PHOTO_CARDS:
      // Its letter is taken without an action.
      return TRUE;
    case IDC_PAPER_ENVELOPE:
    case IDC_PAPER_BANNER:
      OnWideMedia(control == IDC_PAPER_ENVELOPE ? prefs::kEnvelopeMedia : prefs::kBannerMedia);
      break;
    case IDC_LANDSCAPE:
      OnLandscape();
      break;
    case IDC_PORTRAIT:
      OnPortrait();
      break;
    default:
      // A control outside the table matches no row, so its letter only moves the focus.
      for (const MediaChoice& each : kMediaChoices)
        if (each.control == control) OnPlainMedia(each.media);
      break;
  }
  if (CWnd* window = GetDlgItem(control)) window->SetFocus();
  return TRUE;
}

BOOL PaperMediaPropPage::OnHelpInfo(HELPINFO* info) {
  if (m_pManager && info) PopupHelp(static_cast<HWND>(info->hItemHandle), *m_pManager, kPopupTopics, info->iCtrlId);
  return TRUE;
}

// Falls back to the page's own window when the message names none.
void PaperMediaPropPage::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (m_pManager) ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, kMenuTopics, kNoTopic);
}
