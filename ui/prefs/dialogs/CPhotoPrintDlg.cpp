/*
 * Runs the photo printing dialog, which edits the record behind the manager while it is open:
 * quality, borderless printing and the layout option are written as they are clicked. The paper
 * size is different: it waits in m_lChosenSize, and OnOK writes it. OnInitDialog copies the Paper,
 * Quality and Layout groups before it changes them, and OnCancel assigns those copies back. The
 * borderless bit of the paper category decides which size table fills the list, how a list entry
 * is turned into a size and which preview picture shows, so that bit has to be written before any
 * of these run.
 */
#include "ui/prefs/dialogs/CPhotoPrintDlg.h"

#include "ui/prefs/core/DialogPanels.h"
#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/pages/CCustomPaperDlg.h"
#include "ui/prefs/pages/CPaperSizeList.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/RaisedFrame.h"
#include "ui/util/SharedConstants.h"

#include <memory>
#include <span>

using namespace prefs;

namespace {

using namespace pp::slots;

constexpr DWORD kQualityHelpTopic = 42;
constexpr DWORD kPhotoHelpTopic = 154;
constexpr LONG kGlossy = 3;
constexpr LONG kAutomaticMedia = 257;
// Stored in the print quality slot just like the -4 to -2 of the other choices.
constexpr LONG kAutomaticQuality = -99;

// One size of the list. The string id in text is also the list entry's item data, so it is the key
// that leads from a chosen entry back to its size. It therefore has to be unique within its table.
struct SizeEntry {
  const char* option;
  UINT text;
  LONG size;
};
constexpr SizeEntry kPlainSizes[] = {
    {"IDO_PS_LETTER", 63, 1},     {"IDO_PS_LEGAL", 64, 5},
    {"IDO_PS_EXECUTIVE", 65, 7},  {"IDO_PS_INDEXCARD", 66, 257},
    {"IDO_PS_POSTCARD", 67, 258}, {"IDO_PS_A4", 68, 9},
    {"IDO_PS_B5", 69, 13},        {"IDO_PS_A5", 70, 11},
    {"IDO_PS_STATEMENT", 97, 6},  {"IDO_PS_A6CARD", 71, 266},
    {"IDO_PS_HAGAKI", 72, 300},   {"IDO_PS_L", 453, 294},
    {"IDO_PS_2L", 455, 295},      {"IDO_PS_312X5", 498, 306},
    {"IDO_PS_5X7", 499, 307},     {"IDO_PS_CUSTOMSIZE", 73, CPaperSizeList::kCustomSize}};
// Borderless sizes have their own numbers and strings: A4 is 9 with string 68 in the plain table,
// but 297 with string 464 here. A size must therefore be looked up in the table that matches the
// current category.
constexpr SizeEntry kBorderlessSizes[] = {
    {"IDO_E2ES_LETTER", 462, 296}, {"IDO_E2ES_LEGAL", 540, 308}, {"IDO_E2ES_A4", 464, 297},
    {"IDO_E2ES_A5", 466, 298},     {"IDO_E2ES_A6", 468, 299},    {"IDO_E2ES_4X6", 472, 301},
    {"IDO_E2ES_HAGAKI", 470, 271}, {"IDO_E2ES_312X5", 474, 302}, {"IDO_E2ES_5X7", 476, 303},
    {"IDO_E2ES_L", 478, 304},      {"IDO_E2ES_2L", 480, 305}};
// The fallbacks stand in when a size or a list entry has no row in its table. Each text and size
// pair must name the same row, as 63 and 1 do, or the list would show one size and store another.
constexpr UINT kPlainFallbackText = 63;
constexpr LONG kPlainFallbackSize = 1;
constexpr UINT kBorderlessFallbackText = 462;
constexpr LONG kBorderlessFallbackSize = 296;

struct QualityChoice {
  UINT radio;
  UINT picture;
  LONG quality;
};
constexpr QualityChoice kPhotoQualities[] = {{IDC_PHOTO_AUTOMATIC, IDC_PHOTO_AUTOMATIC_PICTURE, kAutomaticQuality},
                                             {IDC_PHOTO_MAXIMUM, IDC_PHOTO_MAXIMUM_PICTURE, -4},
                                             {IDC_PHOTO_BEST, IDC_PHOTO_BEST_PICTURE, -3},
                                             {IDC_PHOTO_NORMAL, IDC_PHOTO_NORMAL_PICTURE, -2}};
// In the order of m_panels, which OnInitDialog and OnMouseMove pair with these ids by index.
constexpr UINT kPhotoPanels[3] = {IDC_PHOTO_TIP1, IDC_PHOTO_TIP2, IDC_PHOTO_TIP3};

// Adds the sizes the edition offers to the list, each with its string as
// its data.
void fillSizes(CWnd* list, std::span<const SizeEntry> sizes) {
  if (!list) return;
  for (const SizeEntry& each : sizes) {
    if (!ProductOption(each.option, 1)) continue;
    const CString text = LoadedText(each.text);
    // The index that comes back is where the list placed the string, which in a sorted list need
    // not be the end, so the data is attached through it and not through a running count.
    const auto index = list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    list->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), each.text);
  }
}

// True for 3 and for 265 to 268 inclusive; 264 and the automatic 257 are not among them.
bool photoMedia(LONG media) { return media == 3 || (media >= 265 && media <= 268); }

}  // namespace

// A radio and its picture call OnQuality with the same value. That value must also stand in
// kPhotoQualities, because OnQuality checks the radio whose row matches and clears the others.
BEGIN_MESSAGE_MAP(CPhotoPrintDlg, PaletteTaskDialog)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_CTLCOLOR()
ON_CLICKED_CALL(IDC_PHOTO_MAXIMUM, OnQuality(-4))
ON_CLICKED_CALL(IDC_PHOTO_MAXIMUM_PICTURE, OnQuality(-4))
ON_CLICKED_CALL(IDC_PHOTO_BEST, OnQuality(-3))
ON_CLICKED_CALL(IDC_PHOTO_BEST_PICTURE, OnQuality(-3))
ON_CLICKED_CALL(IDC_PHOTO_NORMAL, OnQuality(-2))
ON_CLICKED_CALL(IDC_PHOTO_NORMAL_PICTURE, OnQuality(-2))
ON_CLICKED_CALL(IDC_PHOTO_AUTOMATIC, OnQuality(kAutomaticQuality))
ON_CLICKED_CALL(IDC_PHOTO_AUTOMATIC_PICTURE, OnQuality(kAutomaticQuality))
ON_BN_CLICKED(IDC_PHOTO_BORDERLESS, OnBorderless)
ON_CBN_SELCHANGE(IDC_PHOTO_SIZE, OnSizeChosen)
ON_BN_CLICKED(IDC_PHOTO_QUALITY_HELP, OnQualityHelp)
ON_BN_CLICKED(IDC_PHOTO_HELP, OnHelpButton)
END_MESSAGE_MAP()

CPhotoPrintDlg::CPhotoPrintDlg() : PaletteTaskDialog(IDD_PHOTO_PRINT) {}

// Reads the category in the record, not the check box, so after a click the answer changes only
// once OnBorderless has written the category. Without a manager it is false.
bool CPhotoPrintDlg::Borderless() const {
  return m_pManager && (m_pManager->Paper().GetSlot(kPaperCategory) & kBorderlessCategory) != 0;
}

BOOL CPhotoPrintDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pManager) return TRUE;
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();

  SetWindowText(LoadedText(IDS_PHOTO_TITLE));
  m_boldFont.SetBold(TRUE);
  const bool best = !ProductOption("IDO_SUPPORT_BESTPRINTQUALITY", 0);
  const bool photoQuality = ProductOption("IDO_SUPPORT_PHOTOPRINTQUALITY", 1);
  // Three wordings for the same radio: the best text if best is set, otherwise the photo text if
  // the edition has photo quality, otherwise the high text.
  const UINT bestText = best ? UINT{IDS_QUALITY_BEST} : photoQuality ? UINT{IDS_QUALITY_PHOTO} : UINT{IDS_QUALITY_HIGH};
  const struct {
    UINT control;
    UINT text;
    bool bold;
  } labels[] = {{IDC_PHOTO_AUTOMATIC, IDS_PHOTO_AUTOMATIC, false},
                {IDC_PHOTO_MAXIMUM, best ? UINT{IDS_PHOTO_MAXIMUM} : 0, false},
                {IDC_PHOTO_BEST, bestText, false},
                {IDC_PHOTO_NORMAL, 0, false},
                {IDC_PHOTO_BORDERLESS, IDS_PHOTO_BORDERLESS, false},
                {IDC_PHOTO_SIZE_LABEL, IDS_PHOTO_SIZE_LABEL, false},
                {IDC_PHOTO_QUALITY_TEXT, IDS_PHOTO_QUALITY_TEXT, false},
                {IDC_PHOTO_QUALITY_HELP, IDS_TASK_HELP, true},
                {IDC_PHOTO_HELP, IDS_TASK_HELP, true},
                {IDC_PHOTO_SIZE, 0, false},
                {IDOK, 0, false},
                {IDCANCEL, 0, false}};
  // A text of 0 keeps the caption the control already has and sets only its font.
  for (const auto& each : labels) {
    CWnd* control = GetDlgItem(static_cast<int>(each.control));
    if (!control) continue;
    if (each.text) control->SetWindowText(LoadedText(each.text));
    control->SetFont(each.bold ? m_boldFont.GetFont() : m_font.GetFont());
  }
  const auto show = [this](UINT id, bool shown) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  };
  const auto enable = [this](UINT id, bool enabled) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enabled);
  };
  // Without best, the maximum and normal choices disappear, leaving the automatic one and
  // IDC_PHOTO_BEST under the wording chosen above.
  if (!best) {
    for (UINT id : {IDC_PHOTO_NORMAL, IDC_PHOTO_NORMAL_PICTURE}) {
      show(id, false);
      enable(id, false);
    }
    show(IDC_PHOTO_MAXIMUM, false);
    show(IDC_PHOTO_MAXIMUM_PICTURE, false);
  } else {
    for (UINT id : {IDC_PHOTO_MAXIMUM, IDC_PHOTO_MAXIMUM_PICTURE}) {
      show(id, true);
      enable(id, true);
    }
  }

  // The pictures and the palette come from the bitmap library.
  const HINSTANCE resources = AfxGetResourceHandle();
  // The resource handle is shared by the whole module, so it is switched only while the pictures
  // and the palette load and is put back straight after. With no library the handle in force is
  // used.
  if (const HINSTANCE library = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(library);
  const struct {
    UINT control;
    UINT bitmap;
  } pictures[] = {{IDC_PHOTO_BEST_PICTURE, IDB_PHOTO_BEST},
                  {IDC_PHOTO_AUTOMATIC_PICTURE, IDB_PHOTO_AUTOMATIC},
                  {IDC_PHOTO_MAXIMUM_PICTURE, best ? UINT{IDB_PHOTO_MAXIMUM} : 0},
                  {IDC_PHOTO_NORMAL_PICTURE, best ? UINT{IDB_PHOTO_NORMAL} : 0}};
  // Rows are matched to m_pictures by index, so the table needs a row for each element. A bitmap
  // of 0 still subclasses the control but gives it no picture.
  for (std::size_t i = 0; i < m_pictures.size(); ++i)
    if (m_pictures[i].SubclassDlgItem(pictures[i].control, this) && pictures[i].bitmap)
      m_pictures[i].Initialize(pictures[i].bitmap, kTransparent);
  m_palette.CreatePalette256(IDB_TASK_PALETTE);
  AfxSetResourceHandle(resources);
  if (m_preview.SubclassDlgItem(IDC_PHOTO_PREVIEW, this)) ShowPreview();

  // The copies must be taken before the first Write below. Opening the dialog already changes
  // quality, size and media, and Cancel has to undo that as well.
  m_savedPaper = paper;
  m_savedQuality = quality;
  m_savedLayout = m_pManager->Layout();

  // Only a stored -3 is kept. Any other quality, for example -4, becomes -99 where automatic
  // quality is offered and -3 where it is not, so the dialog opens on one of these two.
  const LONG current = quality.GetSlot(kPrintQuality);
  if (current == -3) {
    CheckDlgButton(IDC_PHOTO_BEST, BST_CHECKED);
  } else if (ProductOption("IDO_AUTO_QUALITY_IMPLEMENTED", 1)) {
    CheckDlgButton(IDC_PHOTO_AUTOMATIC, BST_CHECKED);
    Write(quality, kPrintQuality, kAutomaticQuality);
  } else {
    CheckDlgButton(IDC_PHOTO_BEST, BST_CHECKED);
    Write(quality, kPrintQuality, -3);
  }
  const LONG category = paper.GetSlot(kPaperCategory);
  // Envelope and banner sizes, and size 293, give way to the saved size. The category itself stays
  // until OnOK clears it.
  if ((category & (kEnvelopeCategory | kBannerCategory)) || paper.GetSlot(kPaperSize) == 293)
    Write(paper, kPaperSize, paper.GetSlot(kPaperSavedSize));
  // The media becomes glossy unless it is the automatic 257 and the option is off; only that
  // combination passes through unchanged.
  if (ProductOption("IDO_AUTOMEDIASENSE_AUTOQUALITY", 0) || paper.GetSlot(kPaperMedia) != kAutomaticMedia) {
    quality.SetSlot(kAutoMedia, 0);
    Write(quality, kAutoMediaWork, 0);
    Write(paper, kPaperMedia, kGlossy);
  }

  for (std::size_t i = 0; i < m_panels.size(); ++i) m_panels[i].SubclassDlgItem(kPhotoPanels[i], this);
  const UINT firstTip = !best && photoQuality ? IDS_PHOTO_TIP1_TEXT_PHOTO : IDS_PHOTO_TIP1_TEXT;
  m_panels[0].Initialize(LoadedText(IDS_PHOTO_TIP1), LoadedText(IDS_PHOTO_TIP1_TITLE), LoadedText(firstTip));
  m_panels[1].Initialize(LoadedText(IDS_PHOTO_TIP2), LoadedText(IDS_PHOTO_TIP23_TITLE),
                         LoadedText(IDS_PHOTO_TIP2_TEXT));
  m_panels[2].Initialize(LoadedText(IDS_PHOTO_TIP3), LoadedText(IDS_PHOTO_TIP23_TITLE),
                         LoadedText(IDS_PHOTO_TIP3_TEXT));

  if (Borderless()) {
    CheckDlgButton(IDC_PHOTO_BORDERLESS, BST_CHECKED);
    FillBorderlessSizes();
  } else {
    CheckDlgButton(IDC_PHOTO_BORDERLESS, BST_UNCHECKED);
    FillPaperSizes();
  }
  // The list has to be filled before SelectSize can find an entry. m_lChosenSize starts from the
  // size as adjusted above, so OK without touching the list stores that size.
  m_lChosenSize = paper.GetSlot(kPaperSize);
  SelectSize(m_lChosenSize);
  return TRUE;
}

void CPhotoPrintDlg::ShowPreview() {
  // The library is passed explicitly because the module's resource handle has been restored by the
  // time this runs, both on opening and after each borderless click.
  m_preview.Initialize(Borderless() ? IDB_PHOTO_BORDERLESS : IDB_PHOTO_BORDERED, kTransparent,
                       CTransStaticBmp::InParent, PrefsLibrary::Instance().BitmapLibrary());
}

void CPhotoPrintDlg::FillPaperSizes() { fillSizes(GetDlgItem(IDC_PHOTO_SIZE), kPlainSizes); }

void CPhotoPrintDlg::FillBorderlessSizes() { fillSizes(GetDlgItem(IDC_PHOTO_SIZE), kBorderlessSizes); }

void CPhotoPrintDlg::SelectString(UINT text) {
  CWnd* list = GetDlgItem(IDC_PHOTO_SIZE);
  if (!list) return;
  const CString name = LoadedText(text);
  const auto found =
      list->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
  // If the string is not in the list, for instance because the edition does not offer that size,
  // found is -1 and this clears the selection. Neither message sends a selection change notice, so
  // OnSizeChosen does not run from here.
  list->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
}

// Shows a size in the list without touching the record or m_lChosenSize. With the plain table, 9
// leads to string 68; with the borderless table 9 matches no row and the fallback string 462 is
// selected.
void CPhotoPrintDlg::SelectSize(LONG size) {
  const bool borderless = Borderless();
  UINT text = borderless ? kBorderlessFallbackText : kPlainFallbackText;
  if (borderless) {
    for (const SizeEntry& each : kBorderlessSizes)
      if (each.size == size) text = each.text;
  } else {
    for (const SizeEntry& each : kPlainSizes)
      if (each.size == size) text = each.text;
  }
  SelectString(text);
}

void CPhotoPrintDlg::OnQuality(LONG quality) {
  // Every radio is set by hand because a click on a picture does not check the radio beside it.
  for (const QualityChoice& each : kPhotoQualities)
    CheckDlgButton(each.radio, each.quality == quality ? BST_CHECKED : BST_UNCHECKED);
  if (m_pManager) Write(m_pManager->Quality(), kPrintQuality, quality);
}

void CPhotoPrintDlg::OnBorderless() {
  if (!m_pManager) return;
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  const bool borderless = IsDlgButtonChecked(IDC_PHOTO_BORDERLESS) == BST_CHECKED;
  // Emptied first, since the fill functions only add and the entries of the other table would
  // otherwise remain.
  if (CWnd* list = GetDlgItem(IDC_PHOTO_SIZE)) list->SendMessage(CB_RESETCONTENT);
  if (borderless) {
    FillBorderlessSizes();
    Write(paper, kPaperCategory, kBorderlessCategory);
    Write(m_pManager->Layout(), kLayoutJFOption, 0);
    if (!(paper.GetSlot(kPaperCategory) & kEnvelopeCategory))
      Write(quality, kSaveOrientation, quality.GetSlot(kOrientation));
    Write(quality, kSaveCopies, quality.GetSlot(kCopies));
    Write(paper, kPaperSize, m_pManager->GetDefaultBorderlessSize());
    // The default is read back to choose the entry: 296 selects string 462, anything else selects
    // 464 and takes 297. m_lChosenSize follows the entry shown, as it is what OK stores.
    const bool letter = paper.GetSlot(kPaperSize) == 296;
    SelectString(letter ? 462 : 464);
    m_lChosenSize = letter ? 296 : 297;
  } else {
    FillPaperSizes();
    Write(paper, kPaperCategory, 0);
    Write(m_pManager->Layout(), kLayoutJFOption, 0);
    Write(paper, kPaperSize, m_pManager->GetDefaultPlainSize());
    // Same scheme with the plain numbers: 1 selects string 63, anything else selects 68 and takes
    // 9.
    const bool letter = paper.GetSlot(kPaperSize) == 1;
    SelectString(letter ? 63 : 68);
    m_lChosenSize = letter ? 1 : 9;
  }
  // Must come after the category is written, as ShowPreview picks its picture by it. The preview
  // is painted in OnEraseBkgnd, so its area is invalidated with erasing on.
  if (m_preview.m_hWnd) ShowPreview();
  const CRect preview = DialogItemRect(*this, IDC_PHOTO_PREVIEW);
  InvalidateRect(&preview, TRUE);
}

void CPhotoPrintDlg::OnSizeChosen() {
  CWnd* list = GetDlgItem(IDC_PHOTO_SIZE);
  if (!list || !m_pManager) return;
  const auto index = list->SendMessage(CB_GETCURSEL);
  // With nothing selected the text is 0, which matches no row, so the fallback size is taken.
  const auto text = static_cast<UINT>(index >= 0 ? list->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)) : 0);
  if (Borderless()) {
    LONG size = kBorderlessFallbackSize;
    for (const SizeEntry& each : kBorderlessSizes)
      if (each.text == text) size = each.size;
    m_lChosenSize = size;
    return;
  }
  Write(m_pManager->Layout(), kLayoutJFOption, 0);
  LONG size = kPlainFallbackSize;
  for (const SizeEntry& each : kPlainSizes)
    if (each.text == text) size = each.size;
  if (size != CPaperSizeList::kCustomSize) {
    m_lChosenSize = size;
    return;
  }
  // A cancelled custom size leaves the size chosen before, in the list and
  // for OK.
  const LONG before = m_lChosenSize;
  // The custom size counts as chosen while its dialog runs. On cancel both the member and the list
  // go back, because the list already shows the custom entry by then.
  m_lChosenSize = CPaperSizeList::kCustomSize;
  if (!ChooseCustomSize()) {
    m_lChosenSize = before;
    SelectSize(before);
  }
}

// Returns whether the custom size was confirmed. It uses m_pManager unchecked, so the caller must
// have tested it, as OnSizeChosen does.
bool CPhotoPrintDlg::ChooseCustomSize() {
  auto dialog = std::make_unique<CCustomPaperDlg>();
  dialog->SetManager(m_pManager);
  const bool chosen = dialog->DoModal() == IDOK;
  PPSettingGroup& paper = m_pManager->Paper();
  // The record keeps no custom size that was not confirmed.
  if (!chosen && paper.GetSlot(kPaperSize) == CPaperSizeList::kCustomSize) {
    // The saved size is replaced by the default envelope for an envelope category or, failing
    // that, by the default plain size for photo media. With the glossy media 3 set on opening and
    // no envelope, the default plain size is written.
    LONG size = paper.GetSlot(kPaperSavedSize);
    if (paper.GetSlot(kPaperCategory) & kEnvelopeCategory) size = paper.GetSlot(kPaperDefaultEnvelope);
    else if (photoMedia(paper.GetSlot(kPaperMedia))) size = paper.GetSlot(kPaperDefaultPlain);
    Write(paper, kPaperSize, size);
  }
  return chosen;
}

void CPhotoPrintDlg::OnOK() {
  if (m_pManager) {
    PPSettingGroup& paper = m_pManager->Paper();
    PPSettingGroup& quality = m_pManager->Quality();
    PPSettingGroup& layout = m_pManager->Layout();
    // Comes before the category is copied to the previous category below, so that an envelope or
    // banner category is not remembered there.
    if (paper.GetSlot(kPaperCategory) & (kEnvelopeCategory | kBannerCategory)) Write(paper, kPaperCategory, 0);
    Write(paper, kPaperSize, m_lChosenSize);
    Write(quality, kSavePrintQuality, quality.GetSlot(kPrintQuality));
    Write(paper, kPaperPreviousCategory, paper.GetSlot(kPaperCategory));
    Write(paper, kPaperSavedMedia, paper.GetSlot(kPaperMedia));
    Write(layout, kLayoutDuplex, 1);
    Write(quality, kPageOrder, 2);
    Write(layout, kLayoutMirror, 0);
    Write(quality, kCollate, 0);
    const LONG source = paper.GetSlot(kPaperSource);
    // A source other than 1 is kept before it is replaced: source 4 leaves 4 saved and 1 in force.
    // A later OK then finds 1 and leaves the saved 4 alone, where an unconditional copy would
    // overwrite it.
    if (source != 1) {
      Write(paper, kPaperSavedSource, source);
      Write(paper, kPaperSource, 1);
    }
    if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  }
  EndDialog(IDOK);
}

// Everything opening, the dialog and the custom size dialog wrote goes
// back as it was.
void CPhotoPrintDlg::OnCancel() {
  if (m_pManager) {
    m_pManager->Paper() = m_savedPaper;
    m_pManager->Quality() = m_savedQuality;
    m_pManager->Layout() = m_savedLayout;
    // Runs once all three groups are back, so that it works on the complete former record and not
    // on a mixture.
    m_pManager->CheckConflicts();
    if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
  }
  EndDialog(IDCANCEL);
}

void CPhotoPrintDlg::OnQualityHelp() {
  if (!m_pManager) return;
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), 1, kQualityHelpTopic, g_strHelpWindowHowTo,
               m_pManager->GetSerialNumber());
}

void CPhotoPrintDlg::OnHelpButton() {
  if (!m_pManager) return;
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), 1, kPhotoHelpTopic, g_strHelpWindowHowTo,
               m_pManager->GetSerialNumber());
}

// The shadow-coloured dialog with its controls on a raised face-coloured
// panel and the preview of bordered or borderless printing.
BOOL CPhotoPrintDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  ui::util::usePalette(&memory, m_palette);
  // Drawn from back to front, each step covering part of the one before: shadow colour,
  // face-coloured panel, its frame, then the preview.
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect panel = DialogItemRect(*this, IDC_PHOTO_PANEL);
  memory->FillSolidRect(&panel, ::GetSysColor(COLOR_BTNFACE));
  ui::util::drawRaisedFrame(&memory, panel);
  if (m_preview.m_hWnd) m_preview.DrawBmp(&memory);
  return FALSE;
}

void CPhotoPrintDlg::OnMouseMove(UINT flags, CPoint point) {
  HighlightPanelUnder(*this, m_panels, kPhotoPanels, point);
  CDialog::OnMouseMove(flags, point);
}

// The panel and the picture are drawn by the dialog's own background.
HBRUSH CPhotoPrintDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (kind == CTLCOLOR_STATIC && window) {
    const int id = window->GetDlgCtrlID();
    // The empty brush keeps these two controls from filling their area over what OnEraseBkgnd has
    // drawn there.
    if (id == IDC_PHOTO_PREVIEW || id == IDC_PHOTO_PANEL) return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return CDialog::OnCtlColor(dc, window, kind);
}
