/*
 * Drives the page on which a scanned selection is repeated over one sheet, by size or by template.
 * Both choices take the same path: CapturePicture cuts the selection out of the preview into a
 * temporary file, the main dialog brings up the album view, and the album receives a template,
 * that file name and the paper size. OnPrintNow later reads the filled layout back from the album,
 * so a choice has to be shown before it can be printed. The main dialog is reached only through
 * window messages. The picture file name, its written flag and the paper size are the state these
 * steps share, and GenerateLists must set the paper size before a layout is shown.
 */
#include "center/app/pages/TemplateRepeatPage.h"

#include "center/app/pages/AlbumViewPage.h"
#include "center/app/pages/ScanPreviewPage.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/UtilFunc.h"
#include "center/util/imaging/BitmapUtil.h"
#include "center/util/imaging/GUIDIB.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/QZVTemplateDIB.h"
#include "ui/util/CMemDC.h"

#include <cstdio>

namespace template_repeat_page {

constexpr COLORREF kRepeatLinkColour = RGB(98, 122, 182);
constexpr UINT kRepeatLinkBitmap = 142;
constexpr char kPictureStem[] = "TRPTempFile";
// The main dialog's messages (its header is above the pages).
constexpr UINT kMsgGetScanArea = 1526;  // wParam 0: AIO_SCAN_AREA*, 3: RECT* of the selection
constexpr UINT kMsgRepeatResult = 1540;
constexpr UINT kMsgGetLeftPage = 1541;  // 1 album view, 2 scan preview
constexpr UINT kMsgShowLeftPage = 1542;
// The two messages number the pages differently: kMsgGetLeftPage answers the album view for 1,
// while kMsgShowLeftPage shows it for 2.
constexpr int kAlbumViewLeftPage = 2;
// The size list's entries as the dialog template would hold them.
constexpr UINT kFirstSizeText = 4050;

// The message is sent, not posted, so a struct on the caller's stack passed in lParam is filled by
// the time this returns. Without a main window the answer is 0, which callers asking for a page
// read as a null pointer.
LRESULT askMainDialog(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

}  // namespace template_repeat_page

// OnPreviewLink is inherited. The action button has no entry in this map; the page supplies its
// work by overriding OnPrintNow.
BEGIN_MESSAGE_MAP(TemplateRepeatPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_COMMAND(kBack, OnBackButton)
  ON_COMMAND(kPreviewLink, OnPreviewLink)
  ON_COMMAND(kRepeatSize, OnRepeatSize)
  ON_COMMAND(kUseTemplate, OnUseTemplate)
  ON_COMMAND(kPrintSettings, OnPrintSettings)
  ON_CBN_SELCHANGE(kSizeList, OnSizeChosen)
  ON_CBN_SELCHANGE(kTemplateList, OnTemplateChosen)
END_MESSAGE_MAP()

TemplateRepeatPage::TemplateRepeatPage() : AIORSPropertyPage(kTemplate) {
  m_nHelpId = 11;
  m_nPageKind = kCopyPanelSettings;
}

// Covers a page that is destroyed without having been deactivated first. After a normal leave the
// name is already empty and nothing is deleted.
TemplateRepeatPage::~TemplateRepeatPage() { RemovePictureFile(); }

void TemplateRepeatPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBack, m_backButton);
  DDX_Control(exchange, kAction, m_actionButton);
  DDX_Control(exchange, kPreviewLink, m_previewLink);
  DDX_Control(exchange, kHeader, m_headerBitmap);
  DDX_Control(exchange, kTitle, m_title);
  DDX_Control(exchange, kCaption1, m_caption1);
  DDX_Control(exchange, kCaption2, m_caption2);
  DDX_Control(exchange, kCaption3, m_caption3);
  DDX_Control(exchange, kTemplateInfo, m_templateInfo);
  DDX_Control(exchange, kTemplateList, m_templateList);
  DDX_Control(exchange, kSizeList, m_sizeList);
  DDX_Control(exchange, kRepeatSize, m_repeatSize);
  DDX_Control(exchange, kUseTemplate, m_useTemplate);
  DDX_Control(exchange, kPrintSettings, m_printSettings);
}

BOOL TemplateRepeatPage::OnInitDialog() {
  using namespace template_repeat_page;
  AIORSPropertyPage::OnInitDialog();
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_backButton, 1172, nullptr, 0);
    m_toolTip.AddTool(&m_actionButton, 2150, nullptr, 0);
    m_toolTip.AddTool(&m_repeatSize, 3872, nullptr, 0);
    m_toolTip.AddTool(&m_sizeList, 3872, nullptr, 0);
    m_toolTip.AddTool(&m_useTemplate, 3873, nullptr, 0);
    m_toolTip.AddTool(&m_templateList, 3873, nullptr, 0);
  }
  m_caption1.SetBold();
  m_caption2.SetBold();
  m_printSettings.Initialize(kRepeatLinkBitmap, kRepeatLinkBitmap, kRepeatLinkBitmap, 0x00FF00, 0xFFFFFF);
  m_printSettings.SetLinkTextColor(kRepeatLinkColour);
  m_printSettings.SetLinkHoverColor(kRepeatLinkColour);
  // The text starts after the picture, as on the other pages' links.
  m_printSettings.SetTextStart(15, 0);
  if (m_printSettings.GetStyle() & 0x2000) m_printSettings.SetTextAlignmentFlags(16);
  // The ten repeat sizes.
  if (m_sizeList.GetCount() == 0)
    for (UINT entry = 0; entry < kSizeEntries; ++entry) {
      CString text;
      // Entry 0 takes string 4050 and entry 9 takes string 4059. SizeTemplateOf relies on this
      // order, because it computes the template from the entry's position alone.
      if (text.LoadString(kFirstSizeText + entry)) m_sizeList.AddString(text);
    }
  CString folder;
  CUtilFunc::GetAIOPath(folder);
  // Loaded once per dialog, unlike the repeat templates, which GenerateLists builds anew on
  // activation and when the paper changes. SizeTemplateOf returns positions in this file, so
  // reordering its templates changes what every size entry shows.
  m_sizeTemplates.LoadTemplatesFromFile(folder + "pnqt" + "rpt.gdf", 0, 1);
  return TRUE;
}

// An empty name means that the page owns no file, so repeated calls do nothing more. The written
// flag is cleared together with the name, so it can't describe a file that is gone.
void TemplateRepeatPage::RemovePictureFile() {
  if (!m_strPictureFile.IsEmpty()) DeleteFileA(m_strPictureFile);
  m_strPictureFile.Empty();
  m_bPictureWritten = FALSE;
}

void TemplateRepeatPage::RenewPictureFile() {
  RemovePictureFile();
  char folder[MAX_PATH] = {};
  // On failure the name stays empty, and CapturePicture then writes nothing and returns FALSE. The
  // path from GetTempPathA ends in a backslash, so the name below needs no separator.
  if (!GetTempPathA(sizeof folder, folder)) return;
  // A name of the stem no file has: made here, written over by the capture.
  for (int number = 0; number < 10000; ++number) {
    char name[MAX_PATH] = {};
    std::snprintf(name, sizeof name, "%s%s%d.jpg", folder, template_repeat_page::kPictureStem, number);
    // CREATE_NEW tests for the name and claims it in one step, so two running programs can't both
    // take it. If TRPTempFile0.jpg exists, the call fails and the loop tries TRPTempFile1.jpg.
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      // Any other error, such as a folder that can't be written to, would most likely recur for
      // the next numbers, so the search ends with an empty name.
      return;
    }
    CloseHandle(file);
    m_strPictureFile = name;
    return;
  }
}

void TemplateRepeatPage::GenerateLists(bool letter) {
  CString folder;
  CUtilFunc::GetAIOPath(folder);
  const unsigned long paper = letter ? 0 : 1;
  m_repeatTemplates.GenerateCurrentTemplateList(paper, 2, 0, folder);
  // The sizes stay the size file's, taken by their place in it: a list
  // generated from the data folder would drop that file's templates.
  m_fPaperWidth = letter ? 8.5f : 8.26f;
  m_fPaperHeight = letter ? 11.0f : 11.69f;
  // Emptying the list also drops its selection, so callers select an entry again afterwards.
  // Positions in the combo are used directly as positions in m_repeatTemplates.
  m_templateList.ResetContent();
  m_repeatTemplates.PopulateComboWithTemplateList(&m_templateList);
}

void TemplateRepeatPage::ShowTemplateInfo() {
  const int selected = m_templateList.GetCurSel();
  m_templateInfo.SetWindowText(selected == CB_ERR ? CString() : m_repeatTemplates.GetTemplateInfoStr(selected));
  m_templateInfo.Invalidate();
}

void TemplateRepeatPage::SetListEnabled(CComboBoxEx& list, bool enable) {
  list.EnableWindow(enable ? TRUE : FALSE);
  // CComboBoxEx wraps a separate combo box window, which keeps its own enabled state, so both are
  // switched together.
  if (CComboBox* inner = list.GetComboBoxCtrl()) inner->EnableWindow(enable ? TRUE : FALSE);
}

// Each visit starts with neither option checked and the action disabled; choosing an option
// enables it. The options themselves need a preview image, since the picture is cut from it.
BOOL TemplateRepeatPage::OnSetActive() {
  m_bAdvancedInForce = FALSE;
  GenerateLists(CAIOLocale::GetDefaultUnits() == 1);
  m_templateList.SetCurSel(0);
  m_sizeList.SetCurSel(0);
  ShowTemplateInfo();
  const BOOL preview = GetDevModeHolder().GetPreviewImage() != nullptr;
  m_repeatSize.EnableWindow(preview);
  m_useTemplate.EnableWindow(preview);
  m_repeatSize.SetCheck(BST_UNCHECKED);
  m_useTemplate.SetCheck(BST_UNCHECKED);
  SetListEnabled(m_templateList, false);
  m_sizeList.EnableWindow(FALSE);
  DisableButton(&m_actionButton);
  // With neither option checked, this keeps the first one reachable with the Tab key.
  m_repeatSize.ModifyStyle(0, WS_TABSTOP);
  return AIORSPropertyPage::OnSetActive();
}

BOOL TemplateRepeatPage::OnKillActive() {
  // The picture is the page's only while it shows.
  RemovePictureFile();
  return AIORSPropertyPage::OnKillActive();
}

void TemplateRepeatPage::OnBackButton() {
  RemovePictureFile();
  OnBack();
}

// A new preview makes the earlier choice stale, so the page returns to its unchosen state. The
// options are enabled without asking the holder for an image, and the next choice captures from
// the new preview.
void TemplateRepeatPage::OnPreviewDone() {
  DisableButton(&m_actionButton);
  m_repeatSize.EnableWindow(TRUE);
  m_useTemplate.EnableWindow(TRUE);
  m_repeatSize.SetCheck(BST_UNCHECKED);
  m_useTemplate.SetCheck(BST_UNCHECKED);
  SetListEnabled(m_templateList, false);
  m_templateList.SetCurSel(0);
  m_sizeList.SetCurSel(0);
  m_repeatSize.ModifyStyle(0, WS_TABSTOP);
}

void TemplateRepeatPage::EnableControls() {
  EnableButton(&m_actionButton);
  SetListEnabled(m_templateList, true);
  m_sizeList.EnableWindow(TRUE);
  m_repeatSize.EnableWindow(TRUE);
  m_useTemplate.EnableWindow(TRUE);
}

// Accepts 0 to 53 and ignores other numbers. Setting the selection from code sends no
// CBN_SELCHANGE, so the template has to be shown by a direct call.
void TemplateRepeatPage::SelectTemplate(int n) {
  if (n < 0 || n > kLastScriptTemplate) return;
  m_templateList.SetFocus();
  m_templateList.SetCurSel(n);
  CreateSelectedTemplate();
}

AlbumViewPage* TemplateRepeatPage::GetAlbumViewPage() {
  // The main dialog must answer with a CPropertyPage pointer, as the number is cast back to
  // exactly that type. The dynamic_cast then yields null both for an answer of 0 and for a page of
  // another class.
  auto* page = reinterpret_cast<CPropertyPage*>(template_repeat_page::askMainDialog(template_repeat_page::kMsgGetLeftPage, 1));
  return dynamic_cast<AlbumViewPage*>(page);
}

void TemplateRepeatPage::OnRepeatSize() {
  // The two checks are set by hand and kept opposite, because OnPrintSettings reads them to decide
  // which layout to show again.
  m_repeatSize.SetCheck(BST_CHECKED);
  m_useTemplate.SetCheck(BST_UNCHECKED);
  m_sizeList.EnableWindow(TRUE);
  SetListEnabled(m_templateList, false);
  EnableButton(&m_actionButton);
  ApplySize();
  if (AlbumViewPage* view = GetAlbumViewPage()) {
    view->GetAlbum().ModifyAlbumCtrlStyle(0, static_cast<DWORD>(-1));
    view->GetAlbum().ModifyPicFrameStyles(0, 113);
  }
  m_sizeList.SetFocus();
}

void TemplateRepeatPage::OnUseTemplate() {
  m_repeatSize.SetCheck(BST_UNCHECKED);
  m_useTemplate.SetCheck(BST_CHECKED);
  m_sizeList.EnableWindow(FALSE);
  SetListEnabled(m_templateList, true);
  EnableButton(&m_actionButton);
  CreateSelectedTemplate();
}

// Entries come in pairs that share one template: the even one shows the picture at original size,
// the odd one the whole picture. On Letter the bases are 2, 3, 0, 1, 8, so entry 5 gives 5 / 2 =
// 2, index 0 and FALSE. On A4 they are 4, 5, 6, 7, 9, so entry 8 gives index 9 and TRUE. An entry
// out of range, including CB_ERR (-1) for no selection, gives index 0 and FALSE.
BOOL TemplateRepeatPage::SizeTemplateOf(int entry, bool letter, int& index) {
  const int a = letter ? 2 : 4, b = letter ? 0 : 6, c = letter ? 8 : 9;
  static_assert(kSizeEntries == 10);
  if (entry < 0 || entry >= kSizeEntries) {
    index = 0;
    return FALSE;
  }
  const int bases[5] = {a, a + 1, b, b + 1, c};
  index = bases[entry / 2];
  return entry % 2 == 0;
}

void TemplateRepeatPage::OnSizeChosen() { ApplySize(); }

void TemplateRepeatPage::ApplySize() {
  AlbumViewPage* view = GetAlbumViewPage();
  if (!view) return;
  DEVMODEA* devmode = GetDevMode(TRUE);
  // Without printer settings the paper counts as Letter.
  const bool letter = !devmode || devmode->dmPaperSize == AIO_PAPER_LETTER;
  int index = 0;
  const BOOL original = SizeTemplateOf(m_sizeList.GetCurSel(), letter, index);
  // The capture comes first because it may change m_strPictureFile, which is handed to the album
  // below.
  CapturePicture();
  template_repeat_page::askMainDialog(template_repeat_page::kMsgShowLeftPage, template_repeat_page::kAlbumViewLeftPage);
  view->ShowTemplate(m_sizeTemplates.GetTemplate(index, true), m_strPictureFile, m_fPaperWidth, m_fPaperHeight);
  CGUIAlbumCtrl& album = view->GetAlbum();
  if (original) {
    if (album.m_hWnd) {
      CRect place;
      album.GetWindowRect(&place);
      // The divisors are 8.5 and 11.7 inches in millimetres, so the result is screen pixels per
      // millimetre. An album window 432 pixels wide gives about 2.0. It is set before the original
      // size is requested.
      album.SetPreviewRes(static_cast<float>(place.Width()) / 215.9f, static_cast<float>(place.Height()) / 297.18f);
    }
    album.OnShowOriginalSizeImages();
  } else {
    album.OnShowWholeImages();
  }
  album.ModifyAlbumCtrlStyle(0, static_cast<DWORD>(-1));
  album.ModifyPicFrameStyles(0, 113);
}

void TemplateRepeatPage::OnTemplateChosen() { CreateSelectedTemplate(); }

// Shared by the option button, the list and the scripted selection. The picture is captured anew
// each time, so a selection changed on the preview is picked up.
void TemplateRepeatPage::CreateSelectedTemplate() {
  ShowTemplateInfo();
  CapturePicture();
  template_repeat_page::askMainDialog(template_repeat_page::kMsgShowLeftPage, template_repeat_page::kAlbumViewLeftPage);
  AlbumViewPage* view = GetAlbumViewPage();
  if (!view) return;
  const int selected = m_templateList.GetCurSel();
  // With nothing selected, a null template is passed on and the information text has been emptied.
  QZVTemplate* chosen = selected == CB_ERR ? nullptr : m_repeatTemplates.GetTemplate(selected, false);
  view->ShowTemplate(chosen, m_strPictureFile, m_fPaperWidth, m_fPaperHeight);
  CGUIAlbumCtrl& album = view->GetAlbum();
  album.ModifyAlbumCtrlStyle(album.GetAlbCtrlDefaultStyle(), 1);
  album.ModifyPicFrameStyles(0, 1);
}

// Has the task framework process a copy of the preview with the current scan settings, scales the
// result to the preview control and cuts out the selection. Returns TRUE only when the picture was
// written. Failures before RenewPictureFile leave the previous file and its flag as they were.
BOOL TemplateRepeatPage::CapturePicture() {
  using namespace template_repeat_page;
  CDevModeHolder& holder = GetDevModeHolder();
  HGLOBAL image = nullptr;
  // A copy is needed because the holder's preview must remain for the next capture, which follows
  // each change of size or template.
  if (!holder.GetPreviewImage() || !CopyHGlobal(holder.GetPreviewImage(), &image) || !image) return FALSE;
  int intent = AIO_SCAN_COLOR_PHOTO, colour = AIO_COLOR_COLOR, brightness = 0, level = 128, resolution = 0;
  AIO_SCAN_AREA area{0, 0, 8.5f, 11.7f, 0};
  GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
  HBITMAP cut = nullptr;
  {
    CAIOTask task(AIO_TASK_PROCESS_IMAGE);
    CAIOReturn result;
    // The task takes the copy.
    if (task.operator->() && task->SetTaskParams(image, nullptr, colour, brightness, level) &&
        task->DoTask(&result) == AIO_TASK_SUCCESS && result.GetDIB()) {
      auto* processed = static_cast<HGLOBAL>(result.GetDIB());
      const int dpi = holder.GetPreviewResolution();
      RECT selection{};
      float width = 0, height = 0;
      holder.GetPreviewSize(width, height);
      // The main dialog must answer 2 with a ScanPreviewPage pointer, since the cast goes straight
      // to that type.
      auto* preview = reinterpret_cast<ScanPreviewPage*>(askMainDialog(kMsgGetLeftPage, 2));
      CRect shown(0, 0, 0, 0);
      if (preview && preview->GetPreviewControl().m_hWnd) preview->GetPreviewControl().GetClientRect(&shown);
      if (dpi > 0) askMainDialog(kMsgGetScanArea, 3, reinterpret_cast<LPARAM>(&selection));
      // Every value here is used for scaling or cutting, so a missing selection, preview size or
      // control leaves no picture and the method returns FALSE.
      if (dpi > 0 && !::IsRectEmpty(&selection) && width > 0 && height > 0 && shown.Width() > 0 &&
          shown.Height() > 0) {
        CGUIDIB scaler;
        scaler.SetScanSize(height > 11.7f ? 2 : 3);
        scaler.SetPreviewWidth(shown.Width());
        scaler.SetPreviewHeight(shown.Height());
        if (DEVMODEA* devmode = GetDevMode(TRUE)) scaler.SetPaperSize(static_cast<unsigned long>(devmode->dmPaperSize));
        CClientDC dc(this);
        // The image is scaled to the control's client size because the selection is in that
        // control's pixels. On a control of 425 by 585 pixels showing 8.5 by 11.7 inches, one inch
        // is 50 pixels, so an area 3 inches wide starting at 0.5 inch runs from 25 to 175. The cut
        // therefore has screen resolution and serves for display.
        HBITMAP scaled =
            scaler.ScaleDIBToHBMP(processed, &dc, dpi, dpi, width, height, shown.Width(), shown.Height(), 1, 0);
        if (scaled) cut = scaler.GetSelectedRectHBMP(CRect(selection));
      }
      GlobalFree(processed);
      // Cleared so that the result no longer refers to the memory just freed.
      result.SetDIB(nullptr);
    }
  }
  if (!cut) return FALSE;
  RenewPictureFile();
  BOOL written = FALSE;
  if (!m_strPictureFile.IsEmpty())
    if (HGLOBAL bits = CBitmapUtil::CreateBitmapInfoStruct(cut, holder.GetPreviewResolution(), 0)) {
      cut = nullptr;  // taken by the header's making
      char path[MAX_PATH] = {};
      std::snprintf(path, sizeof path, "%s", static_cast<LPCSTR>(m_strPictureFile));
      written = CQZVTemplateDIB().CreateBMPFile(path, reinterpret_cast<BITMAPINFO*>(bits));
      GlobalFree(bits);
    }
  // Reached with a bitmap only if no file name was obtained or the header couldn't be made;
  // otherwise ownership has already passed on.
  if (cut) DeleteObject(cut);
  m_bPictureWritten = written;
  return written;
}

void TemplateRepeatPage::OnPrintNow() {
  using namespace template_repeat_page;
  DEVMODEA* devmode = GetDevMode(TRUE);
  AIO_SCAN_AREA area{0, 0, 8.5f, 11.7f, 0};
  int intent = AIO_SCAN_COLOR_PHOTO, colour = AIO_COLOR_COLOR, brightness = 0, level = 0, resolution = 0;
  GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
  // Asked after GetScanSettings so that the area selected on the preview replaces the one filled
  // in there.
  askMainDialog(kMsgGetScanArea, 0, reinterpret_cast<LPARAM>(&area));
  // Keeps the scale below from becoming zero or negative, which would collapse or flip the frames.
  if (resolution < 1) resolution = 200;
  AlbumViewPage* view = GetAlbumViewPage();
  QZVTemplate* filled = view ? view->GetAlbum().GetFilledQZVTemplate() : nullptr;
  QZVTemplate* copy = nullptr;
  CQZVTemplate templates;
  // The task's page is a copy: the album's own page keeps its sizes for a
  // second run.
  if (!filled || !templates.CopyQZVTemplate(copy, filled) || !copy) {
    OnBack();
    return;
  }
  // Frames are laid out at m_fDotsPerInch, which is 75, and the task needs them in scan pixels. At
  // 300 dpi the scale is 4, so an edge at 150 moves to 600.
  const float scale = static_cast<float>(resolution) / m_fDotsPerInch;
  for (int i = 0; i < copy->iNumTemplateItems && copy->lpTemplateItemArray; ++i) {
    TemplateItem& item = copy->lpTemplateItemArray[i];
    if (item.dwType != kTemplateItemPicture) continue;
    item.outFRect.left *= scale;
    item.outFRect.top *= scale;
    item.outFRect.right *= scale;
    item.outFRect.bottom *= scale;
  }
  CFilledTemplateList list;
  list.Add(copy);
  // Failure is the starting value, so a task that couldn't be created is reported as failed.
  int done = AIO_TASK_FAILURE;
  {
    CAIOTask task(AIO_TASK_TEMPLATE_COPY);
    if (task.operator->()) {
      const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
      task->SetTaskParams(&list, devmode, area, resolution, brightness, static_cast<AIO_SCAN_INTENT>(intent), colour,
                          device[0] ? device : nullptr);
      CAIOReturn result;
      done = task->DoTask(&result);
    }
  }
  // GetNext moves the position on before the template is deleted. The list holds bare pointers, so
  // the copy is released here and RemoveAll then drops the dangling entry.
  for (POSITION at = list.GetHeadPosition(); at;) templates.DeleteTemplate(list.GetNext(at), 1);
  list.RemoveAll();
  // Posting returns at once, so the main window handles the result only after this method has had
  // its chance to go back.
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->PostMessage(kMsgRepeatResult, static_cast<WPARAM>(done), 0);
  if (done != AIO_TASK_SIZE_WARNING_ALTERNATIVE) OnBack();
}

void TemplateRepeatPage::OnPrintSettings() {
  DEVMODEA* devmode = GetDevMode(TRUE);
  // The value is kept, not the pointer, because the settings dialog may change the same structure.
  const short before = devmode ? devmode->dmPaperSize : 0;
  if (OnAdvancedSettings(2, 0) != 1) return;
  DEVMODEA* after = GetDevMode(FALSE);
  const short now = after ? after->dmPaperSize : before;
  // Only a change of paper size affects the lists and the layout; other printer settings leave the
  // page as it is.
  if (now == before) return;
  // Comes before the layout is shown again, since both ways of showing it read the paper size set
  // here. The size list keeps its selection, while the template list returns to its first entry.
  GenerateLists(now == AIO_PAPER_LETTER);
  m_templateList.SetCurSel(0);
  ShowTemplateInfo();
  if (m_useTemplate.GetCheck() == BST_CHECKED) CreateSelectedTemplate();
  else if (m_repeatSize.GetCheck() == BST_CHECKED) ApplySize();
}

// Everything is painted into a memory bitmap first to avoid flicker. Returning TRUE tells Windows
// that the background is done, so it doesn't erase over it.
BOOL TemplateRepeatPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  if (m_printSettings.m_hWnd) m_printSettings.DrawButton(&memory);
  return TRUE;
}

void TemplateRepeatPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kPrintSettings) m_printSettings.DrawItem(item);
  else AIORSPropertyPage::OnDrawItem(controlId, item);
}
