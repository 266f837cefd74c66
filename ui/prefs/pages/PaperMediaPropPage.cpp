#include "ui/prefs/pages/PaperMediaPropPage.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/util/CMemDC.h"

using namespace prefs;

namespace {

constexpr WORD kPaperPageShownEvent = 24722;
constexpr LONG kPlain = 1;
constexpr LONG kTransparency = 2;
constexpr LONG kGlossy = 3;
constexpr LONG kIronOn = 258;
constexpr LONG kEnvelope = 259;
constexpr LONG kBanner = 260;
constexpr LONG kCoated = 261;
constexpr LONG kCardStock = 262;
constexpr LONG kPhotoCards = 263;
constexpr LONG kLetter = 1;
constexpr LONG kA4 = 9;
constexpr LONG kBooklet = 2;

// The summary areas this page repaints, in the order the container gives them.
enum Summary : std::size_t { kR6 = 0, kR3 = 1, kR7 = 2, kR8 = 3 };

struct MediaChoice {
  UINT control;
  LONG media;
  UINT text;
};
// In the order of their letters.
constexpr MediaChoice kChoices[] = {
    {IDC_MEDIA_PAGE_PLAIN, kPlain, IDS_MEDIA_PAGE_PLAIN},
    {IDC_PAPER_ENVELOPE, kEnvelope, IDS_PAPER_ENVELOPE},
    {IDC_PAPER_BANNER, kBanner, IDS_PAPER_BANNER},
    {IDC_MEDIA_PAGE_GLOSSY, kGlossy, IDS_MEDIA_PAGE_GLOSSY},
    {IDC_MEDIA_PAGE_COATED, kCoated, IDS_MEDIA_PAGE_COATED},
    {IDC_MEDIA_PAGE_TRANSPARENCY, kTransparency, IDS_MEDIA_PAGE_TRANSPARENCY},
    {IDC_MEDIA_PAGE_IRON_ON, kIronOn, IDS_MEDIA_PAGE_IRON_ON},
    {IDC_MEDIA_PAGE_CARD_STOCK, kCardStock, IDS_MEDIA_PAGE_CARD_STOCK},
    {IDC_MEDIA_PAGE_PHOTO_CARDS, kPhotoCards, IDS_MEDIA_PAGE_PHOTO_CARDS},
};

// The radio of a media type; none for a type the page does not offer.
UINT radioOf(LONG media) {
  for (const MediaChoice& each : kChoices)
    if (each.media == media) return each.control;
  return 0;
}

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

// A media radio: the command carries its media type.
#define ON_MEDIA_CHOICE(id, media)                                                                \
  {WM_COMMAND, static_cast<UINT>(BN_CLICKED),       static_cast<UINT>(id), static_cast<UINT>(id), \
   nullptr,    AFX_THUNK(self->OnPlainMedia(media))},

BEGIN_MESSAGE_MAP(PaperMediaPropPage, PrefsPropPage)
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_PLAIN, kPlain)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_GLOSSY, kGlossy)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_COATED, kCoated)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_TRANSPARENCY, kTransparency)
ON_MEDIA_CHOICE(IDC_MEDIA_PAGE_CARD_STOCK, kCardStock)
ON_BN_CLICKED(IDC_MEDIA_PAGE_IRON_ON, OnIronOn)
ON_BN_CLICKED(IDC_MEDIA_PAGE_PHOTO_CARDS, OnPhotoCards)
ON_BN_CLICKED(IDC_PAPER_ENVELOPE, OnEnvelope)
ON_BN_CLICKED(IDC_PAPER_BANNER, OnBanner)
ON_BN_CLICKED(IDC_LANDSCAPE, OnLandscape)
ON_BN_CLICKED(IDC_LANDSCAPE_PICTURE, OnLandscape)
ON_BN_CLICKED(IDC_PORTRAIT, OnPortrait)
ON_BN_CLICKED(IDC_PORTRAIT_PICTURE, OnPortrait)
ON_NOTIFY(NM_CLICK, IDC_PAPER_SIZES, OnListClick)
ON_NOTIFY(NM_RCLICK, IDC_PAPER_SIZES, OnListClick)
END_MESSAGE_MAP()

PaperMediaPropPage::PaperMediaPropPage() : PrefsPropPage(IDD_PAGE_MEDIA_PAPER) {}

UINT PaperMediaPropPage::ListTitle(LONG mediaType) {
  if (mediaType == kPlain) return IDS_SIZES_PLAIN;
  if (mediaType == kEnvelope) return IDS_SIZES_ENVELOPE;
  if (mediaType == kBanner) return IDS_SIZES_BANNER;
  return IDS_SIZES_MEDIA;
}

void PaperMediaPropPage::Check() { m_pManager->CheckConflicts(); }

BOOL PaperMediaPropPage::OnInitDialog() {
  PrefsPropPage::OnInitDialog();
  if (!m_pManager) return TRUE;
  m_list.SubclassDlgItem(IDC_PAPER_SIZES, this);
  const CPaperController::ImageLists images{
      &m_images[kPlainLandscape],      &m_images[kPlainPortrait],   &m_images[kEnvelopes],
      &m_images[kBannerPortrait],      &m_images[kBannerLandscape], &m_images[kBorderlessPortrait],
      &m_images[kBorderlessLandscape], &m_images[kShortPortrait],   &m_images[kShortLandscape]};
  CWnd* container = GetParent();
  m_controller.Attach(m_pManager, images, &m_list, container ? container->GetParent() : nullptr, this);
  auto placeOf = [this](UINT id) {
    CRect rect;
    if (CWnd* control = GetDlgItem(id)) {
      control->GetWindowRect(&rect);
      ScreenToClient(&rect);
    }
    return rect;
  };
  const CRect none;
  m_controller.SetRects({m_rects.size() > kR6 ? m_rects[kR6] : none, m_rects.size() > kR3 ? m_rects[kR3] : none,
                         m_rects.size() > kR7 ? m_rects[kR7] : none, placeOf(IDC_LANDSCAPE_PICTURE),
                         placeOf(IDC_PORTRAIT_PICTURE), placeOf(IDC_PAPER_PREVIEW), placeOf(IDC_PAPER_SIZES)});

  m_boldFont.SetBold(TRUE);
  const LONG media = m_pManager->Paper().GetMediaType();
  SetLabel(IDC_MEDIA_PAGE_TITLE, IDS_MEDIA_PAGE_TITLE, m_boldFont.GetFont(), false);
  SetLabel(IDC_ORIENTATION_TITLE, IDS_ORIENTATION, m_boldFont.GetFont(), false);
  SetLabel(IDC_PAPER_STATIC, ListTitle(media), m_boldFont.GetFont(), false);
  m_mnemonics.clear();
  for (const MediaChoice& each : kChoices) SetLabel(each.control, each.text, m_font.GetFont(), true);
  SetLabel(IDC_LANDSCAPE, IDS_LANDSCAPE, m_font.GetFont(), true);
  SetLabel(IDC_PORTRAIT, IDS_PORTRAIT, m_font.GetFont(), true);

  const HINSTANCE resources = AfxGetResourceHandle();
  if (HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  m_pictures[0].SubclassDlgItem(IDC_LANDSCAPE_PICTURE, this);
  m_pictures[1].SubclassDlgItem(IDC_PORTRAIT_PICTURE, this);
  AfxSetResourceHandle(resources);
  ShowPictures();

  const UINT chosen = radioOf(media);
  for (const MediaChoice& each : kChoices) CheckDlgButton(each.control, each.control == chosen ? BST_CHECKED : 0);
  if (media == kBanner) ShowList(kBannerList);
  else if (media == kEnvelope) ShowList(kEnvelopeList);
  else ShowList(m_pManager->Layout().GetJFOption() == kBooklet ? kShortList : kPlainList);
  m_controller.SizeList().SelectCurrent();
  return TRUE;
}

BOOL PaperMediaPropPage::OnSetActive() {
  if (m_bLogActivation && m_pManager)
    PrefsLibrary::Instance().Tracker().WriteData(kPaperPageShownEvent, m_pManager->GetSerialNumber());
  // The banner and short lists are filled anew at activation.
  if (m_shown == kBannerList || m_shown == kShortList) m_shown = kNone;
  Refresh();
  return TRUE;
}

void PaperMediaPropPage::Refresh() {
  if (!m_pManager || !m_hWnd) return;
  const LONG media = m_pManager->Paper().GetMediaType();
  const LONG layout = m_pManager->Layout().GetJFOption();
  if (layout == kBooklet) {
    ShowList(kShortList);
  } else if (media == kBanner) {
    ShowList(kBannerList);
  } else if (media == kEnvelope) {
    ShowList(kEnvelopeList);
  } else if (media == kPhotoCards) {
    ShowList(kNone);
  } else if (layout == 1 || layout == 4) {
    ShowList(kPlainList);
    // These layouts cannot print a custom size: its entry goes, and only
    // it, wherever it stands.
    for (int item = m_list.GetItemCount() - 1; item >= 0; --item)
      if (static_cast<LONG>(m_list.GetItemData(item)) == CPaperSizeList::kCustomSize) m_list.DeleteItem(item);
    m_shown = kNone;
  } else {
    m_shown = kNone;
    ShowList(kPlainList);
  }
  m_controller.SizeList().SelectCurrent();
}

void PaperMediaPropPage::ShowList(ListShown list) {
  CPaperSizeList& sizes = m_controller.SizeList();
  // A list already shown is not filled again; envelopes always are.
  if (list == m_shown && list != kEnvelopeList && list != kNone) return;
  switch (list) {
    case kPlainList:
      sizes.FillPaperSizes(&m_images[kPlainLandscape], &m_images[kPlainPortrait]);
      break;
    case kBannerList:
      sizes.FillBannerSizes(&m_images[kBannerLandscape], &m_images[kBannerPortrait]);
      break;
    case kShortList:
      sizes.FillShortList(&m_images[kShortLandscape], &m_images[kShortPortrait]);
      break;
    case kEnvelopeList:
      sizes.FillEnvelopes(&m_images[kEnvelopes]);
      break;
    case kNone:
      m_list.DeleteAllItems();
      break;
  }
  m_shown = list;
}

void PaperMediaPropPage::LeaveMedia() {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  const LONG media = paper.GetMediaType();
  const bool wide = media == kBanner || media == kEnvelope;
  if (media == kBanner) {
    quality.SetSlot(kCollate, quality.GetSlot(kSaveCollate));
    quality.SetSlot(kCopies, quality.GetSlot(kSaveCopies));
    Check();
  }
  if (wide) {
    quality.SetSlot(kOrientation, quality.GetSlot(kSaveOrientation));
    Check();
    for (COwnButton& picture : m_pictures)
      if (picture.m_hWnd) picture.Invalidate();
  }
  quality.SetSlot(kAutoMedia, 0);
  quality.SetSlot(kAutoMediaWork, 0);
  Check();
  if (media == kIronOn) {
    m_pManager->Layout().SetMirror(0);
    Check();
  }
  if (media == kBanner) {
    quality.SetSlot(kPageOrder, quality.GetSlot(kSavePageOrder));
    Check();
  }
  if (wide) {
    paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
    paper.SetSavedPaperSize(m_pManager->GetDefaultPlainSize());
    // The envelope and banner sizes leave with their category.
    paper.SetPaperCategory(0);
  } else {
    paper.SetPaperSize(paper.GetSavedPaperSize());
  }
  Check();
  const LONG size = paper.GetPaperSize();
  if (m_pManager->Layout().GetJFOption() == kBooklet && size != kLetter && size != kA4) {
    paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
    paper.SetSavedPaperSize(m_pManager->GetDefaultPlainSize());
    Check();
  }
  InvalidateSummary(kR7);
  InvalidateSummary(kR6);
  InvalidateSummary(kR3);
  if (CWnd* frame = GetDlgItem(IDC_PAPER_PREVIEW)) frame->Invalidate();
}

void PaperMediaPropPage::OnPlainMedia(LONG media) {
  if (!m_pManager || m_pManager->Paper().GetMediaType() == media) return;
  LeaveMedia();
  m_pManager->Paper().SetMediaType(media);
  Check();
  ShowList(kPlainList);
  m_controller.SizeList().SelectCurrent();
  Invalidate();
}

void PaperMediaPropPage::OnIronOn() {
  if (!m_pManager || m_pManager->Paper().GetMediaType() == kIronOn) return;
  PPSettingGroup& layout = m_pManager->Layout();
  if (layout.GetJFOption() == kBooklet) layout.SetDuplex(1);
  layout.SetJFOption(0);
  Check();
  LeaveMedia();
  m_pManager->Paper().SetMediaType(kIronOn);
  layout.SetMirror(1);
  Check();
  ShowList(kPlainList);
  m_controller.SizeList().SelectCurrent();
  Invalidate();
}

// Photo cards take only their own sizes; the list keeps its entries.
void PaperMediaPropPage::OnPhotoCards() {
  if (!m_pManager || m_pManager->Paper().GetMediaType() == kPhotoCards) return;
  LeaveMedia();
  m_shown = kNone;
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG size = paper.GetPaperSize();
  if (size < 291 || size > 293) paper.SetPaperSize(291);
  PPSettingGroup& layout = m_pManager->Layout();
  if (layout.GetJFOption() == kBooklet) {
    layout.SetJFOption(0);
    layout.SetDuplex(1);
  }
  paper.SetMediaType(kPhotoCards);
  Check();
  Invalidate();
}

void PaperMediaPropPage::OnEnvelope() {
  if (!m_pManager || m_pManager->Paper().GetMediaType() == kEnvelope) return;
  m_pManager->Quality().SetSlot(kAutoMedia, 0);
  m_pManager->Quality().SetSlot(kAutoMediaWork, 0);
  Check();
  m_controller.ToEnvelope();
  m_pManager->Paper().SetMediaType(kEnvelope);
  Check();
  ShowList(kEnvelopeList);
  m_controller.SizeList().SelectCurrent();
  Invalidate();
}

void PaperMediaPropPage::OnBanner() {
  if (!m_pManager || m_pManager->Paper().GetMediaType() == kBanner) return;
  m_pManager->Quality().SetSlot(kAutoMedia, 0);
  m_pManager->Quality().SetSlot(kAutoMediaWork, 0);
  Check();
  m_controller.ToBanner();
  m_shown = kBannerList;
  m_pManager->Paper().SetMediaType(kBanner);
  Check();
  m_controller.SizeList().SelectCurrent();
  Invalidate();
}

void PaperMediaPropPage::OnLandscape() {
  if (!m_pManager || m_pManager->Quality().GetSlot(kOrientation) == 2) return;
  CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, IDC_LANDSCAPE);
  m_controller.ToLandscape();
}

void PaperMediaPropPage::OnPortrait() {
  if (!m_pManager || m_pManager->Quality().GetSlot(kOrientation) == 1) return;
  CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, IDC_PORTRAIT);
  m_controller.ToPortrait();
}

void PaperMediaPropPage::OnListClick(NMHDR* /*header*/, LRESULT* result) {
  const DWORD position = ::GetMessagePos();
  m_controller.OnListClick(CPoint(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))));
  AfterListChoice();
  *result = 0;
}

// An envelope's orientation follows its kind: Japanese envelopes portrait,
// the others landscape.
void PaperMediaPropPage::AfterListChoice() {
  if (m_pManager->Paper().GetMediaType() != kEnvelope) return;
  m_pManager->Quality().SetSlot(kOrientation, EnvelopeOrientation(m_pManager->Paper().GetPaperSize()));
  Check();
  ShowOrientation();
  InvalidateSummary(kR8);
  Invalidate();
}

void PaperMediaPropPage::ShowOrientation() {
  CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE,
                   m_pManager->Quality().GetSlot(kOrientation) == 1 ? IDC_PORTRAIT : IDC_LANDSCAPE);
}

void PaperMediaPropPage::ShowPictures() {
  const LONG media = m_pManager->Paper().GetMediaType();
  UINT landscape = 5326;
  UINT portrait = 5331;
  if (media == kBanner) {
    landscape = 5328;
    portrait = 5329;
  } else if (media == kEnvelope) {
    landscape = 5327;
    portrait = IsJapaneseEnvelope(m_pManager->Paper().GetPaperSize()) ? 5365 : 5330;
  }
  if (landscape == m_shownLandscape && portrait == m_shownPortrait) return;
  m_shownLandscape = landscape;
  m_shownPortrait = portrait;
  const HINSTANCE resources = AfxGetResourceHandle();
  if (HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  if (m_pictures[0].m_hWnd) m_pictures[0].Initialize(landscape, 0x00FF00);
  if (m_pictures[1].m_hWnd) m_pictures[1].Initialize(portrait, 0x00FF00);
  AfxSetResourceHandle(resources);
  for (COwnButton& picture : m_pictures)
    if (picture.m_hWnd) picture.Invalidate();
}

// Every paint also brings the controls in line with the settings.
BOOL PaperMediaPropPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  if (!m_pManager) return TRUE;
  const LONG media = m_pManager->Paper().GetMediaType();
  const UINT radio = radioOf(media);
  {
    CMemDC dc(target, client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CWnd* chosenRadio = radio ? GetDlgItem(radio) : nullptr;
    if (chosenRadio) {
      // The bracket around the chosen media type.
      CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
      CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
      CRect chosen;
      chosenRadio->GetWindowRect(&chosen);
      ScreenToClient(&chosen);
      CPen* previous = dc.SelectObject(&shadow);
      dc.MoveTo(chosen.right + 10, chosen.top - 2);
      dc.LineTo(chosen.left - 2, chosen.top - 2);
      dc.LineTo(chosen.left - 2, chosen.bottom);
      dc.SelectObject(&light);
      dc.LineTo(chosen.right + 10, chosen.bottom);
      dc.SelectObject(previous);
    }
  }
  ShowPictures();
  for (const MediaChoice& each : kChoices) CheckDlgButton(each.control, each.control == radio ? BST_CHECKED : 0);
  CString title;
  title.LoadString(ListTitle(media));
  CString shown;
  GetDlgItemText(IDC_PAPER_STATIC, shown);
  if (shown != title) SetDlgItemText(IDC_PAPER_STATIC, title);
  if (media == kBanner)
    m_list.SetImageList(
        &m_images[m_pManager->Quality().GetSlot(kOrientation) == 1 ? kBannerPortrait : kBannerLandscape], LVSIL_SMALL);
  ShowOrientation();
  return TRUE;
}

BOOL PaperMediaPropPage::PreTranslateMessage(MSG* message) {
  if (m_pManager && message->message == WM_KEYDOWN) {
    const WPARAM key = message->wParam;
    CWnd* focus = CWnd::FromHandle(message->hwnd);
    const int id = focus ? focus->GetDlgCtrlID() : 0;
    if (id == IDC_PAPER_SIZES && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT)) {
      m_controller.OnListKey(static_cast<UINT>(key));
      AfterListChoice();
      return TRUE;
    }
    // The arrows step between the radios as the media choices lie.
    if ((key == VK_DOWN && id == IDC_MEDIA_PAGE_PLAIN) || (key == VK_UP && id == IDC_PAPER_BANNER)) OnEnvelope();
    if ((key == VK_DOWN && id == IDC_MEDIA_PAGE_GLOSSY) || (key == VK_UP && id == IDC_MEDIA_PAGE_IRON_ON))
      OnPlainMedia(kTransparency);
    if ((key == VK_DOWN && id == IDC_MEDIA_PAGE_TRANSPARENCY) || (key == VK_UP && id == IDC_MEDIA_PAGE_CARD_STOCK))
      OnIronOn();
  }
  if (message->message == WM_SYSKEYDOWN && message->wParam > 0x20) {
    if (HandleKey(static_cast<UINT>(message->wParam))) return TRUE;
    if (CWnd* parent = GetParent()) return parent->PreTranslateMessage(message);
  }
  return PrefsPropPage::PreTranslateMessage(message);
}

BOOL PaperMediaPropPage::HandleKey(UINT key) {
  const UINT control = m_pManager ? ControlOfLetter(key) : 0;
  if (!control) return FALSE;
  switch (control) {
    case IDC_MEDIA_PAGE_PHOTO_CARDS:
      // Its letter is taken without an action.
      return TRUE;
    case IDC_MEDIA_PAGE_IRON_ON:
      OnIronOn();
      break;
    case IDC_PAPER_ENVELOPE:
      OnEnvelope();
      break;
    case IDC_PAPER_BANNER:
      OnBanner();
      break;
    case IDC_LANDSCAPE:
      OnLandscape();
      break;
    case IDC_PORTRAIT:
      OnPortrait();
      break;
    default:
      for (const MediaChoice& each : kChoices)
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

void PaperMediaPropPage::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (m_pManager) ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, kMenuTopics, kNoTopic);
}
