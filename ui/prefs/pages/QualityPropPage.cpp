/*
 * Shows and edits print quality, copies, collation, page order, grayscale, sharpening and paper
 * type, all held as settings in one shared manager. Command handlers write a setting, mostly run
 * the manager's conflict check, and invalidate what depends on it; the next background paint reads
 * the settings back into the controls. One flag fixed at construction picks between two variants:
 * a sensing page with automatic quality, a combo box and links, and a plainer page with a list
 * box. The manager has to be set before the dialog is initialised, because set-up stops early
 * without one.
 */
#include "ui/prefs/pages/QualityPropPage.h"

#include "platform/classlib/moremessages.h"
#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/SideMenuCommands.h"
#include "ui/prefs/pages/MediaTypes.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/prefs/pages/StatusTopic.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CMemDC.h"
#include "ui/util/SharedConstants.h"

#include <cstdlib>

using namespace prefs;

namespace {

// Sits outside the -4 to -1 range of the fixed qualities, so Refresh can treat a saved value
// outside that range as automatic.
constexpr LONG kAutoQuality = -99;
constexpr LONG kLayoutBooklet = 2;
constexpr LONG kLayoutPoster = 4;
// With the booklet layout only this size and kPaperA4 are kept; another size is replaced by the
// manager's default plain size.
constexpr LONG kPaperLetter = 1;
constexpr LONG kPaperA4 = 9;
constexpr WORD kQualityPageShownEvent = 24721;
constexpr DWORD kPaperTypeTopic = 308;
constexpr DWORD kQualityHelpTopic = 152;

// The summary areas this page repaints, in the order the container gives them.
enum QualityArea : std::size_t { kQualityR1 = 0, kQualityR2 = 1, kQualityR3 = 2, kQualityR6 = 3 };

// Ties a radio button to the value stored in the print quality slot.
struct QualityRadio {
  UINT radio;
  UINT picture;
  LONG quality;
};
// RadioOf, ShowQuality and HandleKey walk this table, while the message map spells out the same
// values again, so a changed quality has to be changed in both places.
constexpr QualityRadio kQualityRadios[] = {{IDC_QUALITY_AUTO, IDC_QUALITY_AUTO_PICTURE, kAutoQuality},
                                           {IDC_QUALITY_DRAFT, IDC_QUALITY_DRAFT_PICTURE, -1},
                                           {IDC_QUALITY_NORMAL, IDC_QUALITY_NORMAL_PICTURE, -2},
                                           {IDC_QUALITY_BEST, IDC_QUALITY_BEST_PICTURE, -3},
                                           {IDC_QUALITY_MAXIMUM, IDC_QUALITY_MAXIMUM_PICTURE, -4}};

struct Picture {
  UINT control;
  UINT bitmap;
};
// Matched by index with m_pictures in OnInitDialog, so that array must not be longer than this
// table.
constexpr Picture kPictures[] = {{IDC_QUALITY_AUTO_PICTURE, IDB_QUALITY_AUTO},
                                 {IDC_QUALITY_DRAFT_PICTURE, IDB_QUALITY_DRAFT},
                                 {IDC_QUALITY_NORMAL_PICTURE, IDB_QUALITY_NORMAL},
                                 {IDC_QUALITY_BEST_PICTURE, IDB_QUALITY_BEST},
                                 {IDC_QUALITY_MAXIMUM_PICTURE, IDB_QUALITY_MAXIMUM},
                                 {IDC_GRAYSCALE_PICTURE, IDB_GRAYSCALE},
                                 {IDC_SHARPENING_PICTURE, IDB_SHARPENING}};

// Pairs a control id with a help topic. Several controls may share a topic: 5015 and 5040 both
// lead to topic 1.
const std::vector<HelpTopic> kPopupTopics = {
    {5015, 1},   {5040, 1},   {5016, 2},   {5041, 2},   {5017, 3},   {5042, 3},   {5020, 4},
    {5043, 4},   {5023, 5},   {5025, 5},   {5018, 6},   {5019, 7},   {5328, 73},  {5329, 73},
    {5193, 150}, {5407, 150}, {5406, 150}, {5402, 151}, {5404, 151}, {5417, 175}, {5418, 175}};

// The context menu's pairs (~0: no topic), and those of the sharpening controls.
const std::vector<HelpTopic> kMenuTopics = {
    {5015, 1},   {5040, ~0u}, {5016, 2},   {5041, ~0u}, {5017, 3},   {5042, ~0u}, {5328, 73},
    {5329, ~0u}, {5193, 150}, {5407, ~0u}, {5020, 4},   {5043, ~0u}, {5023, 5},   {5018, 6},
    {5019, 7},   {5044, ~0u}, {5021, ~0u}, {5022, ~0u}, {5026, ~0u}, {5025, ~0u}, {5408, ~0u},
    {5409, ~0u}, {5410, ~0u}, {5402, 151}, {5405, ~0u}, {5404, 151}, {5403, ~0u}, {5406, 150}};
const std::vector<HelpTopic> kSharpeningMenuTopics = {{5417, 175}, {5418, ~0u}, {5427, ~0u}};

// The variant with the paper-type list: no automatic quality, no paper-type
// radios, no links, and its sharpening controls without a topic.
const std::vector<HelpTopic> kListPopupTopics = {{5015, 1}, {5040, 1}, {5016, 2},  {5041, 2}, {5017, 3},
                                                 {5042, 3}, {5020, 4}, {5043, 4},  {5023, 5}, {5025, 5},
                                                 {5018, 6}, {5019, 7}, {5328, 73}, {5329, 73}};
const std::vector<HelpTopic> kListMenuTopics = {
    {5015, 1},   {5040, ~0u}, {5016, 2},   {5041, ~0u}, {5017, 3},   {5042, ~0u}, {5328, 73},
    {5329, ~0u}, {5020, 4},   {5043, ~0u}, {5023, 5},   {5018, 6},   {5019, 7},   {5044, ~0u},
    {5021, ~0u}, {5022, ~0u}, {5026, ~0u}, {5025, ~0u}, {5408, ~0u}, {5409, ~0u}, {5410, ~0u}};
const std::vector<HelpTopic> kListSharpeningMenuTopics = {{5427, ~0u}, {5418, ~0u}, {5417, ~0u}};

// True when the product setting matches the number. The expected value is part of the question:
// some options are tested against 1, others against 0 or 2.
bool qualityOption(const char* name, DWORD value) {
  return PrefsLibrary::Instance().Product().CompareSetting(name, value) != 0;
}

}  // namespace

// A quality radio or its picture: the command carries the radio's quality.
#define ON_QUALITY_COMMAND(id, quality)                                                          \
  {WM_COMMAND, static_cast<UINT>(BN_CLICKED),      static_cast<UINT>(id), static_cast<UINT>(id), \
   nullptr,    AFX_THUNK(self->OnQuality(quality))},

// Grayscale and sharpening pictures share the handler of their check box, so a click on either
// toggles the setting. The one CBN_SELCHANGE entry also serves the list box of the other variant,
// because LBN_SELCHANGE has the same notification code, 1.
BEGIN_MESSAGE_MAP(QualityPropPage, PrefsPropPage)
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_WM_LBUTTONDOWN()
ON_QUALITY_COMMAND(IDC_QUALITY_AUTO, kAutoQuality)
ON_QUALITY_COMMAND(IDC_QUALITY_AUTO_PICTURE, kAutoQuality)
ON_QUALITY_COMMAND(IDC_QUALITY_DRAFT, -1)
ON_QUALITY_COMMAND(IDC_QUALITY_DRAFT_PICTURE, -1)
ON_QUALITY_COMMAND(IDC_QUALITY_NORMAL, -2)
ON_QUALITY_COMMAND(IDC_QUALITY_NORMAL_PICTURE, -2)
ON_QUALITY_COMMAND(IDC_QUALITY_BEST, -3)
ON_QUALITY_COMMAND(IDC_QUALITY_BEST_PICTURE, -3)
ON_QUALITY_COMMAND(IDC_QUALITY_MAXIMUM, -4)
ON_QUALITY_COMMAND(IDC_QUALITY_MAXIMUM_PICTURE, -4)
ON_BN_CLICKED(IDC_GRAYSCALE, OnGrayscale)
ON_BN_CLICKED(IDC_GRAYSCALE_PICTURE, OnGrayscale)
ON_BN_CLICKED(IDC_COLLATE, OnCollate)
ON_BN_CLICKED(IDC_PAGE_ORDER, OnPageOrder)
ON_BN_CLICKED(IDC_SHARPENING, OnSharpening)
ON_BN_CLICKED(IDC_SHARPENING_PICTURE, OnSharpening)
ON_BN_CLICKED(IDC_MEDIA_AUTO, OnMediaAuto)
ON_BN_CLICKED(IDC_MEDIA_CHOSEN, OnMediaChosen)
ON_BN_CLICKED(IDC_SENSED_LINK, OnSensedLink)
ON_BN_CLICKED(IDC_QUALITY_HELP_LINK, OnHelpLink)
ON_EN_CHANGE(IDC_COPIES, OnCopiesChange)
ON_EN_KILLFOCUS(IDC_COPIES, OnCopiesKillFocus)
ON_CBN_SELCHANGE(IDC_MEDIA_LIST, OnMediaListChange)
END_MESSAGE_MAP()

QualityPropPage::QualityPropPage(UINT templateId, bool sensing) : PrefsPropPage(templateId), m_bSensing(sensing) {}

// Falls back to a radio the variant really has. Quality -99 gives the automatic radio on the
// sensing page but the normal radio on the other, and an unknown value such as 0 ends the same
// way.
UINT QualityPropPage::RadioOf(LONG quality) const {
  for (const QualityRadio& each : kQualityRadios)
    if (each.quality == quality && (m_bSensing || each.quality != kAutoQuality)) return each.radio;
  return m_bSensing ? IDC_QUALITY_AUTO : IDC_QUALITY_NORMAL;
}

// These accessors dereference the manager directly, so callers have to make sure that one is set.
PPSettingGroup& QualityPropPage::Quality() { return m_pManager->Quality(); }
PPSettingGroup& QualityPropPage::Paper() { return m_pManager->Paper(); }
PPSettingGroup& QualityPropPage::Layout() { return m_pManager->Layout(); }
// Run after a setting is written, so a value read before the call may no longer be the one that
// stands afterwards.
void QualityPropPage::Check() { m_pManager->CheckConflicts(); }

// Condenses the two cartridge codes into one state; Refresh allows grayscale only for state 0. For
// example, (32, 7) gives 3 because the first is missing, and (7, 32) gives 2.
int QualityPropPage::CartridgeState(DWORD first, DWORD second) {
  constexpr DWORD kMissing = 32;
  // Has to come before the single tests, or two missing cartridges would be reported as state 3.
  if (first == kMissing && second == kMissing) return 1;
  if (first == kMissing) return 3;
  if (second == kMissing) return 2;
  CGUIInkDisplay display;
  return display.IsItKCM(static_cast<int>(second)) ? 4 : 0;
}

// Builds the paper-type entries as string id and media value, in the order they are added to the
// control. An entry whose product option does not match is left out.
std::vector<std::pair<UINT, LONG>> QualityPropPage::PaperTypes(LONG region) {
  std::vector<std::pair<UINT, LONG>> types;
  if (qualityOption("IDO_PLAIN_PAPER", 1)) types.emplace_back(IDS_MEDIA_PLAIN, prefs::kPlainMedia);
  if (qualityOption("IDO_COATED_PAPER", 1)) types.emplace_back(IDS_MEDIA_COATED, prefs::kCoatedMedia);
  if (qualityOption("IDO_GLOSSY_PAPER", 1)) types.emplace_back(IDS_MEDIA_GLOSSY, prefs::kGlossyMedia);
  // The regional photo papers replace the two named glossy entries below; both sets use media
  // values from 265 upwards, so only one set is ever listed.
  if (qualityOption("IDO_REGION_PHOTO_MEDIA", 1)) {
    const LONG base = region == 1   ? IDS_REGION1_PHOTO
                      : region == 2 ? IDS_REGION2_PHOTO
                      : region == 3 ? IDS_REGION3_PHOTO
                                    : -1;
    // Needs four consecutive string ids per region. Region 2 gives IDS_REGION2_PHOTO + 0 to + 3
    // with media 265 to 268; a region other than 1, 2 or 3 adds no photo entries.
    if (base >= 0)
      for (LONG i = 0; i < 4; ++i) types.emplace_back(static_cast<UINT>(base + i), 265 + i);
  } else {
    if (qualityOption("IDO_CORVEXAEVERYDAYGLOSSY", 1)) types.emplace_back(IDS_MEDIA_EVERYDAY_GLOSSY, 265);
    if (qualityOption("IDO_CORVEXAPREMIUMGLOSSY", 1)) types.emplace_back(IDS_MEDIA_PREMIUM_GLOSSY, 266);
  }
  if (qualityOption("IDO_TRANSPARENCY", 1)) types.emplace_back(IDS_MEDIA_TRANSPARENCY, prefs::kTransparencyMedia);
  if (qualityOption("IDO_CARD_STOCK", 1)) types.emplace_back(IDS_MEDIA_CARD_STOCK, prefs::kCardStockMedia);
  if (qualityOption("IDO_IRONON_TRANSFER", 1)) types.emplace_back(IDS_MEDIA_IRON_ON, prefs::kIronOnMedia);
  return types;
}

// A null manager is passed to the base class, but nothing is read from it here.
void QualityPropPage::SetManager(PPDevModeManager* manager) {
  PrefsPropPage::SetManager(manager);
  if (!manager) return;
  // Brings the page order down to the two values the toggle and the copies picture work with: a
  // stored 0, for instance, becomes 2.
  if (Quality().GetSlot(kPageOrder) != 1) {
    Quality().SetSlot(kPageOrder, 2);
    Check();
  }
  m_lCopies = Quality().GetSlot(kCopies);
  // Does nothing while the window does not exist yet, which is why OnInitDialog repeats it.
  if (m_lCopies == 1) Enable(IDC_COLLATE, false);
}

// Builds the controls first, then selects the current settings, and only then applies the limits
// of the port and the cartridges. The steps depend on each other: the paper list must be filled
// before an entry can be selected.
BOOL QualityPropPage::OnInitDialog() {
  PrefsPropPage::OnInitDialog();
  if (!m_pManager) return TRUE;
  // The upper bound of 99 goes with the two-character limit put on the edit box further down.
  SendDlgItemMessage(IDC_COPIES_SPIN, UDM_SETRANGE32, 1, 99);
  m_boldFont.SetBold(TRUE);

  const bool sharpening = qualityOption("IDO_IMAGE_SHARPENING", 1);
  struct Label {
    UINT control;
    UINT text;
    // Handed to SetLabel as its last argument; false for the headings, and for the sharpening
    // label when that option does not match.
    bool letter;
  };
  // The option that renames the best quality also hides the maximum radio and its picture further
  // down. The list variant then always gets the photo text, while the sensing page gets it only if
  // photo quality is supported.
  UINT bestText = IDS_QUALITY_BEST;
  if (qualityOption("IDO_SUPPORT_BESTPRINTQUALITY", 0))
    bestText = !m_bSensing || qualityOption("IDO_SUPPORT_PHOTOPRINTQUALITY", 1) ? IDS_QUALITY_PHOTO : IDS_QUALITY_HIGH;
  const Label labels[] = {{IDC_QUALITY_AUTO, IDS_QUALITY_AUTO, true},
                          {IDC_QUALITY_DRAFT, IDS_QUALITY_DRAFT, true},
                          {IDC_QUALITY_BEST, bestText, true},
                          {IDC_QUALITY_NORMAL, IDS_QUALITY_NORMAL, true},
                          {IDC_GRAYSCALE, IDS_GRAYSCALE, true},
                          {IDC_COLLATE, IDS_COLLATE, true},
                          {IDC_PAGE_ORDER, IDS_PAGE_ORDER, true},
                          {IDC_COPIES_LABEL, IDS_COPIES, true},
                          {IDC_QUALITY_MAXIMUM, IDS_QUALITY_MAXIMUM, true},
                          {IDC_MEDIA_AUTO, IDS_MEDIA_AUTO, true},
                          {IDC_MEDIA_CHOSEN, IDS_MEDIA_CHOSEN, true},
                          {IDC_SHARPENING, IDS_SHARPENING, sharpening},
                          {IDC_HEADING_QUALITY, IDS_HEADING_QUALITY, false},
                          {IDC_HEADING_COPIES, IDS_HEADING_COPIES, false},
                          {IDC_HEADING_MEDIA, IDS_HEADING_MEDIA, false}};
  m_mnemonics.clear();
  for (const Label& each : labels) {
    // The list variant skips the labels of these three controls, which belong to the sensing page.
    const bool sensingOnly =
        each.control == IDC_QUALITY_AUTO || each.control == IDC_MEDIA_AUTO || each.control == IDC_MEDIA_CHOSEN;
    if (sensingOnly && !m_bSensing) continue;
    const bool heading =
        each.control == IDC_HEADING_QUALITY || each.control == IDC_HEADING_COPIES || each.control == IDC_HEADING_MEDIA;
    SetLabel(each.control, each.text, heading ? m_boldFont.GetFont() : m_regularFont.GetFont(), each.letter);
  }
  for (UINT id : {IDC_SHARPENING, IDC_SHARPENING_PICTURE})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(sharpening ? SW_SHOW : SW_HIDE);

  // Follows the same region choice as PaperTypes; -1 stands for no regional photo papers.
  m_lRegionBase = -1;
  const LONG region = Paper().GetSlot(kPaperRegionSlot);
  if (qualityOption("IDO_REGION_PHOTO_MEDIA", 1))
    m_lRegionBase = region == 1   ? IDS_REGION1_PHOTO
                    : region == 2 ? IDS_REGION2_PHOTO
                    : region == 3 ? IDS_REGION3_PHOTO
                                  : -1;
  // Attaches m_copiesEdit to the real edit box; OnCopiesChange needs that to read and move the
  // caret.
  m_copiesEdit.SubclassDlgItem(IDC_COPIES, this);
  if (!m_bSensing)
    if (CWnd* list = GetDlgItem(IDC_MEDIA_LIST)) list->SetFont(m_regularFont.GetFont(), FALSE);
  FillMediaList(region);

  // The pictures come from the bitmap library.
  const HINSTANCE resources = AfxGetResourceHandle();
  // Resource loads go through the module-wide handle, so it is switched to the bitmap library only
  // for this stretch. With no library the current handle stays in place.
  const HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  if (bitmaps) AfxSetResourceHandle(bitmaps);
  // A control that the dialog template lacks fails to subclass, and its picture is simply not
  // initialised.
  for (std::size_t i = 0; i < m_pictures.size(); ++i)
    if (m_pictures[i].SubclassDlgItem(kPictures[i].control, this))
      m_pictures[i].Initialize(kPictures[i].bitmap, 0x00FF00);
  for (CGUILink* link : {&m_sensedLink, &m_helpLink}) {
    // A template without the link leaves the object unattached; OnEraseBkgnd tests m_hWnd for that
    // reason.
    if (!link->SubclassDlgItem(link == &m_sensedLink ? IDC_SENSED_LINK : IDC_QUALITY_HELP_LINK, this)) continue;
    link->Initialize(IDB_LINK, IDB_LINK, IDB_LINK, 0x00FF00, 0xFFFFFF);
    link->SetTextAlignmentFlags(16);
  }
  // Must be restored before the link texts are loaded below, or their strings would be looked up
  // in the bitmap library.
  AfxSetResourceHandle(resources);
  // Each picture keeps its region for drawing.
  for (std::size_t i = 0; i < m_copiesPictures.size(); ++i)
    m_copiesPictures[i].LoadTransparent(bitmaps, IDB_COPIES_FIRST + static_cast<UINT>(i), 0x00FF00, nullptr);
  // The separators and the copies illustration only mark where the page
  // draws.
  for (UINT id : {IDC_SEPARATOR_VERTICAL, IDC_SEPARATOR_COPIES, IDC_SEPARATOR_SHARPENING, IDC_COPIES_PICTURE})
    if (CWnd* place = GetDlgItem(id)) place->ShowWindow(SW_HIDE);
  // The variant with the paper-type list has no links.
  if (m_bSensing) {
    CString text;
    // Either option hides the sensed link. The first is compared as the text "1", not as a number.
    // The help link keeps its text in both cases.
    if (PrefsLibrary::Instance().Product().CompareSetting("IDO_AUTOPAPERTYPE_LINK", "1") ||
        qualityOption("IDO_AUTOMEDIASENSE_AUTOQUALITY", 2)) {
      m_sensedLink.ShowWindow(SW_HIDE);
    } else {
      text.LoadString(IDS_SENSED_LINK);
      m_sensedLink.SetWindowText(text);
    }
    text.LoadString(IDS_QUALITY_HELP_LINK);
    m_helpLink.SetWindowText(text);
  }

  // Limits what the user types, not what the program sets, so ShowCopies can still display a
  // longer number.
  SendDlgItemMessage(IDC_COPIES, EM_LIMITTEXT, 2);
  ShowCopies();

  // Read before the slot is written again below, so the focused radio and the saved quality come
  // from the same value.
  const LONG quality = Quality().GetSlot(kPrintQuality);
  if (CWnd* radio = GetDlgItem(RadioOf(quality))) radio->SetFocus();
  // Only the sensing page settles the quality it shows as the saved one.
  if (m_bSensing) {
    // Refresh takes the quality from the saved slot on the sensing page. Without this write, the
    // first activation would replace the current quality with whatever was saved earlier.
    Quality().SetSlot(kSavePrintQuality, quality);
    Check();
  }
  if (qualityOption("IDO_SUPPORT_BESTPRINTQUALITY", 0))
    for (UINT id : {IDC_QUALITY_MAXIMUM_PICTURE, IDC_QUALITY_MAXIMUM})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);

  // Gives a fallback selection, since SelectMediaEntry leaves the selection alone when it finds no
  // entry for the media type.
  SelectMediaAt(0);
  if (m_bSensing) ShowMediaControls();
  else SelectMediaEntry(Paper().GetMediaType());

  const LONG port = m_pManager->GetPortType();
  // On these port types both variants set plain paper and clear the two automatic media slots;
  // they differ in how much of the page they change.
  const bool noSensingPort = port == 5 || port == 6 || port == 7 || port == 10;
  if (noSensingPort && !m_bSensing) {
    // The list keeps its selection; the settings lose automatic media.
    Paper().SetMediaType(prefs::kPlainMedia);
    Check();
    // Grayscale is switched off here if either of the two cartridges is reported as KCM.
    CGUIInkDisplay display;
    if (display.IsItKCM(static_cast<int>(m_pManager->GetFirstCartridge())) ||
        display.IsItKCM(static_cast<int>(m_pManager->GetSecondCartridge())))
      Enable(IDC_GRAYSCALE, false);
    Quality().SetSlot(kAutoMedia, 0);
    Quality().SetSlot(kAutoMediaWork, 0);
    Check();
    InvalidateSummary(kQualityR2);
  } else if (noSensingPort) {
    // The sensing page moves from automatic to chosen paper: both automatic radios are cleared,
    // the media one is disabled so that HandleKey refuses its letter too, and the list is opened
    // with plain paper selected.
    SetCheck(IDC_MEDIA_AUTO, false);
    SetCheck(IDC_QUALITY_AUTO, false);
    Enable(IDC_MEDIA_AUTO, false);
    SetCheck(IDC_MEDIA_CHOSEN, true);
    Paper().SetMediaType(prefs::kPlainMedia);
    Check();
    SelectMediaEntry(prefs::kPlainMedia);
    Enable(IDC_MEDIA_LIST, true);
    InvalidateControl(IDC_MEDIA_LIST);
    CGUIInkDisplay display;
    if (display.IsItKCM(static_cast<int>(m_pManager->GetFirstCartridge())) ||
        display.IsItKCM(static_cast<int>(m_pManager->GetSecondCartridge())))
      Enable(IDC_GRAYSCALE, false);
    // The text colour is set separately from the window state so that the disabled link also looks
    // inactive.
    m_sensedLink.SetLinkTextColor(0xC0C0C0);
    m_sensedLink.EnableWindow(FALSE);
    Quality().SetSlot(kAutoMedia, 0);
    Quality().SetSlot(kAutoMediaWork, 0);
    Check();
    InvalidateSummary(kQualityR2);
  }
  if (port == 12 && m_bSensing) {
    for (CGUILink* link : {&m_sensedLink, &m_helpLink}) {
      link->SetLinkTextColor(::GetSysColor(COLOR_GRAYTEXT));
      link->EnableWindow(FALSE);
    }
  }
  if (sharpening) SetCheck(IDC_SHARPENING, Quality().GetSlot(kAutoImageSharpening) != 0);
  // Worked out once here; Refresh uses the stored state instead of asking the manager for the
  // cartridges again.
  m_nCartridgeState = CartridgeState(m_pManager->GetFirstCartridge(), m_pManager->GetSecondCartridge());
  if (m_lCopies == 1) Enable(IDC_COLLATE, false);
  // Set last, so that text changes made during set-up are not taken by OnCopiesChange for user
  // input.
  m_bInitialised = TRUE;
  // FALSE tells the dialog manager that the focus has already been placed; TRUE would let it move
  // to the default control.
  return FALSE;
}

// Optionally reports the page view with the device's serial number, then rereads the settings,
// since other pages may have changed them while this one was hidden.
BOOL QualityPropPage::OnSetActive() {
  if (m_bLogActivation && m_pManager)
    PrefsLibrary::Instance().Tracker().WriteData(kQualityPageShownEvent, m_pManager->GetSerialNumber());
  Refresh();
  return TRUE;
}

// Brings the page in line with the settings, and also tidies some of them on the way. Needs both a
// manager and a window; otherwise it leaves everything as it is.
void QualityPropPage::Refresh() {
  if (!m_pManager || !m_hWnd) return;
  if (m_bSensing) {
    LONG quality = Quality().GetSlot(kSavePrintQuality);
    // A saved 0 or -5 becomes -99, so the slot written below always holds one of the five known
    // qualities.
    if (quality < -4 || quality > -1) quality = kAutoQuality;
    if (CWnd* radio = GetDlgItem(RadioOf(quality))) radio->SetFocus();
    Quality().SetSlot(kPrintQuality, quality);
    Check();
    ShowCopies();
  } else {
    // The quality is shown as it stands; an automatic one written by the
    // other page stays until the user picks one here.
    ShowCopies();
    if (CWnd* radio = GetDlgItem(RadioOf(Quality().GetSlot(kPrintQuality)))) radio->SetFocus();
  }
  const LONG color = Layout().GetColor();
  // Copies the colour mode into the extra paper value, from which UpdateControls later sets the
  // check box. Colour modes other than 1 and 2 leave both untouched.
  if (color == 2 || color == 1) {
    SetCheck(IDC_GRAYSCALE, color == 1);
    Paper().SetExtraPaperValue2(color == 1 ? 1 : 0);
    Check();
  }
  if (qualityOption("IDO_IMAGE_SHARPENING", 1)) {
    // Reduces the slot to 0 or 1, so a value such as 2 counts as off from here on.
    Quality().SetSlot(kAutoImageSharpening, Quality().GetSlot(kAutoImageSharpening) == 1 ? 1 : 0);
    SetCheck(IDC_SHARPENING, Quality().GetSlot(kAutoImageSharpening) == 1);
  }
  Enable(IDC_GRAYSCALE, m_nCartridgeState == 0);
  Enable(IDC_GRAYSCALE_PICTURE, m_nCartridgeState == 0);
  if (m_nCartridgeState != 0) InvalidateSummary(kQualityR1);
  // Has an effect only if the list has not been filled before.
  FillMediaList(Paper().GetSlot(kPaperRegionSlot));
}

// Runs once per page object. The flag is set before the loop, so a region that changes later does
// not rebuild the list, and repeated calls cannot duplicate entries.
void QualityPropPage::FillMediaList(LONG region) {
  if (m_bListFilled || !GetDlgItem(IDC_MEDIA_LIST)) return;
  m_bListFilled = TRUE;
  for (const auto& [text, media] : PaperTypes(region)) {
    CString name;
    name.LoadString(text);
    // The returned index is used for the item data because a sorted control may insert the string
    // somewhere other than the end.
    const LRESULT at = MediaMessage(CB_ADDSTRING, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    MediaMessage(CB_SETITEMDATA, LB_SETITEMDATA, static_cast<WPARAM>(at), media);
  }
}

// Both variants use the same control id for different control classes, so callers pass the combo
// box and the list box form of a message and the variant decides which is sent.
LRESULT QualityPropPage::MediaMessage(UINT comboMessage, UINT listMessage, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessage(IDC_MEDIA_LIST, m_bSensing ? comboMessage : listMessage, wParam, lParam);
}

// Gives -1 when nothing is selected, as CB_ERR and LB_ERR are both -1.
int QualityPropPage::MediaSelection() { return static_cast<int>(MediaMessage(CB_GETCURSEL, LB_GETCURSEL)); }

// Setting the selection by message sends no change notification, so OnMediaListChange does not run
// from here.
void QualityPropPage::SelectMediaAt(int index) { MediaMessage(CB_SETCURSEL, LB_SETCURSEL, index); }

// Returns the media value that FillMediaList attached to the entry, not its position.
LONG QualityPropPage::MediaData(int index) {
  return static_cast<LONG>(MediaMessage(CB_GETITEMDATA, LB_GETITEMDATA, index));
}

// Updates the member before the text, because setting the text notifies OnCopiesChange, which then
// compares against the new count and sees no change between one copy and several.
void QualityPropPage::ShowCopies() {
  m_lCopies = Quality().GetSlot(kCopies);
  SetDlgItemText(IDC_COPIES, CString(std::to_string(m_lCopies).c_str()));
}

// Turns a count of 0 into 1 before a command takes effect. The quality, grayscale, collate, page
// order and sharpening handlers call it first.
void QualityPropPage::CommonStart() {
  if (m_lCopies != 0) return;
  m_lCopies = 1;
  SetDlgItemText(IDC_COPIES, "1");
  InvalidateControl(IDC_COPIES);
}

void QualityPropPage::OnQuality(LONG quality) {
  CommonStart();
  ShowQuality(quality, false);
  InvalidateSummary(kQualityR1);
  Quality().SetSlot(kPrintQuality, quality);
  Check();
  if (!m_bSensing) return;
  // Reads the slot back instead of reusing the argument, so the saved quality is the one that
  // stands after the conflict check.
  Quality().SetSlot(kSavePrintQuality, Quality().GetSlot(kPrintQuality));
  Check();
}

// Checks the radio of `quality` and clears the other four.
void QualityPropPage::ShowQuality(LONG quality, bool focus) {
  // Resolved once through RadioOf, so an unknown quality still leaves exactly one radio chosen.
  const UINT chosen = RadioOf(quality);
  for (const QualityRadio& each : kQualityRadios) SetCheck(each.radio, each.radio == chosen);
  if (focus)
    if (CWnd* radio = GetDlgItem(chosen)) radio->SetFocus();
}

// All tests use the colour mode from before the click. From mode 2 the box is checked, the mode
// becomes 1 and the extra paper value 1; from mode 1 the box is cleared and they become 2 and 0.
void QualityPropPage::OnGrayscale() {
  CommonStart();
  const LONG color = Layout().GetColor();
  SetCheck(IDC_GRAYSCALE, color != 1);
  Layout().SetColor(color == 1 ? 2 : 1);
  Check();
  Paper().SetExtraPaperValue2(color != 1 ? 1 : 0);
  Check();
  InvalidateSummary(kQualityR1);
}

void QualityPropPage::OnCollate() {
  CommonStart();
  // A nonzero value turns to 0 and 0 turns to 1, so after one click the slot holds only values
  // that CopiesPicture distinguishes.
  Quality().SetSlot(kCollate, Quality().GetSlot(kCollate) ? 0 : 1);
  SetCheck(IDC_COLLATE, Quality().GetSlot(kCollate) == 1);
  Check();
  InvalidateControl(IDC_COPIES_PICTURE);
}

void QualityPropPage::OnPageOrder() {
  CommonStart();
  // Switches between 1 and 2, never 0: order 1 shows as checked, and any other value goes to 1.
  Quality().SetSlot(kPageOrder, Quality().GetSlot(kPageOrder) == 1 ? 2 : 1);
  SetCheck(IDC_PAGE_ORDER, Quality().GetSlot(kPageOrder) == 1);
  Check();
  InvalidateControl(IDC_COPIES_PICTURE);
}

void QualityPropPage::OnSharpening() {
  // HandleKey makes the same test beforehand, so that the letter is not used up when the option
  // does not match.
  if (!qualityOption("IDO_IMAGE_SHARPENING", 1)) return;
  CommonStart();
  Quality().SetSlot(kAutoImageSharpening, Quality().GetSlot(kAutoImageSharpening) == 1 ? 0 : 1);
  SetCheck(IDC_SHARPENING, Quality().GetSlot(kAutoImageSharpening) == 1);
}

// Follows each edit of the copies box. Text that reads as zero without being "0", such as an empty
// box halfway through typing, keeps the previous count until the box loses the focus.
void QualityPropPage::OnCopiesChange() {
  // Until the first paint is done, changes to the text come from the page itself and must not be
  // written back.
  if (!m_bInitialised || m_bFirstPaint) return;
  CString text;
  GetDlgItemText(IDC_COPIES, text);
  const LONG old = m_lCopies;
  LONG count = old;
  if (text == "0") {
    // Sets off this handler again before returning. The inner call already stores 1, but `old` was
    // taken earlier: going from 5 to "0", the outer call still sees 5 to 1 and refreshes the
    // picture.
    SetDlgItemText(IDC_COPIES, "1");
    count = 1;
  } else if (const LONG value = std::atol(text); value != 0) {
    count = value;
  }
  m_lCopies = count;
  Quality().SetSlot(kCopies, count);
  Check();
  CEdit* edit = &m_copiesEdit;
  if (count == 1) Enable(IDC_COLLATE, false);
  // Leaving the single copy makes collation possible again; the caret goes behind the typed digits
  // so that typing can continue.
  if (old == 1 && count >= 2) {
    Enable(IDC_COLLATE, true);
    edit->SetSel(text.GetLength(), text.GetLength());
  }
  // The picture differs only between one copy and several: 1 to 2 repaints it, 3 to 4 does not.
  if ((old == 1) != (count == 1)) InvalidateControl(IDC_COPIES_PICTURE);
  int start = 0;
  int end = 0;
  edit->GetSel(start, end);
  // Replacing the text leaves the caret at the start. Position 2 lies at or past the end of a
  // two-digit text, and the edit control limits it to the text length.
  if (start == 0 && end == 0) edit->SetSel(2, 2);
}

// Settles what OnCopiesChange tolerates during typing: an empty box, "0" and "00" become 1.
void QualityPropPage::OnCopiesKillFocus() {
  if (!m_bInitialised) return;
  CString text;
  GetDlgItemText(IDC_COPIES, text);
  if (!text.IsEmpty() && text != "0" && text != "00") return;
  SetDlgItemText(IDC_COPIES, "1");
  // Stored here as well, because OnCopiesChange ignores the new text while the first paint is
  // outstanding.
  m_lCopies = 1;
  Quality().SetSlot(kCopies, 1);
  Check();
}

// Reached by clicks on the page itself rather than on its child controls; gives a count of 0 the
// same replacement as CommonStart.
void QualityPropPage::OnLButtonDown(UINT /*flags*/, CPoint /*point*/) {
  if (m_lCopies != 0) return;
  m_lCopies = 1;
  SetDlgItemText(IDC_COPIES, "1");
}

// A media type goes to the tray (or both trays) it is for.
void QualityPropPage::SetMediaWithTrays(LONG media) {
  // The general media type is set first, then the tray's own. Extra paper value 1 equal to 1 means
  // both trays; otherwise default source 2 selects the second tray and any other source the first.
  Paper().SetMediaType(media);
  Check();
  if (Paper().GetExtraPaperValue1() == 1) {
    Paper().SetMediaType1(media);
    Check();
    Paper().SetMediaType2(media);
    Check();
  } else if (Paper().GetDefaultSource() == 2) {
    Paper().SetMediaType2(media);
    Check();
  } else {
    Paper().SetMediaType1(media);
    Check();
  }
}

void QualityPropPage::OnMediaAuto() {
  SetMediaWithTrays(prefs::kAutomaticMedia);
  SelectMediaAt(0);
  // Mirroring is switched on for iron-on paper, so it must not survive the change to automatic
  // media.
  Layout().SetMirror(0);
  Check();
  SetCheck(IDC_MEDIA_AUTO, true);
  SetCheck(IDC_MEDIA_CHOSEN, false);
  // The two automatic media slots are changed as a pair; OnMediaChosen clears both.
  Quality().SetSlot(kAutoMedia, 1);
  Quality().SetSlot(kAutoMediaWork, 1);
  Check();
  Enable(IDC_MEDIA_LIST, false);
  InvalidateSummary(kQualityR2);
  InvalidateSummary(kQualityR3);
}

void QualityPropPage::OnMediaChosen() {
  SetCheck(IDC_MEDIA_CHOSEN, true);
  SetCheck(IDC_MEDIA_AUTO, false);
  // If automatic stayed in the settings, ShowMediaControls would check the automatic radio again
  // at the next paint. A specific paper type is kept.
  if (Paper().GetMediaType() == prefs::kAutomaticMedia) {
    Paper().SetMediaType(prefs::kPlainMedia);
    Check();
  }
  Enable(IDC_MEDIA_LIST, true);
  Quality().SetSlot(kAutoMedia, 0);
  Quality().SetSlot(kAutoMediaWork, 0);
  Check();
  InvalidateSummary(kQualityR2);
}

// Applies the selected paper type together with what it implies for layout, mirroring and paper
// size. With no selection the media value is 0, which ends in the last branch: plain paper with
// the saved size.
void QualityPropPage::OnMediaListChange() {
  const int at = MediaSelection();
  const LONG d = at < 0 ? 0 : MediaData(at);
  // The settings still hold the previous type here, so mirroring left from iron-on paper is
  // cleared before the new type is stored.
  if (Paper().GetMediaType() == prefs::kIronOnMedia) {
    Layout().SetMirror(0);
    Check();
    InvalidateSummary(kQualityR3);
  }
  if (d == prefs::kPlainMedia || d == prefs::kCoatedMedia || d == prefs::kCardStockMedia) {
    SetMediaWithTrays(d);
  } else if (d == prefs::kTransparencyMedia) {
    SetMediaWithTrays(d);
    MediaRules();
  } else if (d == prefs::kGlossyMedia || (d >= 265 && d <= 268)) {
    SetMediaWithTrays(d);
    MediaRules();
    InvalidateSummary(kQualityR3);
    InvalidateSummary(kQualityR6);
  } else if (d == prefs::kIronOnMedia) {
    // Tested before the layout is reset on the next line, since afterwards the booklet could no
    // longer be recognised.
    if (Layout().GetJFOption() == kLayoutBooklet) Layout().SetDuplex(1);
    Layout().SetJFOption(0);
    SetMediaWithTrays(d);
    MediaRules();
    // Comes after MediaRules, which clears mirroring and may turn iron-on back into plain paper;
    // hence the media type is read again instead of using `d`.
    if (!(Paper().GetPaperCategory() & prefs::kBorderlessCategory) && Paper().GetMediaType() == prefs::kIronOnMedia)
      Layout().SetMirror(1);
    InvalidateSummary(kQualityR3);
    InvalidateSummary(kQualityR6);
  } else {
    Paper().SetMediaType(prefs::kPlainMedia);
    Paper().SetPaperSize(Paper().GetSavedPaperSize());
  }
  // Read only now because the branches above may have changed the size. A booklet on size 5, for
  // example, moves to the default plain size, while 1 and 9 stay.
  const LONG size = Paper().GetPaperSize();
  if (Layout().GetJFOption() == kLayoutBooklet && size != kPaperLetter && size != kPaperA4)
    Paper().SetPaperSize(m_pManager->GetDefaultPlainSize());
  InvalidateSummary(kQualityR2);
  if (m_bSensing) {
    // Keeps the saved quality equal to the one in force after the media change, because Refresh
    // restores from the saved slot.
    Quality().SetSlot(kSavePrintQuality, Quality().GetSlot(kPrintQuality));
    Check();
  }
  // Repaints the whole page, which takes the controls through UpdateControls.
  Invalidate();
}

// Resolves combinations of paper type and paper category. Expects the new media type to be stored
// already. Category and media are read once at the start, so the later tests judge the state on
// entry even after the category has been rewritten.
void QualityPropPage::MediaRules() {
  const LONG category = Paper().GetPaperCategory();
  const LONG media = Paper().GetMediaType();
  if (category & prefs::kBannerCategory) {
    // A banner category brings back the saved values of these four slots, whichever media type led
    // here.
    for (auto [slot, saved] : {std::pair{kCollate, kSaveCollate}, std::pair{kCopies, kSaveCopies},
                               std::pair{kOrientation, kSaveOrientation}, std::pair{kPageOrder, kSavePageOrder}}) {
      Quality().SetSlot(slot, Quality().GetSlot(saved));
      Check();
    }
  }
  // OnMediaListChange sets mirroring again afterwards if iron-on paper is kept and the category is
  // not borderless.
  if (media == prefs::kIronOnMedia) Layout().SetMirror(0);
  const bool photo =
      media == prefs::kTransparencyMedia || media == prefs::kGlossyMedia || (media >= 265 && media <= 268);
  if ((category & prefs::kBannerCategory) && photo) {
    // Photo paper and transparencies end the banner: current and saved size both get the default,
    // so a later return to the saved size cannot bring the banner size back.
    Paper().SetPaperSize(m_pManager->GetDefaultPlainSize());
    Paper().SetSavedPaperSize(m_pManager->GetDefaultPlainSize());
    Paper().SetPaperCategory(0);
    Paper().SetWorkValue(0);
    InvalidateSummary(kQualityR3);
    InvalidateSummary(kQualityR6);
  } else if ((category & prefs::kBannerCategory) && media == prefs::kIronOnMedia) {
    // Iron-on paper returns to the size and the category remembered from before, the latter held
    // in the work value.
    Paper().SetPaperSize(Paper().GetSavedPaperSize());
    Paper().SetPaperCategory(Paper().GetWorkValue());
  }
  // Read again, since either branch above may have replaced the size.
  const LONG size = Paper().GetPaperSize();
  if (Layout().GetJFOption() == kLayoutBooklet && size != kPaperLetter && size != kPaperA4) {
    Paper().SetPaperSize(m_pManager->GetDefaultPlainSize());
    Paper().SetSavedPaperSize(m_pManager->GetDefaultPlainSize());
  }
  // Iron-on paper does not go with a borderless category, so the type falls back to plain and the
  // selection follows. The sensing page takes the first entry, the other looks for plain paper by
  // value.
  if (media == prefs::kIronOnMedia && (category & prefs::kBorderlessCategory)) {
    Paper().SetMediaType(prefs::kPlainMedia);
    if (m_bSensing) SelectMediaAt(0);
    else SelectMediaEntry(prefs::kPlainMedia);
  }
}

// The list entry of a media type is found by its item data, so that an
// edition without some entries still selects the right one.
void QualityPropPage::SelectMediaEntry(LONG media) {
  // Stops at the first match; without one, the current selection remains.
  const int count = static_cast<int>(MediaMessage(CB_GETCOUNT, LB_GETCOUNT));
  for (int i = 0; i < count; ++i) {
    if (MediaData(i) == media) {
      SelectMediaAt(i);
      return;
    }
  }
}

// Derives both radios, the list's enabled state and its selection from the stored media type
// alone, so they cannot disagree. Automatic media shows the first entry in a disabled list.
void QualityPropPage::ShowMediaControls() {
  const LONG media = Paper().GetMediaType();
  const bool automatic = media == prefs::kAutomaticMedia;
  SetCheck(IDC_MEDIA_AUTO, automatic);
  SetCheck(IDC_MEDIA_CHOSEN, !automatic);
  Enable(IDC_MEDIA_LIST, !automatic);
  if (automatic) SelectMediaAt(0);
  else SelectMediaEntry(media);
}

// Does more than paint: after the background is drawn, the controls are brought in line with the
// settings.
BOOL QualityPropPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  {
    // Drawing goes through this object in a block of its own, so it is destroyed before the
    // controls are updated below.
    CMemDC dc(target, client);
    m_palette.Use(&dc);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    DrawSeparators(&dc);
    if (CWnd* place = GetDlgItem(IDC_COPIES_PICTURE)) {
      CRect rect;
      // The placeholder is hidden but still has a position, which is converted from screen to page
      // coordinates for drawing.
      place->GetWindowRect(&rect);
      ScreenToClient(&rect);
      // CopiesPicture returns IDB_COPIES_FIRST plus 0 to 5, so the array needs six pictures.
      m_copiesPictures[CopiesPicture() - IDB_COPIES_FIRST].TransBlt(&dc, rect.left, rect.top, 0, 0);
    }
    for (CGUILink* link : {&m_sensedLink, &m_helpLink})
      if (link->m_hWnd && link->IsWindowVisible()) link->DrawButton(&dc);
  }
  if (m_bFirstPaint && m_pManager) {
    // Writes the count while the first-paint flag is still set, so OnCopiesChange ignores it; from
    // the next line on, edits count.
    ShowCopies();
    m_bFirstPaint = FALSE;
  }
  if (m_pManager) UpdateControls();
  // Reports the background as erased, so that the default fill does not paint over the drawing.
  return TRUE;
}

// Chooses by count, collation and order. Three copies, collated, with order 1 give offset 5; a
// single copy gives 3 for order 1 and 2 otherwise. Offset 2 also covers a missing manager and
// unexpected slot values.
UINT QualityPropPage::CopiesPicture() const {
  const LONG collate = m_pManager ? m_pManager->Quality().GetSlot(kCollate) : 0;
  const LONG order = m_pManager ? m_pManager->Quality().GetSlot(kPageOrder) : 0;
  if (m_lCopies >= 2) {
    if (collate == 0 && order == 2) return IDB_COPIES_FIRST;
    if (collate == 0 && order == 1) return IDB_COPIES_FIRST + 1;
    if (collate == 1 && order == 2) return IDB_COPIES_FIRST + 4;
    if (collate == 1 && order == 1) return IDB_COPIES_FIRST + 5;
  } else if (m_lCopies == 1 && order == 1) {
    return IDB_COPIES_FIRST + 3;
  }
  return IDB_COPIES_FIRST + 2;
}

// Etched lines: a shadow line 3 pixels and a highlight line 2 pixels before
// the middle of the control that marks the line.
void QualityPropPage::DrawSeparators(CDC* dc) {
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  // Works for hidden controls too, and gives an empty rectangle at the origin if the control does
  // not exist.
  auto placeOf = [this](UINT id) {
    CRect rect;
    if (CWnd* control = GetDlgItem(id)) {
      control->GetWindowRect(&rect);
      ScreenToClient(&rect);
    }
    return rect;
  };
  auto horizontal = [&](int y, int from, int to) {
    CPen* old = dc->SelectObject(&shadow);
    dc->MoveTo(from, y - 3);
    dc->LineTo(to, y - 3);
    dc->SelectObject(&light);
    dc->MoveTo(from, y - 2);
    dc->LineTo(to, y - 2);
    // The previous pen goes back in before the local pens are destroyed, as a pen must not be
    // deleted while selected.
    dc->SelectObject(old);
  };
  CRect client;
  GetClientRect(&client);
  const CRect vertical = placeOf(IDC_SEPARATOR_VERTICAL);
  // A control from 200 to 210 gives 205, so the lines run at 202 and 203; the same middle also
  // limits the quality heading's line.
  const int x = vertical.left + (vertical.right - vertical.left) / 2;
  CPen* old = dc->SelectObject(&shadow);
  dc->MoveTo(x - 3, 15);
  dc->LineTo(x - 3, client.bottom - 10);
  dc->SelectObject(&light);
  dc->MoveTo(x - 2, 15);
  dc->LineTo(x - 2, client.bottom - 10);
  dc->SelectObject(old);
  for (UINT id : {IDC_SEPARATOR_COPIES, IDC_SEPARATOR_SHARPENING}) {
    if (id == IDC_SEPARATOR_SHARPENING && !qualityOption("IDO_IMAGE_SHARPENING", 1)) continue;
    const CRect place = placeOf(id);
    horizontal(place.top + (place.bottom - place.top) / 2, place.left, place.right);
  }
  DWORD minimum = 0;
  PrefsLibrary::Instance().Product().GetSetting("IDO_MIN_SEPARATORLINELENGTH", minimum);
  struct HeadingLine {
    UINT heading;
    int end;
  };
  const HeadingLine lines[] = {
      {IDC_HEADING_QUALITY, x - 10}, {IDC_HEADING_MEDIA, client.right - 10}, {IDC_HEADING_COPIES, client.right - 10}};
  // Text is measured with the selected font, so the headings' bold font has to be in place before
  // the widths are taken.
  CFont* oldFont = dc->SelectObject(m_boldFont.GetFont());
  std::array<std::pair<int, int>, 3> spans{};
  std::array<int, 3> ys{};
  bool allLong = true;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const CRect place = placeOf(lines[i].heading);
    CString text;
    GetDlgItemText(lines[i].heading, text);
    // The line starts 5 pixels after the text: a heading at 20 that is 80 wide gives 105.
    const int start = place.left + dc->GetTextExtent(text).cx + 5;
    spans[i] = {start, lines[i].end};
    ys[i] = place.top + (place.bottom - place.top) / 2;
    // One line that is too short drops all three. With a minimum of 30, a line from 105 to 130 has
    // only 25 pixels and none is drawn, so drawing waits until all are measured.
    if (lines[i].end - start < static_cast<int>(minimum)) allLong = false;
  }
  dc->SelectObject(oldFont);
  if (allLong)
    for (std::size_t i = 0; i < std::size(lines); ++i) horizontal(ys[i], spans[i].first, spans[i].second);
}

// What the controls show and allow follows the settings at every paint.
void QualityPropPage::UpdateControls() {
  // Only reads settings and sets control states. Setting check marks and the list selection by
  // message sends no click or change notice, so the command handlers are not triggered from a
  // paint.
  const LONG layout = Layout().GetJFOption();
  const LONG category = Paper().GetPaperCategory();
  const LONG duplex = Layout().GetDuplex();
  // Booklet, poster, banner and duplex modes 2 and 3 lock collation and page order. The copies box
  // is stricter to lose: only poster and banner disable it.
  const bool fixedOrder = layout == kLayoutBooklet || layout == kLayoutPoster || (category & prefs::kBannerCategory) ||
                          duplex == 2 || duplex == 3;
  Enable(IDC_COLLATE, !fixedOrder && m_lCopies != 1);
  Enable(IDC_PAGE_ORDER, !fixedOrder);
  const bool copies = !(layout == kLayoutPoster || (category & prefs::kBannerCategory));
  Enable(IDC_COPIES, copies);
  Enable(IDC_COPIES_LABEL, copies);
  SetCheck(IDC_COLLATE, Quality().GetSlot(kCollate) == 1);
  SetCheck(IDC_PAGE_ORDER, Quality().GetSlot(kPageOrder) == 1);
  // Uses the extra paper value, not the colour mode; Refresh and OnGrayscale keep the two in step.
  SetCheck(IDC_GRAYSCALE, Paper().GetExtraPaperValue2() == 1);
  SetCheck(IDC_SHARPENING, Quality().GetSlot(kAutoImageSharpening) == 1);
  ShowQuality(Quality().GetSlot(kPrintQuality), false);
  if (m_bSensing) ShowMediaControls();
  else SelectMediaEntry(Paper().GetMediaType());
}

// With Alt a letter is always tried; without it, only if the focused control does not take the key
// as typing. Codes up to 0x20, such as Tab, Enter, Escape and Space, stay with the base class, as
// do letters nobody handles.
BOOL QualityPropPage::PreTranslateMessage(MSG* message) {
  const bool letter = message->message == WM_SYSKEYDOWN || (message->message == WM_KEYDOWN && !FocusTypesKey(message));
  if (letter && message->wParam > 0x20 && HandleKey(static_cast<UINT>(message->wParam))) return TRUE;
  return PrefsPropPage::PreTranslateMessage(message);
}

// Does what a click on the letter's control would do, then moves the focus there. TRUE means the
// key is used up; FALSE lets the base class see it, for instance when the control is disabled.
BOOL QualityPropPage::HandleKey(UINT key) {
  if (!m_pManager) return FALSE;
  if (const UINT control = ControlOfLetter(key)) {
    CWnd* window = GetDlgItem(control);
    if (!window) return FALSE;
    switch (control) {
      case IDC_GRAYSCALE:
        OnGrayscale();
        break;
      case IDC_COLLATE:
        if (!window->IsWindowEnabled()) return FALSE;
        // The letter is used up without effect while there is one copy.
        if (m_lCopies < 2) return TRUE;
        OnCollate();
        break;
      case IDC_PAGE_ORDER:
        if (!window->IsWindowEnabled()) return FALSE;
        OnPageOrder();
        break;
      case IDC_COPIES_LABEL:
        // The label cannot take input, so its letter selects the whole text of the copies box and
        // moves the focus there.
        SendDlgItemMessage(IDC_COPIES, EM_SETSEL, 0, -1);
        GetDlgItem(IDC_COPIES)->SetFocus();
        return TRUE;
      case IDC_MEDIA_AUTO:
        if (!window->IsWindowEnabled()) return FALSE;
        OnMediaAuto();
        break;
      case IDC_MEDIA_CHOSEN:
        OnMediaChosen();
        // The list was enabled just before by OnMediaChosen; a disabled window could not take the
        // focus.
        GetDlgItem(IDC_MEDIA_LIST)->SetFocus();
        return TRUE;
      case IDC_SHARPENING:
        if (!qualityOption("IDO_IMAGE_SHARPENING", 1)) return FALSE;
        OnSharpening();
        break;
      case IDC_QUALITY_MAXIMUM:
        // The radio may exist but be hidden by OnInitDialog, in which case its letter must not
        // select the quality.
        if (!window->IsWindowVisible()) return FALSE;
        OnQuality(-4);
        break;
      // The remaining quality radios are looked up in the table; a control not found there only
      // receives the focus.
      default:
        for (const QualityRadio& each : kQualityRadios)
          if (each.radio == control) OnQuality(each.quality);
        break;
    }
    window->SetFocus();
    return TRUE;
  }
  return FALSE;
}

BOOL QualityPropPage::OnHelpInfo(HELPINFO* info) {
  if (m_pManager && info) PopupHelp(m_hWnd, *m_pManager, m_bSensing ? kPopupTopics : kListPopupTopics, info->iCtrlId);
  return TRUE;
}

void QualityPropPage::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (!m_pManager) return;
  // A copy, because the sharpening pairs may be appended and the shared constant lists have to
  // stay unchanged.
  std::vector<HelpTopic> topics = m_bSensing ? kMenuTopics : kListMenuTopics;
  const std::vector<HelpTopic>& sharpening = m_bSensing ? kSharpeningMenuTopics : kListSharpeningMenuTopics;
  if (!qualityOption("IDO_IMAGE_SHARPENING", 0)) topics.insert(topics.end(), sharpening.begin(), sharpening.end());
  // Without a window the page itself stands in as the place the help was asked for.
  ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, topics);
}

void QualityPropPage::OnSensedLink() {
  if (m_pManager) StartStatusTopic(*m_pManager, kPaperTypeTopic);
}

void QualityPropPage::OnHelpLink() {
  if (!m_pManager) return;
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), 1, kQualityHelpTopic, g_strHelpWindowMain,
               m_pManager->GetSerialNumber());
}

// Does nothing without a window or without the control, so callers may name controls that only one
// variant has.
void QualityPropPage::Enable(UINT id, bool enabled) {
  if (CWnd* control = m_hWnd ? GetDlgItem(id) : nullptr) control->EnableWindow(enabled ? TRUE : FALSE);
}

// Sets the mark without sending a click, so no command handler runs.
void QualityPropPage::SetCheck(UINT id, bool checked) {
  if (m_hWnd) CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// Without a window this is false, the same as for an unchecked control.
bool QualityPropPage::IsChecked(UINT id) { return m_hWnd && IsDlgButtonChecked(id) == BST_CHECKED; }

void QualityPropPage::InvalidateControl(UINT id) {
  if (CWnd* control = m_hWnd ? GetDlgItem(id) : nullptr) control->Invalidate();
}
