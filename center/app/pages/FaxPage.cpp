/*
 * Lets the user choose what to fax, then builds and runs a single fax task from that choice.
 * OnInitDialog settles the edition and the country once, while OnPageShown lays the page out again
 * at every showing, for scanning or for chosen files. The checked radio is the record of the
 * original: CheckOriginal sets it, and ScanIntent, ColourValue and GetScanSettings read it back.
 * OnPrintNow asks the main window afresh which view is on, runs the task and posts its answer.
 */
#include "center/app/pages/FaxPage.h"

#include "center/app/pages/SendPageParts.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "ui/util/CMemDC.h"

#include <memory>

using namespace center::pages::send;

namespace {

constexpr int kPageHeading = 1163, kOnePageRadio = 1167, kSeveralPagesRadio = 1168;
constexpr int kTitle = 1164, kOriginalCaption = 1165, kOptionCaption = 1166, kInstruction = 1183;
// An id's position here is its index in m_texts, for binding and for lookup, so the list must fit
// that array's five entries. The title stays first because Text falls back to entry 0.
constexpr int kFaxTextIds[] = {kTitle, kOriginalCaption, kOptionCaption, kInstruction, kCountLine};
constexpr int kFaxBoldTexts[] = {kTitle, kOriginalCaption, kOptionCaption, kInstruction};

// The originals, in the order of FaxPage::Original.
struct OriginalRow {
  int radio;
  int picture;
  UINT bitmap;
  UINT tip;
};
// Row i serves m_originalRadios[i] and m_originalPictures[i], so rows and enum must be reordered
// together. The two control ids follow no fixed step: row 0 pairs radio 2152 with picture 2153,
// row 2 pairs radio 2161 with picture 2160.
constexpr OriginalRow kOriginals[] = {
    {2152, 2153, 2073, 1179}, {2156, 2157, 3926, 1180}, {2161, 2160, 2072, 1181}, {2159, 2158, 2057, 1182}};

constexpr UINT kFaxTip = 1189, kFaxOnePageTip = 1187, kFaxSeveralPagesTip = 1188;
// String ids for loaded(), a number space apart from the control ids: 1166 is the control
// kOptionCaption and also the string kScanInstruction.
constexpr UINT kPrintToFaxHeading = 3815, kFaxHeading = 3828, kScanInstruction = 1166, kFileInstruction = 1165,
               kPrintToFaxInstruction = 2242, kPrintToFaxOptionCaption = 2241, kFaxFilesTitle = 3855;

// A fax is scanned at the fax's standard resolution; Japan's is finer.
constexpr int kFaxResolution = 100, kJapaneseFaxResolution = 200;
constexpr int kFaxQualityCode = 7;

}  // namespace

IMPLEMENT_DYNAMIC(FaxPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(FaxPage, AIORSPropertyPage)
ON_WM_ERASEBKGND()
ON_BN_CLICKED(kPreviewLink, OnPreviewLink)
ON_BN_CLICKED(kBackButton, OnBack)
END_MESSAGE_MAP()

FaxPage::FaxPage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kCopyPanelSettings;
  m_bKioskPage = 1;
  m_nHelpId = 15;
}

void FaxPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  bindSendPageControls(exchange, *this, kPageHeading);
  for (size_t i = 0; i < std::size(kOriginals); ++i) {
    DDX_Control(exchange, kOriginals[i].radio, m_originalRadios[i]);
    DDX_Control(exchange, kOriginals[i].picture, m_originalPictures[i]);
  }
  DDX_Control(exchange, kOnePageRadio, m_onePage);
  DDX_Control(exchange, kSeveralPagesRadio, m_severalPages);
  for (size_t i = 0; i < std::size(kFaxTextIds); ++i) DDX_Control(exchange, kFaxTextIds[i], m_texts[i]);
}

// An id that is not in kFaxTextIds yields the title, so a wrong id changes the title instead of
// failing.
transbkstatic& FaxPage::Text(int id) {
  for (size_t i = 0; i < std::size(kFaxTextIds); ++i)
    if (kFaxTextIds[i] == id) return m_texts[i];
  return m_texts[0];
}

BOOL FaxPage::OnInitDialog() {
  // The base call leads to DoDataExchange, which attaches the members to their windows; the
  // tooltips, texts and pictures below need those windows.
  AIORSPropertyPage::OnInitDialog();
  m_toolTip.AddTool(&m_backButton, kBackTip, nullptr, 0);
  m_toolTip.AddTool(&m_actionButton, kFaxTip, nullptr, 0);
  for (size_t i = 0; i < std::size(kOriginals); ++i)
    m_toolTip.AddTool(&m_originalPictures[i], kOriginals[i].tip, nullptr, 0);
  m_toolTip.AddTool(&m_onePage, kFaxOnePageTip, nullptr, 0);
  m_toolTip.AddTool(&m_severalPages, kFaxSeveralPagesTip, nullptr, 0);
  if (GetDevModeHolder().IsOptionOn("IDO_PRINTTOFAX")) {
    m_title.SetWindowText(loaded(kPrintToFaxHeading));
    m_bPrintToFax = 1;
  } else {
    m_title.SetWindowText(loaded(kFaxHeading));
    char japan[] = "00000411";
    // Asked only without print-to-fax, so m_bJapan stays 0 in that edition and GetScanSettings
    // reports 100 there even for a Japanese locale.
    m_bJapan = CAIOLocale::IsCurrCountry(japan) ? 1 : 0;
  }
  for (int id : kFaxBoldTexts) Text(id).SetBold();
  for (size_t i = 0; i < std::size(kOriginals); ++i)
    m_originalPictures[i].Initialize(kOriginals[i].bitmap, kOriginals[i].bitmap, kTransparent, 0);
  m_originalRadios[kBlackWhiteDocument].SetFocus();
  return TRUE;
}

BOOL FaxPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, so menu commands pass this test too; the id comparison below sorts them out.
  // A click on picture 2160 matches row 2 and checks radio 2161.
  if (HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    for (size_t i = 0; i < std::size(kOriginals); ++i)
      if (id == kOriginals[i].radio || id == kOriginals[i].picture) {
        CheckOriginal(static_cast<int>(i));
        // Posted once the radios have changed, so a reader of the settings finds the new original.
        postMainWindow(kMsgSettingsChanged, 0);
        return TRUE;
      }
  }
  return AIORSPropertyPage::OnCommand(wParam, lParam);
}

// Writes every radio, since a click on a picture does not make Windows clear the others.
void FaxPage::CheckOriginal(int original) {
  for (int i = 0; i < static_cast<int>(std::size(kOriginals)); ++i)
    m_originalRadios[i].SetCheck(i == original ? BST_CHECKED : BST_UNCHECKED);
}

// With no radio checked the answer falls through to colour photo, and ColourValue likewise falls
// through to colour.
int FaxPage::ScanIntent() {
  if (IsChecked(kBlackWhiteDocument)) return AIO_SCAN_BW_DOCUMENT;
  if (IsChecked(kBlackWhitePhoto)) return AIO_SCAN_BW_PHOTO;
  if (IsChecked(kColourDocument)) return AIO_SCAN_COLOR_DOCUMENT;
  return AIO_SCAN_COLOR_PHOTO;
}

int FaxPage::ColourValue() {
  if (IsChecked(kBlackWhitePhoto)) return AIO_COLOR_GRAYSCALE;
  if (IsChecked(kBlackWhiteDocument)) return AIO_COLOR_BLACK_WHITE;
  return AIO_COLOR_COLOR;
}

void FaxPage::OnPageShown() {
  CString instruction = loaded(kScanInstruction);
  CString title = loaded(GetDevModeHolder().GetPreviewImage() ? kPreviewedTitle : kUnpreviewedTitle);
  bool titleShown = false, originalsShown = false, optionsShown = false;
  const bool fileMode = askMainWindow(kMsgIsFileView) != 0;
  if (fileMode) {
    title = loaded(kFaxFilesTitle);
    instruction = loaded(kFileInstruction);
    titleShown = true;
    takeKioskSelection(*this);
  } else {
    originalsShown = optionsShown = true;
    if (m_bPrintToFax) {
      instruction = loaded(kPrintToFaxInstruction);
      Text(kOptionCaption).SetWindowText(loaded(kPrintToFaxOptionCaption));
      // The option controls stay visible in this edition; only the choice of original goes.
      originalsShown = false;
    }
  }
  Text(kTitle).SetWindowText(title);
  Text(kInstruction).SetWindowText(instruction);

  const int originals = originalsShown ? SW_SHOW : SW_HIDE, options = optionsShown ? SW_SHOW : SW_HIDE;
  Text(kOriginalCaption).ShowWindow(originals);
  for (size_t i = 0; i < std::size(kOriginals); ++i) {
    m_originalRadios[i].ShowWindow(originals);
    m_originalPictures[i].ShowWindow(originals);
  }
  m_previewLink.ShowWindow(options);
  Text(kOptionCaption).ShowWindow(options);
  m_onePage.ShowWindow(options);
  m_severalPages.ShowWindow(options);
  Text(kTitle).ShowWindow(titleShown ? SW_SHOW : SW_HIDE);
  Text(kCountLine).ShowWindow(titleShown ? SW_SHOW : SW_HIDE);

  // The reset is tied to visibility: in the file view and in print-to-fax the radios keep the
  // state they had.
  if (originalsShown) CheckOriginal(kBlackWhiteDocument);
  if (optionsShown) {
    m_onePage.SetCheck(BST_CHECKED);
    m_severalPages.SetCheck(BST_UNCHECKED);
  }
  // In the file view the button is left alone here, because there it depends on how many files are
  // chosen.
  if (!fileMode) EnableButton(&m_actionButton);
  // The pictures are painted by OnEraseBkgnd, so the background must be erased again after they
  // are shown or hidden.
  Invalidate();
}

void FaxPage::OnSelectionCountChanged(int count) {
  showChosenCount(*this, Text(kCountLine), count);
}

void FaxPage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                              AIO_SCAN_AREA* area) {
  // The base call comes first because intent, colour, area and resolution are overwritten after
  // it; brightness and level stay as it left them.
  AIORSPropertyPage::GetScanSettings(intent, colour, brightness, level, resolution, area);
  *intent = ScanIntent();
  *colour = ColourValue();
  // A photo gets -1 for its four measures instead of a rectangle, but only while m_bPrintToFax is
  // 0; with it set, even a checked photo yields wholePage().
  const bool photo = IsChecked(kBlackWhitePhoto) || IsChecked(kColourPhoto);
  *area = !m_bPrintToFax && photo ? AIO_SCAN_AREA{-1.0f, -1.0f, -1.0f, -1.0f, 0} : wholePage();
  *resolution = m_bJapan ? kJapaneseFaxResolution : kFaxResolution;
}

CAIOBaseTask* FaxPage::NewTask(AIO_TASK_TYPE type) { return CAIOTask::NewTask(type); }

void FaxPage::OnPrintNow() {
  std::unique_ptr<CAIOBaseTask> task(NewTask(AIO_TASK_FAX));
  if (!task) return;
  CAIOReturn result;
  const char* device = sendDevice();
  if (askMainWindow(kMsgIsFileView)) {
    CString files;
    askMainWindow(kMsgGetSelectedPaths, 0, reinterpret_cast<LPARAM>(&files));
    // Nothing chosen means that no task runs and no result is posted; the page just goes back.
    if (files.IsEmpty()) {
      OnBack();
      return;
    }
    // The paths go to the task as the list gave them, each ended by a zero.
    task->SetTaskParams(files, device);
  } else {
    // The main window fills this local through the pointer, so the request has to finish before
    // the call returns. The zeros remain if nothing is written.
    AIO_SCAN_AREA area{0, 0, 0, 0, 0};
    askMainWindow(kMsgGetScanArea, 0, reinterpret_cast<LPARAM>(&area));
    const int option = m_severalPages.GetCheck() == BST_CHECKED ? 2 : 1;
    task->SetTaskParams(ScanIntent(), kFaxQualityCode, area, option, device);
  }
  const int answer = task->DoTask(&result);
  // The task is destroyed before the main window hears of the result and before the page is left.
  task.reset();
  postMainWindow(kMsgJobResult, static_cast<WPARAM>(answer));
  // For this one answer the page stays open; any other answer leaves it.
  if (answer != AIO_TASK_SIZE_WARNING_ALTERNATIVE) OnBack();
}

BOOL FaxPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  // Hidden pictures are skipped, otherwise they would still appear in the file view and in
  // print-to-fax.
  for (CGUIButton& picture : m_originalPictures)
    if (picture.IsWindowVisible()) picture.DrawButton(&memory);
  return TRUE;
}
