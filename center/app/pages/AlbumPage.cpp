/*
 * Runs the album page: the user picks a paper and a template, fills its frames with pictures, and
 * prints or saves the result. The paper choice sets an index and a page size, from which
 * RegenerateTemplates builds the template list and CreateSelectedTemplate lays out the album
 * control. The page switches between an intro view and a template view, and m_bIntroView tells
 * which is up. The album reports back by window messages, whose handlers enable the links and
 * buttons. The page paints those controls in its own background, so a change of their state needs
 * a repaint of the page.
 */
#include "center/app/pages/AlbumPage.h"

#include "center/app/pages/AlbumActionDlg.h"
#include "center/app/pages/FilePreviewPage.h"
#include "center/app/settings/AdvPrintSettings.h"
#include "center/app/shell/AIOGuiLog.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/IPTKInterface.h"
#include "center/util/QzvFileDialog.h"
#include "center/util/UtilFunc.h"
#include "center/util/templates/FilledTemplateList.h"
#include "ui/util/CMemDC.h"

#include <cstdlib>
#include <iterator>

// Named apart: the folder's sources compile in batches.
namespace album_page {

constexpr UINT kTemplate = 2124;
constexpr COLORREF kTransparent = 0x00FF00;
// A COLORREF has red in its lowest byte, so this is red 0x62, green 0x7A, blue 0xB6.
constexpr COLORREF kLinkColour = 0xB67A62;
constexpr COLORREF kShadow = 0xC0C0C0;
constexpr int kShadowWidth = 4;
constexpr int kPhotoList = 2;
constexpr int kPageKind = 3;
constexpr int kAdvancedPaperPage = 4;
constexpr DWORD kMultiLine = 0x2000;  // BS_MULTILINE

enum ControlId : int {
  kBackButton = 1010,
  kActionButton = 1011,
  kHeaderBitmap = 1104,
  kAlbum = 2074,
  kTemplateList = 2076,
  kPaperList = 2088,
  kRememberBox = 2099,
  kPreviousButton = 2169,
  kNextButton = 2171,
  kDeleteButton = 2170,
  kAdvancedLink = 2057,
  kLayoutLink = 2103,
  // This id, 1013 and 2016 also occur in the layout dialog. They do not clash, since a control id
  // only has to be unique within its own parent window.
  kRotateLink = 1012,
  kClearLink = 1013,
  kSaveLink = 2016,
  kIntroPicture = 2104,
  kIntroTitle = 2096,
  kIntroText = 2097,
  kIntroNote = 2098,
  kDescription = 2092,
  kPageCounter = 2172,
  kPaperCaption = 2073,
  kLayoutCaption = 2075,
  kDragCaption = 2077,
  kSaveCaption = 2078,
  kSpareCaption = 2091,
  kAlbumCaption = 2139,
};

enum StringId : UINT {
  kIntroDescription = 3838,
  kNoTemplate = 3874,
  kPageCounterText = 3934,
};

constexpr UINT kIntroBitmap = 2258, kPlaceholderBitmap = 2257;
constexpr int kPlaceholderSize = 64;
// Each set holds the two pictures for Initialize and then the one for the disabled state;
// initPageButton relies on this order.
constexpr UINT kPreviousBitmaps[3] = {2098, 2099, 2097};
constexpr UINT kNextBitmaps[3] = {3939, 3940, 3938};
constexpr UINT kDeleteBitmaps[3] = {3936, 3937, 3935};

// The main window's request for a left page (wParam 3: the file preview),
// and the file preview's deselect-all command.
constexpr UINT kMsgGetLeftPage = 1541;
constexpr WPARAM kFilePreviewPage = 3;
constexpr int kDeselectAllCommand = 1025;

// Two backslashes at run time. They join the template description and the paper text in the
// remembered value, so the stored form is A\\B for description A and paper B.
constexpr char kSeparator[] = "\\\\";
// Pairs of label and pattern split by bars, with two bars at the end, as the MFC file dialog
// expects.
constexpr char kSaveFilter[] =
    "JPG(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|TIFF(*.tif)|*.tif|CMP(*.cmp)|*.cmp|PCX(*.pcx)|*.pcx|PSD(*.psd)|*.psd|PNG(*.png)|"
    "*.png|RAS(*.ras)|*.ras|PCT(*.pct)|*.pct|PDF(*.pdf)|*.pdf||";
constexpr char kSaveFailed[] = "Calling SaveDIBToFile from AlbumPage::OnAlbumPageSave failed";

// The template paper rows: the printer codes of a paper (standard,
// borderless), its index and its page in inches.
struct PaperRow {
  short codes[2];
  AlbumPage::TemplatePaper paper;
};
// Codes 9 and 297 share a row, so both give index 1 and 8.2677 by 11.6929 inches. The first two
// rows are also the defaults of the lookups below and must keep their places.
constexpr PaperRow kPaperRows[] = {
    {{1, 296}, {0, 8.5f, 11.0f}},        {{9, 297}, {1, 8.2677f, 11.6929f}}, {{258, 301}, {2, 4.0f, 6.0f}},
    {{307, 303}, {3, 5.0f, 7.0f}},       {{306, 302}, {4, 3.5f, 5.0f}},      {{11, 298}, {5, 5.8268f, 8.2677f}},
    {{266, 299}, {6, 4.1339f, 5.8465f}}, {{271, 300}, {7, 3.937f, 5.8268f}}, {{294, 304}, {8, 3.5039f, 5.0f}},
    {{295, 305}, {9, 5.0f, 7.0079f}},
};

// SelectTemplateByIndex: the first index of each entry of the photo list.
constexpr int kIndexStarts[] = {0, 85, 164, 186, 206, 225};

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Gives 0 when there is no main window, which OnFrameFilled then reads as a null pointer.
LRESULT sendToMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

void addTip(QzvToolTipCtrl& tips, CWnd& tool, UINT text) {
  if (tips.m_hWnd && tool.m_hWnd) tips.AddTool(&tool, text, nullptr, 0);
}

void initLink(CGUIUrlLink& link) {
  link.Initialize(142, 142, 142, kTransparent, 0xFFFFFF);
  link.SetLinkTextColor(kLinkColour);
  link.SetLinkHoverColor(kLinkColour);
  if (link.GetStyle() & kMultiLine) link.SetTextAlignmentFlags(DT_WORDBREAK);
}

// The button starts disabled; OnPageInfo enables it once the album has reported its page and page
// count.
void initPageButton(CGUIButton& button, const UINT (&bitmaps)[3]) {
  button.Initialize(bitmaps[0], bitmaps[1], kTransparent, 0);
  button.SetDisabledBitmap(bitmaps[2], kTransparent);
  button.EnableWindow(FALSE);
}

}  // namespace album_page

using namespace album_page;

IMPLEMENT_DYNAMIC(AlbumPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(AlbumPage, AIORSPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_MESSAGE(CGUIAlbumCtrl::kFrameSelectedMessage, OnFrameSelected)
ON_MESSAGE(CGUIFrameCtrl::kFrameFilledMessage, OnFrameFilled)
ON_MESSAGE(CGUIAlbumCtrl::kAlbumEmptyMessage, OnAlbumEmptied)
ON_MESSAGE(CGUIAlbumCtrl::kAlbumFilledMessage, OnAlbumFilled)
ON_MESSAGE(CGUIAlbumCtrl::kPageInfoMessage, OnPageInfo)
END_MESSAGE_MAP()

AlbumPage::TemplatePaper AlbumPage::PaperOfDevModeCode(short code) {
  // A device mode may hold the standard or the borderless code, so both are compared: 1 and 296
  // give the same paper.
  for (const PaperRow& row : kPaperRows)
    if (row.codes[0] == code || row.codes[1] == code) return row.paper;
  // An unknown code falls back on the user's units: the 8.5 by 11 inch row for units 1, else the
  // 8.2677 by 11.6929 inch row.
  return CAIOLocale::GetDefaultUnits() == 1 ? kPaperRows[0].paper : kPaperRows[1].paper;
}

// Matches standard codes alone, because OnPaperSizeChange asks the list for the code with 0 as its
// borderless argument. An unknown code gives the first row whatever the units are.
AlbumPage::TemplatePaper AlbumPage::PaperOfListCode(short code) {
  for (const PaperRow& row : kPaperRows)
    if (row.codes[0] == code) return row.paper;
  return kPaperRows[0].paper;
}

AlbumPage::AlbumPage() : AIORSPropertyPage(kTemplate) { m_nPageKind = kPageKind; }

AlbumPage::~AlbumPage() = default;

// The caller owns the new task. The result may be null, and OnPrintNow checks for that.
std::unique_ptr<CAIOBaseTask> AlbumPage::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

INT_PTR AlbumPage::RunLayoutDialog(int& filter) {
  CAlbumActionDlg layouts(this);
  layouts.m_nLayoutFilter = filter;
  const INT_PTR answer = layouts.DoModal();
  // The filter is written on OK only, so after a cancel the caller still holds its old value.
  if (answer == IDOK) filter = layouts.m_nLayoutFilter;
  return answer;
}

void AlbumPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBackButton, m_backButton);
  DDX_Control(exchange, kActionButton, m_actionButton);
  DDX_Control(exchange, kHeaderBitmap, m_headerBitmap);
  DDX_Control(exchange, kAlbum, m_album);
  DDX_Control(exchange, kTemplateList, m_templateList);
  DDX_Control(exchange, kPaperList, m_paperList);
  DDX_Control(exchange, kRememberBox, m_rememberBox);
  DDX_Control(exchange, kPreviousButton, m_previousButton);
  DDX_Control(exchange, kNextButton, m_nextButton);
  DDX_Control(exchange, kDeleteButton, m_deleteButton);
  DDX_Control(exchange, kAdvancedLink, m_advancedLink);
  DDX_Control(exchange, kLayoutLink, m_layoutLink);
  DDX_Control(exchange, kRotateLink, m_rotateLink);
  DDX_Control(exchange, kClearLink, m_clearLink);
  DDX_Control(exchange, kSaveLink, m_saveLink);
  DDX_Control(exchange, kIntroPicture, m_introPicture);
  DDX_Control(exchange, kIntroTitle, m_introTitle);
  DDX_Control(exchange, kIntroText, m_introText);
  DDX_Control(exchange, kIntroNote, m_introNote);
  DDX_Control(exchange, kDescription, m_description);
  DDX_Control(exchange, kPageCounter, m_pageCounter);
  DDX_Control(exchange, kPaperCaption, m_paperCaption);
  DDX_Control(exchange, kLayoutCaption, m_layoutCaption);
  DDX_Control(exchange, kDragCaption, m_dragCaption);
  DDX_Control(exchange, kSaveCaption, m_saveCaption);
  DDX_Control(exchange, kSpareCaption, m_spareCaption);
  DDX_Control(exchange, kAlbumCaption, m_title);
}

BOOL AlbumPage::OnInitDialog() {
  // The base call comes first: it runs DoDataExchange, and until then the control members have no
  // windows to take tips, styles or pictures.
  AIORSPropertyPage::OnInitDialog();
  addTip(m_toolTip, m_rotateLink, 3857);
  addTip(m_toolTip, m_actionButton, 3860);
  addTip(m_toolTip, m_clearLink, 3858);
  addTip(m_toolTip, m_saveLink, 3859);
  addTip(m_toolTip, m_layoutLink, 3865);
  addTip(m_toolTip, m_backButton, 3866);
  // The template list is an extended combo box that holds an ordinary one. The tip goes on the
  // inner window, since that is the one under the mouse.
  if (CComboBox* inner = m_templateList.GetComboBoxCtrl()) addTip(m_toolTip, *inner, 3864);
  addTip(m_toolTip, m_paperList, 3863);
  addTip(m_toolTip, m_rememberBox, 3862);
  addTip(m_toolTip, m_previousButton, 4016);
  addTip(m_toolTip, m_deleteButton, 4017);
  addTip(m_toolTip, m_nextButton, 4018);
  // Stays disabled until the album reports a filled frame or EnableTaskButtons is called.
  DisableButton(&m_actionButton);
  for (transbkstatic* caption : {&m_saveCaption, &m_dragCaption, &m_introTitle}) caption->SetBold();
  for (CGUIUrlLink* link : {&m_layoutLink, &m_rotateLink, &m_clearLink, &m_saveLink, &m_advancedLink}) initLink(*link);
  initPageButton(m_previousButton, kPreviousBitmaps);
  initPageButton(m_nextButton, kNextBitmaps);
  initPageButton(m_deleteButton, kDeleteBitmaps);
  m_album.InitializeDragDrop();
  // The kind and the name style are set before InitComboBox, which fills the list.
  m_paperList.m_nListKind = kPhotoList;
  m_paperList.m_bLongNames = 0;
  // Sorting is taken off because SelectTemplateByIndex picks a paper by its position in this list.
  m_paperList.ModifyStyle(CBS_SORT, 0);
  m_paperList.InitComboBox();
  return TRUE;
}

// ------------------------------------------------------------ the paper

void AlbumPage::SyncPaperFromDevMode() {
  DEVMODEA* devmode = GetDevMode(FALSE);
  // Without a device mode the paper is Letter (1) for default units 1 and A4 (9) for others.
  const short code = devmode ? devmode->dmPaperSize : static_cast<short>(CAIOLocale::GetDefaultUnits() == 1 ? 1 : 9);
  // SetCurSelection takes a paper code, unlike SetCurSel, which takes a position in the list.
  m_paperList.SetCurSelection(code);
  m_nPaperSize = code;
  const TemplatePaper paper = PaperOfDevModeCode(code);
  m_nTemplatePaper = paper.index;
  m_fPageWidth = paper.width;
  m_fPageHeight = paper.height;
}

// Puts the new paper into the fields and then asks the album to accept it, so the old values are
// saved first for the case that it refuses. For list code 258 the fields become index 2 and 4 by 6
// inches.
void AlbumPage::OnPaperSizeChange() {
  const short previousCode = m_nPaperSize;
  const int previousIndex = m_nTemplatePaper;
  const float previousWidth = m_fPageWidth, previousHeight = m_fPageHeight;
  const short code = m_paperList.GetPaperSize(0);
  const TemplatePaper paper = PaperOfListCode(code);
  m_nPaperSize = code;
  m_nTemplatePaper = paper.index;
  m_fPageWidth = paper.width;
  m_fPageHeight = paper.height;
  if (m_album.SetPaperSize(static_cast<DWORD>(paper.index))) {
    // Reads the paper index and page size just set, so it must come after them.
    RegenerateTemplates();
    return;
  }
  // The user kept the album's pages: the paper they were laid out on stays.
  m_paperList.SetCurSelection(previousCode);
  m_nPaperSize = previousCode;
  m_nTemplatePaper = previousIndex;
  m_fPageWidth = previousWidth;
  m_fPageHeight = previousHeight;
}

// ------------------------------------------------------------ activation

BOOL AlbumPage::OnSetActive() {
  // Each activation starts with every layout kind, so a remembered template can be found whatever
  // kind was chosen before.
  m_nLayoutFilter = 1;
  SyncPaperFromDevMode();
  CString folder;
  CUtilFunc::GetAIOPath(folder);
  if (m_templates.GenerateCurrentTemplateList(static_cast<unsigned long>(m_nTemplatePaper),
                                              static_cast<unsigned long>(m_nLayoutFilter), 0, folder) > 0)
    m_templateList.EnableWindow(TRUE);

  // The remembered value names a paper and a template. Both have to be found again, or the page
  // opens with the intro view.
  const CString last = CQZVTemplate::GetLastUsedTemplate();
  const int separator = last.Find(kSeparator);
  bool shown = false;
  if (last.IsEmpty()) {
    m_bRemember = 0;
  } else if (separator >= 0) {
    const CString description = last.Left(separator);
    // sizeof counts the closing null too, so 1 is taken off: with the separator at position 5, the
    // paper text starts at 7.
    const CString paperText = last.Mid(separator + static_cast<int>(sizeof kSeparator) - 1);
    const int entry = m_paperList.FindStringExact(-1, paperText);
    if (entry != CB_ERR) {
      m_paperList.SetCurSel(entry);
      // SetCurSel sends no change notification, so the handler is called directly. It has to run
      // before the search, as the templates depend on the paper.
      OnPaperSizeChange();
      FillTemplateList();
      for (int i = 0; i < m_templates.GetNumCurrentTemplates(); ++i) {
        // Compares with the text that CreateSelectedTemplate put in the description and
        // UpdateLastUsedTemplate stored from there.
        if (m_templates.GetTemplateInfoStr(i) != description) continue;
        m_bRemember = 1;
        // Forced, because m_bIntroView may still be FALSE from an earlier activation, and the
        // controls have to be set up all the same.
        ShowTemplateView(TRUE);
        m_templateList.SetCurSel(i);
        CreateSelectedTemplate();
        shown = true;
        break;
      }
    }
  }
  if (!shown) ShowIntroView();

  m_rememberBox.SetCheck(m_bRemember ? BST_CHECKED : BST_UNCHECKED);
  SetPageCounter(1, 1);
  m_saveLink.ShowWindow(SW_HIDE);
  m_saveCaption.ShowWindow(SW_HIDE);
  return AIORSPropertyPage::OnSetActive();
}

BOOL AlbumPage::OnKillActive() {
  m_album.ClearTemplateControls();
  m_album.FreeAlbumList(1);
  // Works from the texts of the description and the paper list, so clearing the album beforehand
  // does not change what is remembered.
  UpdateLastUsedTemplate();
  m_bAdvancedInForce = FALSE;
  return AIORSPropertyPage::OnKillActive();
}

void AlbumPage::OnCancel() {
  m_album.ClearTemplateControls();
  // Comes before OnBack, because it does nothing once the page is hidden.
  UpdateLastUsedTemplate();
  OnBack();
}

// Gives an empty text while the control has no window; UpdateLastUsedTemplate then remembers
// nothing.
CString AlbumPage::TemplateText() const {
  CString text;
  if (m_description.m_hWnd) m_description.GetWindowText(text);
  return text;
}

CString AlbumPage::PaperText() const {
  CString text;
  if (m_paperList.m_hWnd) m_paperList.GetWindowText(text);
  return text;
}

void AlbumPage::UpdateLastUsedTemplate() {
  // A hidden page leaves the stored value as it is instead of clearing it.
  if (!m_hWnd || !IsWindowVisible()) return;
  const CString description = TemplateText(), paper = PaperText();
  // The remember box shows in the intro view only, so a hidden box on a visible page means that
  // the template view is up.
  const bool templateView = m_rememberBox.m_hWnd && !m_rememberBox.IsWindowVisible();
  if (m_bRemember && templateView && !description.IsEmpty() && !paper.IsEmpty())
    CQZVTemplate::UpdateLastUsedTemplate(description + kSeparator + paper);
  else CQZVTemplate::UpdateLastUsedTemplate(CString());
}

// ------------------------------------------------------------ the views

void AlbumPage::ShowIntroView() {
  m_bIntroView = TRUE;
  m_introPicture.Initialize(kIntroBitmap, kTransparent, CTransStaticBmp::InParent);
  for (CWnd* shown : std::initializer_list<CWnd*>{&m_introTitle, &m_introText, &m_introNote, &m_rememberBox})
    shown->ShowWindow(SW_SHOW);
  m_album.EnableWindow(FALSE);
  m_album.ShowWindow(SW_HIDE);
  m_description.SetWindowText(loaded(kIntroDescription));
  for (CWnd* hidden :
       std::initializer_list<CWnd*>{&m_rotateLink, &m_clearLink, &m_saveLink, &m_dragCaption, &m_saveCaption, &m_title,
                                    &m_previousButton, &m_nextButton, &m_deleteButton, &m_pageCounter})
    hidden->ShowWindow(SW_HIDE);
  DisableButton(&m_actionButton);
  // The list holds one entry without a text: the placeholder picture.
  if (!m_placeholderImages.GetSafeHandle()) {
    m_placeholderImages.Create(kPlaceholderSize, kPlaceholderSize, ILC_COLOR24 | ILC_MASK, 1, 1);
    CBitmap picture;
    if (picture.LoadBitmap(kPlaceholderBitmap)) m_placeholderImages.Add(&picture, kTransparent);
  }
  m_templateList.ResetContent();
  m_templateList.SetImageList(&m_placeholderImages);
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = 0;
  item.pszText = const_cast<char*>("");
  m_templateList.InsertItem(&item);
  m_templateList.SetCurSel(0);
  Invalidate();
}

void AlbumPage::ShowTemplateView(BOOL force) {
  // Keeps a second call from disabling the page buttons again while the user is already working in
  // the album.
  if (!m_bIntroView && !force) return;
  m_bIntroView = FALSE;
  m_introPicture.Initialize(0, kTransparent, CTransStaticBmp::InParent);
  for (CWnd* hidden : std::initializer_list<CWnd*>{&m_introTitle, &m_introText, &m_introNote, &m_rememberBox})
    hidden->ShowWindow(SW_HIDE);
  m_album.EnableWindow(TRUE);
  m_album.ShowWindow(SW_SHOW);
  for (CWnd* shown : std::initializer_list<CWnd*>{&m_dragCaption, &m_title, &m_rotateLink, &m_clearLink,
                                                  &m_previousButton, &m_nextButton, &m_deleteButton, &m_pageCounter})
    shown->ShowWindow(SW_SHOW);
  // The buttons become visible but stay disabled until OnPageInfo sets them for the current page.
  for (CGUIButton* button : {&m_previousButton, &m_nextButton, &m_deleteButton}) button->EnableWindow(FALSE);
  Invalidate();
}

// ------------------------------------------------------------ templates

void AlbumPage::FillTemplateList() { m_templates.PopulateComboWithTemplateList(&m_templateList); }

// Rebuilds the templates for the current paper and layout filter and selects the first one. When
// there are none, the list and the album are emptied, the description says so, and saving,
// printing and the next page are switched off.
void AlbumPage::RegenerateTemplates() {
  CString folder;
  CUtilFunc::GetAIOPath(folder);
  if (m_templates.GenerateCurrentTemplateList(static_cast<unsigned long>(m_nTemplatePaper),
                                              static_cast<unsigned long>(m_nLayoutFilter), 0, folder) > 0) {
    FillTemplateList();
    m_templateList.SetCurSel(0);
    m_templateList.EnableWindow(TRUE);
    EnableLink(m_saveLink, TRUE);
    CreateSelectedTemplate();
    return;
  }
  m_templateList.ResetContent();
  m_templates.DeleteTemplateList();
  m_templateList.EnableWindow(FALSE);
  m_album.ClearTemplateControls();
  m_description.SetWindowText(loaded(kNoTemplate));
  EnableLink(m_saveLink, FALSE);
  DisableButton(&m_actionButton);
  m_nextButton.EnableWindow(FALSE);
  // Once EnableTaskButtons has set m_bKeepEnabled, the rotate and clear links are no longer
  // disabled here, in CreateSelectedTemplate or in OnFrameSelected.
  if (!m_bKeepEnabled) {
    EnableLink(m_rotateLink, FALSE);
    EnableLink(m_clearLink, FALSE);
  }
  Invalidate();
}

void AlbumPage::CreateSelectedTemplate() {
  const int selected = m_templateList.GetCurSel();
  // No selection gives a negative index, which must not reach GetTemplate; it is treated like a
  // missing template and leads back to the intro view.
  QZVTemplate* chosen = selected >= 0 ? m_templates.GetTemplate(selected, false) : nullptr;
  if (!chosen) {
    ShowIntroView();
    return;
  }
  // This text is also what gets remembered, so it has to be exactly the one that OnSetActive looks
  // for.
  m_description.SetWindowText(m_templates.GetTemplateInfoStr(selected));
  // Passes the page size in inches, so the paper fields must be up to date before a template is
  // created.
  m_album.CreateTemplateControls(chosen, m_fPageWidth, m_fPageHeight, 0);
  Invalidate();
  if (!m_bKeepEnabled) {
    EnableLink(m_rotateLink, FALSE);
    EnableLink(m_clearLink, FALSE);
  }
}

void AlbumPage::OnTemplateSelected() {
  BeginWaitCursor();
  CreateSelectedTemplate();
  EndWaitCursor();
}

void AlbumPage::OnTemplateDropDown() {
  // In the template view the list already holds the real templates, and refilling it would disturb
  // the selection.
  if (!m_bIntroView) return;
  FillTemplateList();
  // The list was generated with filter 1 on activation, and OnLayoutLink only stores a new filter
  // while the placeholder shows. The list for that filter is made here, at the first opening.
  if (m_nLayoutFilter != 1) RegenerateTemplates();
}

// Focus on the placeholder is enough to start: the first template is selected and laid out, and
// OnTemplateCloseUp then changes the view.
void AlbumPage::OnTemplateFocus() {
  if (!m_bIntroView) return;
  FillTemplateList();
  m_templateList.SetCurSel(0);
  CreateSelectedTemplate();
  OnTemplateCloseUp();
}

void AlbumPage::OnTemplateCloseUp() {
  // The intro view stays when nothing is selected or the paper has no templates, as the
  // placeholder entry alone also counts as a selection.
  if (m_templateList.GetCurSel() >= 0 && m_templates.GetNumCurrentTemplates() > 0) ShowTemplateView(FALSE);
}

void AlbumPage::OnLayoutLink() {
  int filter = m_nLayoutFilter;
  if (RunLayoutDialog(filter) != IDOK) return;
  m_nLayoutFilter = filter;
  // With the placeholder in the list the new filter is only stored, and OnTemplateDropDown applies
  // it later.
  if (m_templateList.GetImageList() != &m_placeholderImages) RegenerateTemplates();
}

void AlbumPage::OnAdvancedLink() {
  if (OnAdvancedSettings(kAdvancedPaperPage, m_nPaperSize) != 1 || !m_pPrintSettings) return;
  // The dialog may return a borderless code, so the album gets its index through
  // PaperOfDevModeCode, which knows both kinds.
  const short code = m_pPrintSettings->devMode.dmPaperSize;
  if (code == m_nPaperSize) return;
  // The album may refuse the paper. Nothing on the page has been changed by then, so there is
  // nothing to put back.
  if (!m_album.SetPaperSize(static_cast<DWORD>(PaperOfDevModeCode(code).index))) return;
  SyncPaperFromDevMode();
  RegenerateTemplates();
}

// Turns one running index over several papers into a paper entry and a template of that paper.
// Index 90 lies between 85 and 164, so it means entry 1 and template 90 - 85 = 5. The last start,
// 225, only ends the range; a negative index, or one from 225 on, is ignored.
void AlbumPage::SelectTemplateByIndex(int index) {
  int entry = -1;
  for (int e = 0; e + 1 < static_cast<int>(std::size(kIndexStarts)); ++e)
    if (index >= kIndexStarts[e] && index < kIndexStarts[e + 1]) entry = e;
  if (entry < 0) return;
  m_paperList.SetFocus();
  m_paperList.SetCurSel(entry);
  // Called by hand, since SetCurSel notifies nobody. It rebuilds the template list, which must
  // happen before a template is selected in it.
  OnPaperSizeChange();
  // Taking the focus can run OnTemplateFocus, which selects the first template, so the wanted one
  // is selected afterwards.
  m_templateList.SetFocus();
  ShowTemplateView(FALSE);
  m_templateList.SetCurSel(index - kIndexStarts[entry]);
  CreateSelectedTemplate();
}

// ------------------------------------------------------------ commands

BOOL AlbumPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kTemplateList) {
    switch (code) {
      case CBN_SELCHANGE:
        OnTemplateSelected();
        return TRUE;
      case CBN_DROPDOWN:
        OnTemplateDropDown();
        return TRUE;
      case CBN_SETFOCUS:
        OnTemplateFocus();
        return TRUE;
      case CBN_CLOSEUP:
        OnTemplateCloseUp();
        return TRUE;
      default:
        break;
    }
  }
  if (id == kPaperList && code == CBN_SELCHANGE) {
    OnPaperSizeChange();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    // Null when no frame is active; rotate and clear then do nothing but still count as handled.
    CGUIFrameCtrl* active = m_album.GetActiveFrame();
    switch (id) {
      case kBackButton:
        OnCancel();
        return TRUE;
      case kRememberBox:
        m_bRemember = m_rememberBox.GetCheck() == BST_CHECKED ? 1 : 0;
        return TRUE;
      case kRotateLink:
        if (active) active->OnRotate();
        return TRUE;
      case kClearLink:
        if (active) active->OnClear();
        return TRUE;
      case kDeleteButton:
        m_album.DeletePage();
        Invalidate();
        return TRUE;
      case kPreviousButton:
        m_album.PreviousPage();
        Invalidate();
        return TRUE;
      case kNextButton:
        m_album.NextPage();
        Invalidate();
        return TRUE;
      case kLayoutLink:
        OnLayoutLink();
        return TRUE;
      case kAdvancedLink:
        OnAdvancedLink();
        return TRUE;
      case kSaveLink:
        OnAlbumPageSave();
        return TRUE;
      default:
        break;
    }
  }
  return AIORSPropertyPage::OnCommand(wParam, lParam);
}

BOOL AlbumPage::PreTranslateMessage(MSG* message) {
  // A list of one entry is the placeholder or a lone template: the arrows
  // bring the paper's templates back.
  if (message->message == WM_KEYUP && (message->wParam == VK_UP || message->wParam == VK_DOWN) &&
      m_templateList.m_hWnd && m_templateList.GetCount() == 1) {
    HWND focus = ::GetFocus();
    // The focus is usually on a window inside the extended combo box, so its children are tested
    // as well. The key still goes on to the base class.
    if (focus == m_templateList.m_hWnd || ::IsChild(m_templateList.m_hWnd, focus)) RegenerateTemplates();
  }
  return AIORSPropertyPage::PreTranslateMessage(message);
}

void AlbumPage::ShowContextMenu(int menu) { m_album.CTShowContextMenu(menu); }

void AlbumPage::EnableTaskButtons() {
  EnableButton(&m_actionButton);
  // Only links that are visible are enabled, so in the intro view m_bKeepEnabled stays as it was.
  if (m_rotateLink.IsWindowVisible()) {
    EnableLink(m_rotateLink, TRUE);
    m_bKeepEnabled = 1;
  }
  if (m_clearLink.IsWindowVisible()) {
    EnableLink(m_clearLink, TRUE);
    m_bKeepEnabled = 1;
  }
}

// ------------------------------------------------------------ the album's messages

bool AlbumPage::NextAllowed() const { return m_album.GetCurrentPage() < CGUIAlbumCtrl::kMaxPages; }

LRESULT AlbumPage::OnAlbumFilled(WPARAM, LPARAM) {
  EnableButton(&m_actionButton);
  return 0;
}

LRESULT AlbumPage::OnAlbumEmptied(WPARAM, LPARAM) {
  // Next is switched off only on the last page; with later pages present the user can still move
  // on.
  if (m_album.GetTotalNumberOfPages() == m_album.GetCurrentPage()) m_nextButton.EnableWindow(FALSE);
  // With more than one page the others may hold pictures, so the action button stays enabled.
  if (m_album.GetTotalNumberOfPages() <= 1) DisableButton(&m_actionButton);
  Repaint(m_nextButton);
  return 0;
}

LRESULT AlbumPage::OnFrameFilled(WPARAM, LPARAM) {
  // The answer travels as a plain number, so it is first turned back into the CWnd pointer and
  // then checked by dynamic_cast, which also lets null through as null.
  auto* files = reinterpret_cast<CWnd*>(sendToMain(kMsgGetLeftPage, kFilePreviewPage));
  if (auto* preview = dynamic_cast<FilePreviewPage*>(files); preview && preview->m_hWnd) {
    CGUIListCtrl& list = preview->GetFileList();
    // Checked files are deselected by sending the preview its own command, as if its button had
    // been clicked.
    if (list.GetCheckBoxMode() && list.GetCheckboxedSelectedCount() > 0)
      preview->SendMessage(WM_COMMAND, MAKEWPARAM(kDeselectAllCommand, BN_CLICKED), 0);
  }
  if (NextAllowed()) m_nextButton.EnableWindow(TRUE);
  Repaint(m_nextButton);
  return 0;
}

LRESULT AlbumPage::OnFrameSelected(WPARAM wParam, LPARAM) {
  // The high word of wParam is the kind of the selected item. Only a picture can be rotated or
  // cleared, so other kinds disable both links unless m_bKeepEnabled is set.
  const int kind = static_cast<int>(wParam >> 16);
  if (kind == static_cast<int>(kTemplateItemPicture)) {
    EnableLink(m_rotateLink, TRUE);
    EnableLink(m_clearLink, TRUE);
    if (NextAllowed()) m_nextButton.EnableWindow(TRUE);
    Repaint(m_nextButton);
  } else if (!m_bKeepEnabled) {
    EnableLink(m_rotateLink, FALSE);
    EnableLink(m_clearLink, FALSE);
  }
  return 0;
}

LRESULT AlbumPage::OnPageInfo(WPARAM wParam, LPARAM) {
  // The page is in the high word and the page count in the low word: 0x00010001 is page 1 of 1,
  // where previous and delete are both disabled.
  const int page = static_cast<int>(wParam >> 16), count = static_cast<int>(wParam & 0xFFFF);
  SetPageCounter(page, count);
  m_previousButton.EnableWindow(page >= 2);
  m_deleteButton.EnableWindow(!(page == 1 && count == 1));
  // An empty last page blocks the next button, so the user has to fill a frame before going
  // further.
  const bool lastAndEmpty = page == count && m_album.GetFilledFrameCount() == 0;
  m_nextButton.EnableWindow(!(page >= CGUIAlbumCtrl::kMaxPages || lastAndEmpty));
  for (CGUIButton* button : {&m_previousButton, &m_deleteButton, &m_nextButton}) Repaint(*button);
  return 0;
}

void AlbumPage::SetPageCounter(int page, int count) {
  CString text;
  // The text resource must take two integers, the page first and then the count.
  text.Format(loaded(kPageCounterText), page, count);
  m_pageCounter.SetWindowText(text);
  Repaint(m_pageCounter);
}

// ------------------------------------------------------------ print and save

void AlbumPage::OnPrintNow() {
  DEVMODEA* devmode = GetDevMode(FALSE);
  if (!devmode) return;
  CFilledTemplateList* pages = m_album.GetFilledTemplateList();
  // There is nothing to print without filled pages, and this return comes before the remembered
  // template or the device mode is touched.
  if (!pages || pages->IsEmpty()) return;
  UpdateLastUsedTemplate();
  // 2 is DMCOLOR_COLOR, so the album prints in colour whatever the device mode held before.
  devmode->dmColor = 2;
  // Each page gets its own paper code, because the same paper has different standard and
  // borderless codes: a page on 4 by 6 inches gets 258 or 301.
  for (int i = 0; i < static_cast<int>(pages->GetCount()); ++i)
    if (QZVTemplate* page = pages->GetTemplateAt(i)) page->iPaperSize = m_paperList.GetPaperSize(page->iBorderless);
  std::unique_ptr<CAIOBaseTask> task = NewTask(AIO_TASK_TEMPLATE_PRINT);
  if (!task) return;
  const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  // An empty device name is passed as null.
  task->SetTaskParams(pages, devmode, device[0] ? device : nullptr);
  CAIOReturn result;
  task->DoTask(&result);
}

void AlbumPage::OnAlbumPageSave() {
  CAIOGuiLog log;
  HGLOBAL page = nullptr;
  if (QZVTemplate* filled = m_album.GetFilledQZVTemplate()) {
    BeginWaitCursor();
    // The finished page is a global memory block that belongs to this method. It is null when the
    // album gives no filled template or the picture cannot be made, and the file dialog is then
    // skipped.
    page = m_templates.GetQZVTemplateDIB()->CreateTemplateDIB(filled);
    EndWaitCursor();
  }
  bool saved = false;
  if (page) {
    CQzvFileDialog dialog(FALSE, "jpg", nullptr, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, kSaveFilter, AfxGetMainWnd(),
                          1);
    if (dialog.DoModal() == IDOK) {
      const CString path = dialog.GetPathName();
      CIPTKInterface toolkit;
      saved = !path.IsEmpty() && toolkit.SaveDIBToFile(page, path, 0, 125) != 0;
    }
    // Freed after the dialog whatever the user answered, and only after SaveDIBToFile has finished
    // with it.
    GlobalFree(page);
  }
  if (!saved) log.Write(kSaveFailed);
}

// ------------------------------------------------------------ drawing

void AlbumPage::EnableLink(CGUIUrlLink& link, BOOL enable) {
  if (!link.m_hWnd) return;
  link.EnableWindow(enable);
  Repaint(link);
}

// Invalidates the page under the control, not the control itself, because OnEraseBkgnd paints the
// links and page buttons. InvalidateRect asks for an erase by default, and that is what leads
// there.
void AlbumPage::Repaint(CWnd& control) {
  if (!control.m_hWnd) return;
  const CRect place = PlaceOf(control);
  InvalidateRect(&place);
}

// Paints back to front: white ground, page frame, intro picture, links, page buttons, then the
// album with its shadow. The fill has to come first, as it covers the whole client area.
BOOL AlbumPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  if (m_bIntroView) m_introPicture.DrawBmp(&memory);
  // Hidden links are skipped, since painting them here would make them appear although their
  // windows are hidden.
  for (CGUIUrlLink* link : {&m_layoutLink, &m_advancedLink, &m_rotateLink, &m_clearLink, &m_saveLink})
    if (link->IsWindowVisible()) link->DrawButton(&memory);
  for (CGUIButton* button : {&m_previousButton, &m_nextButton, &m_deleteButton})
    if (button->IsWindowVisible()) button->DrawButton(static_cast<CDC*>(&memory));
  if (m_album.IsWindowVisible()) {
    const CRect album = PlaceOf(m_album);
    // The shadow is two strips moved 4 pixels down and right. For an album from (10, 20) to (110,
    // 70) the right strip starts at (110, 24) and is 50 high, and the lower one starts at (14, 70)
    // and is 100 wide.
    memory.FillSolidRect(album.right, album.top + kShadowWidth, kShadowWidth, album.Height(), kShadow);
    memory.FillSolidRect(album.left + kShadowWidth, album.bottom, album.Width(), kShadowWidth, kShadow);
    m_album.DrawAlbumControl(&memory);
  }
  return TRUE;
}

void AlbumPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  for (CGUIButton* button :
       std::initializer_list<CGUIButton*>{&m_previousButton, &m_nextButton, &m_deleteButton, &m_layoutLink,
                                          &m_advancedLink, &m_rotateLink, &m_clearLink, &m_saveLink}) {
    // The window is tested first, because GetDlgCtrlID needs a control that exists.
    if (button->m_hWnd && button->GetDlgCtrlID() == controlId) {
      button->DrawItem(item);
      return;
    }
  }
  // Other owner-drawn controls of the page are left to the base class.
  AIORSPropertyPage::OnDrawItem(controlId, item);
}
