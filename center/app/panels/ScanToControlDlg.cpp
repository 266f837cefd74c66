/*
 * Turns the panel's choices into scan tasks. A destination picked in the list usually sets a
 * content choice, and that choice sets a quality; the getters read the settings back from the
 * controls, or from the advanced record while AdvancedSettingsInForce holds. OnScanNow maps the
 * destination to a task type, and RunScanTask fills and runs the task with those settings. The
 * advanced record and its indicator are shared state: RunAdvancedDialog builds the record,
 * ResetOptions shows the indicator once the sheet is accepted, and DropAdvancedSettings ends both
 * together.
 */
#include "center/app/panels/ScanToControlDlg.h"

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/panels/PanelLook.h"
#include "center/app/settings/AdvPropSheet.h"
#include "center/app/settings/EditAppDlg.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOLogger.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/AppUtil.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/UtilFunc.h"
#include "ui/util/CMemDC.h"

#include <cstdlib>
#include <cstring>
#include <new>

using center::panels::kAdvancedText;
using center::panels::kLinkColour;
using center::panels::kTransparent;
using center::panels::kWhite;

namespace {


// Controls of template 133.
constexpr int kScanButton = 1010, kDestinationList = 1011, kDestinationLabel = 1016, kExpandLink = 1017,
              kTitleLink = 1025, kQualityList = 1036, kContentLabel = 1037, kAdvancedLink = 1040,
              kAdvancedIndicator = 1169, kQualityLabel = 1182, kSectionBitmap = 169;

// Per content choice: radio, picture, its bitmap and tooltip, and what a
// scan of it asks for.
struct ChoiceRow {
  int radio;
  int picture;
  UINT bitmap;
  UINT tip;
  int scanIntent;
  int colourIntent;
  bool automaticArea;  // else the whole page
  int quality;         // AIO_SCAN_USE
};
// Rows are indexed by Choice, so their order must follow the enum: kGreyPhoto is 1 and has to find
// radio 2156 and the greyscale intent here. The message map and kSectionIds name the same control
// numbers again and must change with them.
constexpr ChoiceRow kChoiceRows[ScanToControlDlg::kChoices] = {
    {2152, 2153, 2073, 1179, AIO_SCAN_COLOR_PHOTO, AIO_COLOR_COLOR, true, 2},
    {2156, 2157, 3926, 1180, AIO_SCAN_BW_PHOTO, AIO_COLOR_GRAYSCALE, true, 2},
    {2154, 2155, 2072, 1181, AIO_SCAN_COLOR_DOCUMENT, AIO_COLOR_COLOR, false, 6},
    {2159, 2158, 2057, 1182, AIO_SCAN_BW_DOCUMENT, AIO_COLOR_BLACK_WHITE, false, 6},
};

// The section's controls that it shows or hides with its size.
int kSectionIds[] = {2152, 2156, 2154, 2159, 2153, 2157, 2155, 2158, 1016, 1010, 1011, 1037, 1036, 1040, 1182};

constexpr UINT kDestinationTip = 87, kScanTip = 89, kQualityTip = 90, kAdvancedTip = 91;
constexpr UINT kDestinationText = 2132, kTitlePointsText = 10043;
constexpr UINT kCollapsedText = 1, kMiddleText = 2, kExpandedText = 60;
constexpr UINT kExpandBitmap = 2082, kCollapseBitmap = 2078, kAdvancedBitmap = 2079, kTitleBitmap = 142;
constexpr UINT kScanBitmap = 2006, kScanPressedBitmap = 2007;
constexpr DWORD kNonAppItems = CAppComboBox::kFirstEntry | CAppComboBox::kSecondEntry | CAppComboBox::kThirdEntry |
                               CAppComboBox::kMailEntry | CAppComboBox::kLastEntry;
// With no application registered this entry is chosen.
constexpr int kNoApplicationEntry = 3;

// Usage events.
constexpr unsigned short kScanPressedEvent = 28674, kScanPanelExpandedEvent = 28676, kAdvancedEvent = 28678;

// Results of the tasks that the job tells apart.
constexpr int kDestinationNotServed = AIO_TASK_EMAIL_NOT_POSSIBLE;
constexpr int kScanToAppPromptMode = 1, kScanToFilePromptMode = 1, kEmailFaxPromptMode = 3;

const char kAppFailure[] = "ScanToControlDlg::OnScanNow() Scan to app/clipboard failed\n";
const char kDocManagerFailure[] = "ScanToControlDlg::OnScanNow() Scan to doc manager failed\n";
const char kClipboardFailure[] = "ScanToControlDlg::OnScanNow() Scan to clipboard failed\n";
const char kFileFailure[] = "ScanToControlDlg::OnScanNow() Scan to File failed \n";
const char kFaxFailure[] = "ScanToControlDlg::OnScanNow() Scan to Fax failed. \n";
const char kEmailFailure[] = "ScanToControlDlg::OnScanNow() Scan to Email failed \n";
const char kNoRecordFailure[] = "Invalid pointer of app info in ScanToControlDlg::OnScanNow()\n";

// Edges of -1 are no real rectangle; GetScanArea hands this out for the photo choices in place of
// measured edges.
constexpr AIO_SCAN_AREA kAutomaticArea{-1, -1, -1, -1, 0};

AIO_SCAN_AREA wholePage() {
  if (CAIOLocale::GetDefaultUnits() == 1) return AIO_SCAN_AREA{0, 0, 8.5f, 11.0f, 0};
  return AIO_SCAN_AREA{0, 0, 8.2677f, 11.6929f, 0};
}

// The message is sent, not posted, because RunScanTask passes the address of a local area and
// reads it as soon as this returns. Without a main window the answer is 0 and whatever lParam
// points to stays as it was.
LRESULT sendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd) return 0;
  return main->SendMessage(message, wParam, lParam);
}

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(ScanToControlDlg, CGUIExpandWnd)
ON_BN_CLICKED(kScanButton, OnScanNow)
ON_BN_CLICKED(kExpandLink, OnTitleLink)
ON_BN_CLICKED(kTitleLink, OnTitleLink)
ON_BN_CLICKED(kAdvancedLink, OnAdvanced)
ON_BN_CLICKED(2152, OnColourPhoto)
ON_BN_CLICKED(2153, OnColourPhoto)
ON_BN_CLICKED(2156, OnGreyPhoto)
ON_BN_CLICKED(2157, OnGreyPhoto)
ON_BN_CLICKED(2154, OnColourDocument)
ON_BN_CLICKED(2155, OnColourDocument)
ON_BN_CLICKED(2159, OnBlackWhiteDocument)
ON_BN_CLICKED(2158, OnBlackWhiteDocument)
ON_CBN_SELCHANGE(kDestinationList, OnDestinationChanged)
ON_CBN_SELCHANGE(kQualityList, OnQualityChanged)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

ScanToControlDlg::ScanToControlDlg(CWnd* parent) : CGUIExpandWnd(kTemplate, parent) {}

ScanToControlDlg::~ScanToControlDlg() = default;

// DDX_Control binds each member to its window. Until this has run the members' m_hWnd is null,
// which is why CheckedChoice, AdvancedSettingsInForce and SetPanelSize test it first.
void ScanToControlDlg::DoDataExchange(CDataExchange* exchange) {
  CGUIExpandWnd::DoDataExchange(exchange);
  DDX_Control(exchange, kDestinationLabel, m_destinationLabel);
  DDX_Control(exchange, kContentLabel, m_contentLabel);
  DDX_Control(exchange, kQualityLabel, m_qualityLabel);
  for (int choice = 0; choice < kChoices; ++choice) {
    DDX_Control(exchange, kChoiceRows[choice].radio, m_choiceRadio[choice]);
    DDX_Control(exchange, kChoiceRows[choice].picture, m_choicePicture[choice]);
  }
  DDX_Control(exchange, kAdvancedIndicator, m_advancedIndicator);
  DDX_Control(exchange, kScanButton, m_scanButton);
  DDX_Control(exchange, kDestinationList, m_destinationList);
  DDX_Control(exchange, kQualityList, m_qualityList);
  DDX_Control(exchange, kTitleLink, m_titleLink);
  DDX_Control(exchange, kExpandLink, m_expandLink);
  DDX_Control(exchange, kAdvancedLink, m_advancedLink);
}

BOOL ScanToControlDlg::OnInitDialog() {
  CGUIExpandWnd::OnInitDialog();
  InitToolTips();

  InitIDArray(kSectionIds, static_cast<int>(std::size(kSectionIds)));
  InitExpandButton(&m_expandLink, 1);

  m_titleFont.SetBold(TRUE);
  // The title's height is read from the string table: a text of 12 gives 120, and a text that is
  // no number gives 0.
  m_titleFont.SetHeight(std::atoi(loaded(kTitlePointsText)) * 10);
  for (auto [link, bitmap] : {std::pair{&m_expandLink, kExpandBitmap}, std::pair{&m_advancedLink, kAdvancedBitmap}}) {
    link->Initialize(bitmap, bitmap, bitmap, kTransparent, kWhite);
    link->SetLinkTextColor(kLinkColour);
    link->SetLinkHoverColor(kLinkColour);
    link->SetTextStart(15, 0);
  }
  m_titleLink.Initialize(kTitleBitmap, kTitleBitmap, kTitleBitmap, kTransparent, kWhite);
  m_titleLink.SetFont(&m_titleFont);
  m_titleLink.SetTextOffset(0, 0);
  m_titleLink.SetLinkHoverColor(0);

  m_scanButton.Initialize(kScanBitmap, kScanPressedBitmap, kTransparent, 0);
  for (int choice = 0; choice < kChoices; ++choice)
    m_choicePicture[choice].Initialize(kChoiceRows[choice].bitmap, kChoiceRows[choice].bitmap, kTransparent, 0);

  m_destinationLabel.SetWindowText(loaded(kDestinationText));
  m_qualityLabel.SetBold();
  m_contentLabel.SetBold();
  InitBmp(kSectionBitmap, kTransparent);

  // This must come before RefreshAppList, which fills the list and compares its length with the
  // number of these fixed entries.
  m_destinationList.SetNonAppItems(kNonAppItems);
  RefreshAppList();
  // The first choice is the panel's start, no change the main window hears of.
  m_bStarting = TRUE;
  // Selecting an entry from code raises no CBN_SELCHANGE, so the handler is called by hand to set
  // the content choice, the quality and m_nLastDestination.
  OnDestinationChanged();
  m_bStarting = FALSE;
  return TRUE;
}

void ScanToControlDlg::InitToolTips() {
  // Without a tip window the panel still works; PreTranslateMessage then finds m_hWnd null and
  // relays nothing.
  if (!m_toolTip.Create(this)) return;
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  m_toolTip.AddTool(&m_destinationLabel, kDestinationTip, nullptr, 0);
  // The destination list is an extended combo box whose inner combo box is a window of its own and
  // receives the mouse, so the tip is attached to that one.
  if (CComboBox* inner = m_destinationList.GetComboBoxCtrl()) m_toolTip.AddTool(inner, kDestinationTip, nullptr, 0);
  m_toolTip.AddTool(&m_scanButton, kScanTip, nullptr, 0);
  for (int choice = 0; choice < kChoices; ++choice)
    m_toolTip.AddTool(&m_choicePicture[choice], kChoiceRows[choice].tip, nullptr, 0);
  for (int choice = 0; choice < kChoices; ++choice)
    m_toolTip.AddTool(&m_choiceRadio[choice], kChoiceRows[choice].tip, nullptr, 0);
  m_toolTip.AddTool(&m_qualityList, kQualityTip, nullptr, 0);
  m_toolTip.AddTool(&m_advancedLink, kAdvancedTip, nullptr, 0);
  // Setting a maximum width is also what makes a tip control break long text into several lines;
  // here it does so at 256 pixels.
  m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
  m_toolTip.Activate(TRUE);
}

BOOL ScanToControlDlg::PreTranslateMessage(MSG* message) {
  // Messages are relayed before they are dispatched, so the tip control can follow the mouse over
  // the child controls.
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  return CGUIExpandWnd::PreTranslateMessage(message);
}

void ScanToControlDlg::RefreshAppList() {
  m_destinationList.ShowAppNames(CAppComboBox::kAllApps);
  // A list longer than its fixed entries holds at least one application, as with 7 entries against
  // 5 fixed ones. The selection that ShowAppNames left then stands.
  if (m_destinationList.GetCount() > m_destinationList.GetNumNonAppItems()) return;
  // Without an e-mail program the list has no e-mail entry, and its fourth
  // entry is the list editor's: left selected, the panel would open the
  // editor by itself and scan to the clipboard. The fax entry, which is the
  // fourth in the full list, is chosen then.
  int entry = kNoApplicationEntry;
  const tagVIEWAPPINFO* record = m_destinationList.GetAppInfo(entry);
  if (!record || record->nIndex == kEditList) {
    for (int i = 0; i < m_destinationList.GetCount(); ++i) {
      const tagVIEWAPPINFO* each = m_destinationList.GetAppInfo(i);
      if (each && each->nIndex == kFax) entry = i;
    }
  }
  m_destinationList.SetCurSel(entry);
}

// The result must be compared with kChoices before it indexes kChoiceRows, because kChoices is one
// past the last row. That value also comes back while the radios have no windows yet.
ScanToControlDlg::Choice ScanToControlDlg::CheckedChoice() {
  // In the order the queries ask: D, B, C, A.
  for (Choice choice : {kBlackWhiteDocument, kGreyPhoto, kColourDocument, kColourPhoto})
    if (m_choiceRadio[choice].m_hWnd && m_choiceRadio[choice].GetCheck() == BST_CHECKED) return choice;
  return kChoices;
}

// The record alone does not count: RunAdvancedDialog stores it before the sheet is accepted, and
// the getters must go on reading the controls until ResetOptions shows the indicator. The
// indicator's own style bit is read, not IsWindowVisible, so a hidden parent window does not put
// the settings out of force.
BOOL ScanToControlDlg::AdvancedSettingsInForce() {
  return m_pAdvSettings && m_advancedIndicator.m_hWnd && (m_advancedIndicator.GetStyle() & WS_VISIBLE);
}

// Puts the panel into one content choice, whatever led here. The radios are set by hand because a
// click on a picture or a new destination arrives without any radio having changed. The row's
// quality replaces the one selected before, so a caller that wants another quality must set it
// afterwards.
void ScanToControlDlg::ChooseContent(Choice choice) {
  DropAdvancedSettings();
  for (int each = 0; each < kChoices; ++each)
    m_choiceRadio[each].SetCheck(each == choice ? BST_CHECKED : BST_UNCHECKED);
  m_advancedIndicator.SetCheck(BST_UNCHECKED);
  m_qualityList.SetCurSelection(static_cast<AIO_SCAN_USE>(kChoiceRows[choice].quality));
  // While OnInitDialog makes the first choice m_bStarting is set and the main window is not told.
  if (!m_bStarting) sendToMainWindow(AIO_MSG_PAGE_CHANGED, 0, 0);
}

// Ends only the record and its indicator. No content radio is checked at that point and the
// quality list is left as it is, so ChooseContent sets both right after calling this.
void ScanToControlDlg::DropAdvancedSettings() {
  if (!AdvancedSettingsInForce()) return;
  m_pAdvSettings.reset();
  m_advancedIndicator.SetCheck(BST_UNCHECKED);
  m_advancedIndicator.ShowWindow(SW_HIDE);
}

// Derives the content choice from the destination: for an application by its default file type,
// for a fax black and white, and for the other real destinations a colour photo. For example, an
// application that takes RTF gets the colour document choice, and with it the whole page and
// quality 6.
void ScanToControlDlg::OnDestinationChanged() {
  if (tagVIEWAPPINFO* record = m_destinationList.GetSelAppInfo()) {
    switch (record->nIndex) {
      case kApplication:
        switch (CAppUtil::GetAppDefaultFileType(record)) {
          case APP_FILETYPE_RTF:
            ChooseContent(kColourDocument);
            break;
          case APP_FILETYPE_TXT:
            ChooseContent(kBlackWhiteDocument);
            break;
          // For this type the content choice and any advanced settings stay as they are.
          case APP_FILETYPE_OTHER:
            break;
          default:
            ChooseContent(kColourPhoto);
            break;
        }
        break;
      case kFax:
        ChooseContent(kBlackWhiteDocument);
        // This has to follow ChooseContent, which has just set the black and white row's quality
        // 6; the fax replaces it with 3.
        m_qualityList.SetCurSelection(static_cast<AIO_SCAN_USE>(3));
        break;
      case kEditList:
        EditAppList();
        break;
      default:
        ChooseContent(kColourPhoto);
        break;
    }
  }
  // The index is taken last, when EditAppList may already have moved the selection, so it belongs
  // to the entry now chosen. A cancelled edit goes back to it.
  m_nLastDestination = m_destinationList.GetCurSel();
}

void ScanToControlDlg::EditAppList() {
  // The records go with a refresh of the list; the name stays.
  const tagVIEWAPPINFO* before = m_destinationList.GetAppInfo(m_nLastDestination);
  const CString previous = before ? CString(before->szDisplayName) : CString();
  BOOL listChanged = FALSE;
  // A list changed before Escape (or before a panel download that failed)
  // is reloaded as after Done.
  if (RunAppListEditor(listChanged) == IDCANCEL && !listChanged) {
    m_destinationList.SetCurSel(m_nLastDestination);
    return;
  }
  if (listChanged) RefreshAppList();
  // The editor entry is no destination: left selected, the next scan would
  // go to the clipboard. The destination chosen before it is chosen again,
  // with its content choice; one the editor removed leaves the list's own
  // choice.
  for (int i = 0; !previous.IsEmpty() && i < m_destinationList.GetCount(); ++i) {
    const tagVIEWAPPINFO* record = m_destinationList.GetAppInfo(i);
    if (record && previous == record->szDisplayName && record->nIndex != kEditList) {
      m_destinationList.SetCurSel(i);
      break;
    }
  }
  // Selecting from code raises no notification, so the content choice is renewed here. The test
  // also keeps this method and OnDestinationChanged from calling each other without end while the
  // editor entry is still selected.
  if (m_destinationList.GetSelAppType() != kEditList) OnDestinationChanged();
}

INT_PTR ScanToControlDlg::RunAppListEditor(BOOL& listChanged) {
  CEditAppDlg editor;
  editor.m_pParentWnd = this;
  const INT_PTR result = editor.DoModal();
  listChanged = editor.m_bListChanged;
  return result;
}

// The code is the entry's item data, not its position in the list; -1 means that nothing is
// selected.
int ScanToControlDlg::SelectedQualityCode() {
  const int selected = m_qualityList.GetCurSel();
  return selected == CB_ERR ? -1 : static_cast<int>(m_qualityList.GetItemData(selected));
}

void ScanToControlDlg::OnQualityChanged() {
  // Picking the advanced entry itself changes no setting, so the main window is not told.
  if (SelectedQualityCode() == AIO_SCAN_USE_ADVANCED) return;
  if (AdvancedSettingsInForce()) {
    // The destination's content choice comes back, with the quality chosen.
    const int kept = m_qualityList.GetCurSel();
    OnDestinationChanged();
    m_qualityList.SetCurSel(kept);
    // When OnDestinationChanged went through ChooseContent the settings are already dropped and
    // this returns at once. It matters for an application of type APP_FILETYPE_OTHER, which makes
    // no content choice.
    DropAdvancedSettings();
  }
  sendToMainWindow(AIO_MSG_PAGE_CHANGED, 0, 0);
}

void ScanToControlDlg::OnAdvanced() {
  CUtilFunc::LogCATSData(kAdvancedEvent);
  if (RunAdvancedDialog() != 1) return;
  // The indicator must show before the message goes out: a main window that asks for the settings
  // while handling it then gets the advanced record's values.
  ResetOptions();
  sendToMainWindow(AIO_MSG_PAGE_CHANGED, 1, 0);
}

// An unchecked indicator means a first run, which starts a new record from the panel's present
// choices. Otherwise the record in force is handed to the sheet again, so earlier advanced values
// are what it opens with. Failure to get a record answers 2, the same as a cancelled sheet.
int ScanToControlDlg::RunAdvancedDialog() {
  const bool first = m_advancedIndicator.GetCheck() != BST_CHECKED;
  if (first) {
    // With no record AdvancedSettingsInForce is false, so the getters below read the content
    // choice and the quality, not old advanced values. The new record stays in a local until it is
    // filled for the same reason.
    m_pAdvSettings.reset();
    std::unique_ptr<AIO_ADV_SCAN_SETTINGS> record(new (std::nothrow) AIO_ADV_SCAN_SETTINGS{});
    if (!record) return 2;
    record->nSize = sizeof(AIO_ADV_SCAN_SETTINGS);
    record->nColorIntent = GetColorIntent();
    record->nResolution = record->nResolution2 = GetResolution();
    record->area = GetScanArea();
    record->bAutoCrop = IsWholeBedArea(record->area) ? 1 : 0;
    record->nAutoCropTolerance = 128;
    const tagVIEWAPPINFO* destination = m_destinationList.GetSelAppInfo();
    // Only an application has a default for text recognition; the other destinations, or none,
    // start with it off.
    record->bOcr = destination && destination->nIndex == kApplication
                       ? CAppUtil::CheckForAppDefaultOCR(destination, static_cast<AIO_SCAN_INTENT>(GetScanIntent()))
                       : 0;
    m_pAdvSettings = std::move(record);
  }
  if (!m_pAdvSettings) return 2;
  const int result = RunAdvancedSheet(m_pAdvSettings.get());
  // The flag lives in the record, so it is read before the reset below can free it. It is looked
  // at whatever the result, since the list can have changed before the sheet was cancelled.
  if (m_pAdvSettings->bAppListChanged) RefreshAppList();
  // A first run that was not accepted leaves no record behind. After a later one the record stays,
  // because the indicator still shows and the settings are still in force.
  if (first && result != 1) m_pAdvSettings.reset();
  return result;
}

int ScanToControlDlg::RunAdvancedSheet(AIO_ADV_SCAN_SETTINGS* record) {
  CAdvPropSheet sheet(record, nullptr);
  return static_cast<int>(sheet.DoModal());
}

// Showing the indicator is what puts an existing record in force. With every radio cleared
// CheckedChoice answers kChoices, and the checked indicator then makes GetScanIntent answer
// AIO_SCAN_ADVANCED.
void ScanToControlDlg::ResetOptions() {
  m_advancedIndicator.ShowWindow(SW_SHOW);
  for (Choice choice : {kColourDocument, kColourPhoto, kBlackWhiteDocument, kGreyPhoto})
    m_choiceRadio[choice].SetCheck(BST_UNCHECKED);
  m_advancedIndicator.SetCheck(BST_CHECKED);
  m_advancedIndicator.SetWindowText(loaded(kAdvancedText));
  m_qualityList.AddAdvancedScan();
}

int ScanToControlDlg::GetScanIntent() {
  const Choice choice = CheckedChoice();
  // A checked content radio wins over the indicator; with neither checked the scan counts as a
  // colour photo.
  if (choice != kChoices) return kChoiceRows[choice].scanIntent;
  if (m_advancedIndicator.m_hWnd && m_advancedIndicator.GetCheck() == BST_CHECKED) return AIO_SCAN_ADVANCED;
  return AIO_SCAN_COLOR_PHOTO;
}

int ScanToControlDlg::GetColorIntent() {
  if (AdvancedSettingsInForce()) return m_pAdvSettings->nColorIntent;
  const Choice choice = CheckedChoice();
  // The colour rows and the case of no choice share the return below, so kChoices never indexes
  // the table.
  if (choice == kBlackWhiteDocument || choice == kGreyPhoto) return kChoiceRows[choice].colourIntent;
  return AIO_COLOR_COLOR;
}

int ScanToControlDlg::GetResolution() {
  if (AdvancedSettingsInForce()) return m_pAdvSettings->nResolution;
  const int selected = m_qualityList.GetCurSel();
  return selected == CB_ERR ? -1 : m_qualityList.GetResolution(selected);
}

AIO_SCAN_AREA ScanToControlDlg::GetScanArea() {
  if (AdvancedSettingsInForce()) return m_pAdvSettings->area;
  const Choice choice = CheckedChoice();
  // With no content choice and no advanced settings the area is empty, which differs from the
  // automatic area's -1 edges.
  if (choice == kChoices) return AIO_SCAN_AREA{0, 0, 0, 0, 0};
  return kChoiceRows[choice].automaticArea ? kAutomaticArea : wholePage();
}

// All five pointers are written without a test, so a caller must pass each of them. Level 128
// equals the tolerance that RunAdvancedDialog gives a new record.
void ScanToControlDlg::GetScanSettings(int* colour, int* brightness, int* level, int* resolution, AIO_SCAN_AREA* area) {
  *colour = GetColorIntent();
  *area = GetScanArea();
  *resolution = GetResolution();
  if (AdvancedSettingsInForce()) {
    *brightness = m_pAdvSettings->nBrightness;
    *level = m_pAdvSettings->nAutoCropTolerance;
  } else {
    *brightness = 0;
    *level = 128;
  }
}

void ScanToControlDlg::SetPanelSize(int size) {
  SetSize(size);
  UINT text = kExpandedText, bitmap = kCollapseBitmap;
  if (size == Collapsed) {
    text = kCollapsedText;
    bitmap = kExpandBitmap;
  } else if (size == EqualShare) {
    text = kMiddleText;
    bitmap = kExpandBitmap;
  }
  // The size can be set before the dialog's window exists; the link then has no window to take a
  // text.
  if (m_expandLink.m_hWnd) {
    m_expandLink.SetWindowText(loaded(text));
    m_expandLink.Initialize(bitmap, bitmap, bitmap, kTransparent, kWhite);
    m_expandLink.SetTextStart(15, 0);
  }
  UpdateVisibleControls();
  if (m_hWnd) Invalidate();
}

// Only asks the page for another layout and leaves this panel's own size alone. From the collapsed
// or the middle size the panel is to be expanded, from another size all panels are to be shown. A
// parent that is no ScanPanelHost makes the click do nothing.
void ScanToControlDlg::OnTitleLink() {
  auto* host = dynamic_cast<ScanPanelHost*>(GetParent());
  if (!host) return;
  if (GetSize() == Collapsed || GetSize() == EqualShare) {
    CUtilFunc::LogCATSData(kScanPanelExpandedEvent);
    host->ShowScanPanel();
  } else {
    host->ShowAllPanels();
  }
}

CAIOBaseTask* ScanToControlDlg::NewTask(AIO_TASK_TYPE type) { return CAIOTask::NewTask(type); }

void ScanToControlDlg::OnScanNow() {
  tagVIEWAPPINFO* record = m_destinationList.GetSelAppInfo();
  const int type = record ? record->nIndex : -1;
  CUtilFunc::LogCATSData(kScanPressedEvent);

  CAIOLogger logger;
  // The clipboard has no task type of its own: it is a scan to application with a null
  // application. A missing record and the entries without a case below go the same way.
  AIO_TASK_TYPE task = AIO_TASK_SCAN_TO_APP;
  tagVIEWAPPINFO* application = nullptr;
  BOOL docManager = FALSE;
  const char* failure = kAppFailure;
  switch (type) {
    case kApplication:
      application = record;
      // A document manager is served through a file: the scan is saved first, and docManager tells
      // RunScanTask to open the saved file afterwards. The application record is passed along but
      // the file task does not use it.
      if (CFileUtilFunc::IsDocMgrApp(CString(record->szAppPath))) {
        logger.OutputData("QCTR attempting to scan to doc manager", CString("ScanToControlDlg.cpp"), 480);
        task = AIO_TASK_SCAN_TO_FILE;
        docManager = TRUE;
        failure = kDocManagerFailure;
      }
      break;
    case kClipboard:
      failure = kClipboardFailure;
      break;
    case kFile:
      task = AIO_TASK_SCAN_TO_FILE;
      failure = kFileFailure;
      break;
    case kFax:
      task = AIO_TASK_FAX;
      failure = kFaxFailure;
      break;
    case kEmail:
      task = AIO_TASK_EMAIL;
      failure = kEmailFailure;
      break;
    case -1:
      failure = kNoRecordFailure;
      break;
    default:
      break;
  }

  int result = RunScanTask(task, application, docManager);
  // The destination cannot be served (no e-mail program, say): the scan
  // goes to a file instead.
  if (result == kDestinationNotServed) result = RunScanTask(AIO_TASK_SCAN_TO_FILE, nullptr, FALSE);
  // After a second run the result is that of the file scan, while the text logged still names the
  // destination first chosen.
  if (result == AIO_TASK_FAILURE) logger.OutputData(failure, CString(""), 0);
  // Posting lets this handler return before the main window reacts, and the result goes out for
  // success and failure alike.
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
    main->PostMessage(AIO_MSG_REDRAW, static_cast<WPARAM>(result), 0);
}

// Builds, fills and runs one task, then deals with the saved file if there is one. The intent,
// quality and device are read from the panel, while the area comes from the main window's preview
// and not from GetScanArea. The answer is the task's own result, or AIO_TASK_FAILURE when no task
// could be made or the type is not handled.
int ScanToControlDlg::RunScanTask(AIO_TASK_TYPE type, tagVIEWAPPINFO* application, BOOL docManager) {
  const BOOL advanced = AdvancedSettingsInForce();
  CAIOReturn result;
  AIO_SCAN_AREA area{0, 0, 0, 0, 0};
  const int intent = GetScanIntent();
  const int quality = SelectedQualityCode();
  const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  // An empty device name is passed on as null.
  if (!*device) device = nullptr;

  // The area starts as zeros and stays so if the main window does not fill it in.
  sendToMainWindow(AIO_MSG_GET_SELECTED_SCAN_AREA, 0, reinterpret_cast<LPARAM>(&area));
  // The record's area is brought in line with the preview, so the task gets the same area by
  // parameter and by record.
  if (advanced) m_pAdvSettings->area = area;

  std::unique_ptr<CAIOBaseTask> task(NewTask(type));
  int answer = AIO_TASK_FAILURE;
  bool prepared = task != nullptr;
  if (prepared) {
    switch (type) {
      case AIO_TASK_SCAN_TO_APP:
        task->SetTaskParams(intent, quality, application, area, device, kScanToAppPromptMode);
        break;
      case AIO_TASK_SCAN_TO_FILE:
        task->SetTaskParams(intent, quality, area, device, kScanToFilePromptMode);
        break;
      case AIO_TASK_FAX:
      case AIO_TASK_EMAIL:
        // This overload takes the prompt mode before the device, the reverse of the calls above.
        task->SetTaskParams(intent, quality, area, kEmailFaxPromptMode, device);
        break;
      default:
        prepared = false;
        break;
    }
  }
  if (prepared) {
    // The task gets a plain pointer and the panel keeps ownership, so the record has to live until
    // DoTask has returned.
    if (advanced) task->SetAdvancedSettingsRecord(m_pAdvSettings.get());
    answer = task->DoTask(&result);
  }
  // The scan task is deleted before the follow-up below may create another; what it produced is
  // read from the separate result object.
  task.reset();

  // Only a successful scan to a file leaves something to open or show; the other answers go back
  // to OnScanNow unchanged, including the one that makes it try again with a file.
  if (type != AIO_TASK_SCAN_TO_FILE || answer != AIO_TASK_SUCCESS) return answer;
  CString path = result.GetFilePath();
  // The saved file is opened by a second task if it is a document or was meant for the document
  // manager, and if the option is on. That task's result then replaces the scan's answer. In the
  // other cases the file view shows the file.
  if ((CFileUtilFunc::IsDocFileType(path) || docManager) && GetDevModeHolder().IsOptionOn("IDO_SMBTARGET")) {
    std::unique_ptr<CAIOBaseTask> open(NewTask(AIO_TASK_OPEN_DOC_MGR));
    if (!open) return AIO_TASK_FAILURE;
    open->SetTaskParams(path);
    CAIOReturn opened;
    return open->DoTask(&opened);
  }
  ShowScannedFileInFileView(result);
  return answer;
}

void ShowScannedFileInFileView(const CAIOReturn& result) {
  const CString folder = result.GetFileDirectory();
  CString name;
  if (!result.GetFileName().IsEmpty()) CFileUtilFunc::GetFileNameWithExt(result.GetFilePath(), name);
  // A result without a folder or a file name has nothing to show.
  if (folder.IsEmpty() || name.IsEmpty()) return;
  // The cast gives null for a missing main window as well as for one of another class, so in both
  // cases nothing happens.
  if (auto* viewer = dynamic_cast<ScannedFileViewer*>(AfxGetMainWnd())) viewer->ShowFileInFileView(folder, name);
}

// Everything is drawn into a memory DC, first the white ground, then the section, then the buttons
// on top, so the order matters. Returning TRUE tells Windows that the background is done and needs
// no default erase.
BOOL ScanToControlDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawControl(&memory);
  m_titleLink.DrawButton(&memory);
  m_scanButton.DrawButton(&memory);
  for (CGUIButton& picture : m_choicePicture) picture.DrawButton(&memory);
  m_expandLink.DrawButton(&memory);
  m_advancedLink.DrawButton(&memory);
  return TRUE;
}

// One white brush serves every kind of control and matches the ground that OnEraseBkgnd paints. It
// is a stock object, so it needs no deleting.
HBRUSH ScanToControlDlg::OnCtlColor(CDC* dc, CWnd*, UINT kind) {
  if (kind == CTLCOLOR_LISTBOX) dc->SetTextColor(RGB(0, 0, 0));
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

void ScanToControlDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kScanButton && m_scanButton.m_hWnd) {
    m_scanButton.DrawItem(item);
  } else {
    // Default() passes on the message being handled with its original parameters, so other
    // owner-drawn controls keep their usual handling.
    Default();
  }
}
