/*
 * Scans the glass to a file using one of four kinds of content and a quality entry. Choosing a
 * content also selects a starting quality, and each choice tells the main window, which can read
 * the settings back through GetScanSettings. The radios and the quality list are the only state,
 * so the getters work out their answers anew at each call. The action button runs the scan and
 * waits for its result, then either opens a document elsewhere and goes back, or shows the file
 * and stays.
 */
#include "center/app/pages/ScanFilePage.h"

#include "center/app/pages/TextFilePageParts.h"
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/FileUtilFunc.h"
#include "ui/util/CMemDC.h"

#include <iterator>
#include <memory>

using namespace center::pages::text_file;

namespace {

// Controls of template 159 beside the radios.
constexpr int kScanFilePreviewLink = 2149, kScanFileTitle = 1128;
constexpr int kColourPhotoPicture = 2153, kGreyPhotoPicture = 2157, kColourDocumentPicture = 2160,
              kBlackWhiteDocumentPicture = 2158;
constexpr int kContentLabel = 1130, kQualityLabel = 1131, kScanFileInstruction = 1133, kQualityList = 1132;

constexpr UINT kScanFileActionTip = 1192, kQualityTip = 1183;
// The quality list's four entries (the layer's templates carry no list items).
constexpr UINT kQualityTexts[] = {15900, 15901, 15902, 15903};

// Quality list entry to the task's quality code and the resolution answered.
struct QualityRow {
  int code;
  int resolution;
};
// Indexed by the list entry, so the rows must keep the order and number of kQualityTexts. Entry 3
// gives code 9 and resolution 300.
constexpr QualityRow kQualityRows[] = {{5, 72}, {7, 100}, {8, 200}, {9, 300}};

// Answered for the two photo contents in place of real coordinates; documents get the whole page.
constexpr AIO_SCAN_AREA kAutomaticArea{-1, -1, -1, -1, 0};
// The page's one-page scans: no prompt for a next page.
constexpr int kSinglePage = 1;

}  // namespace

IMPLEMENT_DYNAMIC(ScanFilePage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(ScanFilePage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kBackButton, OnBack)
  ON_BN_CLICKED(kScanFilePreviewLink, OnPreviewLink)
  ON_BN_CLICKED(kColourPhoto, OnColourPhoto)
  ON_BN_CLICKED(kColourPhotoPicture, OnColourPhoto)
  ON_BN_CLICKED(kGreyPhoto, OnGreyPhoto)
  ON_BN_CLICKED(kGreyPhotoPicture, OnGreyPhoto)
  ON_BN_CLICKED(kColourDocument, OnColourDocument)
  ON_BN_CLICKED(kColourDocumentPicture, OnColourDocument)
  ON_BN_CLICKED(kBlackWhiteDocument, OnBlackWhiteDocument)
  ON_BN_CLICKED(kBlackWhiteDocumentPicture, OnBlackWhiteDocument)
  ON_CBN_SELCHANGE(kQualityList, OnQualityChanged)
END_MESSAGE_MAP()

ScanFilePage::ScanFilePage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kScanPanelSettings;
  m_nHelpId = 18;
  m_bKioskPage = FALSE;
}

void ScanFilePage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBackButton, m_backButton);
  DDX_Control(exchange, kActionButton, m_actionButton);
  DDX_Control(exchange, kHeaderBitmap, m_headerBitmap);
  DDX_Control(exchange, kSecondBitmap, m_secondBitmap);
  DDX_Control(exchange, kScanFilePreviewLink, m_previewLink);
  DDX_Control(exchange, kScanFileTitle, m_title);
  DDX_Control(exchange, kContentLabel, m_contentLabel);
  DDX_Control(exchange, kQualityLabel, m_qualityLabel);
  DDX_Control(exchange, kScanFileInstruction, m_instruction);
  DDX_Control(exchange, kColourPhoto, m_colourPhoto);
  DDX_Control(exchange, kGreyPhoto, m_greyPhoto);
  DDX_Control(exchange, kColourDocument, m_colourDocument);
  DDX_Control(exchange, kBlackWhiteDocument, m_blackWhiteDocument);
  DDX_Control(exchange, kColourPhotoPicture, m_colourPhotoPicture);
  DDX_Control(exchange, kGreyPhotoPicture, m_greyPhotoPicture);
  DDX_Control(exchange, kColourDocumentPicture, m_colourDocumentPicture);
  DDX_Control(exchange, kBlackWhiteDocumentPicture, m_blackWhiteDocumentPicture);
  DDX_Control(exchange, kQualityList, m_quality);
}

BOOL ScanFilePage::OnInitDialog() {
  // Must run first, so that the controls used below are attached to their windows.
  AIORSPropertyPage::OnInitDialog();
  // Filled only when empty, so a list that already has entries does not get them twice. The order
  // of adding fixes the index used for kQualityRows.
  if (m_quality.GetCount() == 0) {
    for (UINT text : kQualityTexts) {
      CString entry;
      entry.LoadString(text);
      m_quality.AddString(entry);
    }
  }
  const struct {
    CGUIButton* picture;
    UINT bitmap;
    UINT tip;
  } pictures[] = {{&m_colourPhotoPicture, 2073, 1179},
                  {&m_greyPhotoPicture, 3926, 1180},
                  {&m_colourDocumentPicture, 2072, 1181},
                  {&m_blackWhiteDocumentPicture, 2057, 1182}};
  // Without a tooltip window only the tips are left out; the labels and pictures below are still
  // set up.
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_backButton, kBackTip, nullptr, 0);
    m_toolTip.AddTool(&m_actionButton, kScanFileActionTip, nullptr, 0);
    for (const auto& each : pictures) m_toolTip.AddTool(each.picture, each.tip, nullptr, 0);
    m_toolTip.AddTool(&m_quality, kQualityTip, nullptr, 0);
  }
  for (transbkstatic* label : {&m_contentLabel, &m_qualityLabel, &m_instruction}) label->SetBold();
  for (const auto& each : pictures) each.picture->Initialize(each.bitmap, each.bitmap, kTransparent, 0);
  return TRUE;
}

// Every activation starts again from colour photo and its quality, dropping an earlier choice. It
// uses SelectContent directly, so this reset does not itself report a change to the main window.
BOOL ScanFilePage::OnSetActive() {
  SelectContent(kColourPhoto);
  return AIORSPropertyPage::OnSetActive();
}

// The window test lets the getters be called before the dialog exists; every radio then counts as
// unchecked.
bool ScanFilePage::Checked(CButton& radio) const {
  return radio.m_hWnd && radio.GetCheck() == BST_CHECKED;
}

// Clears all four radios first, because SetCheck does not clear the others in a group and a click
// on a picture checks no radio by itself. Photos start at entry 0 (resolution 72), documents at
// entry 3 (resolution 300). An unknown id falls to colour photo, so one radio is always checked
// afterwards.
void ScanFilePage::SelectContent(int radio) {
  for (CButton* each : {&m_colourPhoto, &m_greyPhoto, &m_colourDocument, &m_blackWhiteDocument})
    each->SetCheck(BST_UNCHECKED);
  switch (radio) {
    case kGreyPhoto:
      m_greyPhoto.SetCheck(BST_CHECKED);
      m_quality.SetCurSel(0);
      break;
    case kBlackWhiteDocument:
      m_blackWhiteDocument.SetCheck(BST_CHECKED);
      m_quality.SetCurSel(3);
      break;
    case kColourDocument:
      m_colourDocument.SetCheck(BST_CHECKED);
      m_quality.SetCurSel(3);
      break;
    default:
      m_colourPhoto.SetCheck(BST_CHECKED);
      m_quality.SetCurSel(0);
      break;
  }
}

// The selection is made before the message goes out, so a main window that reads the settings in
// answer sees the new ones.
void ScanFilePage::ChooseContent(int radio) {
  SelectContent(radio);
  askMainWindow(AIO_MSG_PAGE_CHANGED, 0, 0);
}

void ScanFilePage::OnQualityChanged() { askMainWindow(AIO_MSG_PAGE_CHANGED, 0, 0); }

// Gives -1 when no radio is checked, as before the dialog exists.
int ScanFilePage::GetScanIntent() {
  if (Checked(m_colourPhoto)) return AIO_SCAN_COLOR_PHOTO;
  if (Checked(m_colourDocument)) return AIO_SCAN_COLOR_DOCUMENT;
  if (Checked(m_greyPhoto)) return AIO_SCAN_BW_PHOTO;
  if (Checked(m_blackWhiteDocument)) return AIO_SCAN_BW_DOCUMENT;
  return -1;
}

// Both colour contents, and the case of no checked radio, end in the last line as colour.
int ScanFilePage::GetColorIntent() {
  if (Checked(m_greyPhoto)) return AIO_COLOR_GRAYSCALE;
  if (Checked(m_blackWhiteDocument)) return AIO_COLOR_BLACK_WHITE;
  return AIO_COLOR_COLOR;
}

// CB_ERR is negative, so a missing list or an empty selection falls back to the first row, code 5;
// entry 2 gives 8.
int ScanFilePage::GetQualityCode() {
  const int entry = m_quality.m_hWnd ? m_quality.GetCurSel() : CB_ERR;
  if (entry < 0 || entry >= static_cast<int>(std::size(kQualityRows))) return kQualityRows[0].code;
  return kQualityRows[entry].code;
}

void ScanFilePage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                   AIO_SCAN_AREA* area) {
  // The base class fills everything first; intent, colour, area and resolution are then replaced,
  // while brightness and level keep its values. Those four pointers are written without a test and
  // must not be null.
  AIORSPropertyPage::GetScanSettings(intent, colour, brightness, level, resolution, area);
  *intent = GetScanIntent();
  *colour = GetColorIntent();
  *area = Checked(m_greyPhoto) || Checked(m_colourPhoto) ? kAutomaticArea : wholePage();
  // Falls back to the same row as GetQualityCode, so code and resolution agree: 5 goes with 72.
  const int entry = m_quality.m_hWnd ? m_quality.GetCurSel() : CB_ERR;
  *resolution = entry >= 0 && entry < static_cast<int>(std::size(kQualityRows)) ? kQualityRows[entry].resolution
                                                                                : kQualityRows[0].resolution;
}

// Hands out a raw pointer that the caller owns; OnPrintNow puts it into a unique_ptr at once.
CAIOBaseTask* ScanFilePage::NewTask(AIO_TASK_TYPE type) { return CAIOTask::NewTask(type); }

void ScanFilePage::OnPrintNow() {
  CAIOReturn result;
  // Starts as zeros, which remain if the main window writes nothing through the pointer.
  AIO_SCAN_AREA area{0, 0, 0, 0, 0};
  askMainWindow(AIO_MSG_GET_SELECTED_SCAN_AREA, 0, reinterpret_cast<LPARAM>(&area));
  const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  // A device without a name is passed on as null, not as an empty text.
  if (!*device) device = nullptr;

  // Starts as failure, so a task that could not be made takes the same way back as a failed scan.
  int answer = AIO_TASK_FAILURE;
  if (std::unique_ptr<CAIOBaseTask> task(NewTask(AIO_TASK_SCAN_TO_FILE)); task) {
    task->SetTaskParams(GetScanIntent(), GetQualityCode(), area, device, kSinglePage);
    answer = task->DoTask(&result);
  }
  if (answer != AIO_TASK_SUCCESS) {
    OnBack();
    return;
  }
  CString path = result.GetFilePath();
  // Both must hold: a document with the option off is shown in the file view like any other file.
  if (CFileUtilFunc::IsDocFileType(path) && GetDevModeHolder().IsOptionOn("IDO_SMBTARGET")) {
    if (std::unique_ptr<CAIOBaseTask> open(NewTask(AIO_TASK_OPEN_DOC_MGR)); open) {
      open->SetTaskParams(path);
      CAIOReturn opened;
      // The answer is not looked at; the page goes back whether or not the document opened.
      open->DoTask(&opened);
    }
    OnBack();
    return;
  }
  // Any other file is shown where it was saved; the page stays.
  ShowScannedFileInFileView(result);
}

BOOL ScanFilePage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  // The fill must come before the frame and the pictures, which are drawn over it. TRUE at the end
  // keeps the default brush from painting over the result.
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  for (CGUIButton* picture :
       {&m_colourPhotoPicture, &m_greyPhotoPicture, &m_colourDocumentPicture, &m_blackWhiteDocumentPicture})
    picture->DrawButton(&memory);
  return TRUE;
}
