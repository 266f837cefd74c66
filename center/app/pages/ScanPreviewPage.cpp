#include "center/app/pages/ScanPreviewPage.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/TaskGuiInterface.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/imaging/BitmapUtil.h"
#include "ui/util/CMemDC.h"

#include <cstdlib>

namespace {

constexpr UINT kTemplate = 129;
constexpr COLORREF kTransparent = 0x00FF00;
constexpr COLORREF kHintColour = 0xC2C2C2;
// The preview control's ants timer and its period.
constexpr UINT_PTR kAntsTimer = 1;
// The mouse reaches the preview control (editing on) only with this bit.
constexpr DWORD kEditingStyle = SS_NOTIFY;
// The start instructions' text runs over several lines.
constexpr DWORD kMultiLineStyle = 0x4;
constexpr UINT kPreviewCommand = 1020;
constexpr int kMemoryWarningDialog = 14;

enum ControlId : int {
  kTitle = 1026,
  kBorderlessNote1 = 2151,
  kBorderlessNote2 = 2150,
  kDetails = 1027,
  kStartInstructions = 1098,
  kBusyText = 1099,
  kSelectInstructions = 4015,
  kPreviewControl = 1001,
  kFlatbedPlace = 1002,
  kAdfPlace = 1003,
  kFlatbedBackground = 1103,
  kAdfBackground = 1102,
  kBusyPicture = 2087,
  kWarningButton = 4010,
};

enum StringId : UINT {
  kNetworkStartText = 1240,
  kStartText = 1241,
  kFeederStartText = 3830,
  kBorderlessStartText = 3884,
  kSelectText = 4013,
  kHintPoints = 10044,
};

constexpr UINT kBusyBitmap = 2085;
constexpr UINT kWarningBitmap = 4008, kWarningPressedBitmap = 4009;

constexpr AIO_SCAN_AREA kLegalArea{0, 0, 8.5f, 14.0f, 0};

bool sameFour(const AIO_SCAN_AREA& a, const AIO_SCAN_AREA& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

bool isAutomatic(const AIO_SCAN_AREA& a) { return a.left == -1 && a.top == -1 && a.width == -1 && a.height == -1; }

bool isEmpty(const AIO_SCAN_AREA& a) { return a.left == 0 && a.top == 0 && a.width == 0 && a.height == 0; }

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The instruction texts' size: string 10044 as points, times `tenths`.
int hintSize(int tenths) { return std::atoi(loaded(kHintPoints)) * tenths; }

LRESULT tellMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(ScanPreviewInstructions, TransStaticEdit)
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

LRESULT ScanPreviewInstructions::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

BEGIN_MESSAGE_MAP(ScanPreviewPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(ScanPreviewPage::kSelectionDrawn, OnSelectionDrawn)
END_MESSAGE_MAP()

ScanPreviewPage::ScanPreviewPage() : CPropertyPage(kTemplate) {}

ScanPreviewPage::~ScanPreviewPage() {
  if (m_hPreviewImage) ::DeleteObject(m_hPreviewImage);
}

void ScanPreviewPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kTitle, m_title);
  DDX_Control(exchange, kBorderlessNote1, m_borderlessNote1);
  DDX_Control(exchange, kBorderlessNote2, m_borderlessNote2);
  DDX_Control(exchange, kDetails, m_details);
  DDX_Control(exchange, kStartInstructions, m_startInstructions);
  DDX_Control(exchange, kBusyText, m_busyText);
  DDX_Control(exchange, kSelectInstructions, m_selectInstructions);
  DDX_Control(exchange, kPreviewControl, m_previewControl);
  DDX_Control(exchange, kFlatbedPlace, m_flatbedPlace);
  DDX_Control(exchange, kAdfPlace, m_adfPlace);
  DDX_Control(exchange, kFlatbedBackground, m_flatbedBackground);
  DDX_Control(exchange, kAdfBackground, m_adfBackground);
  DDX_Control(exchange, kBusyPicture, m_busyPicture);
  DDX_Control(exchange, kWarningButton, m_warningButton);
}

BOOL ScanPreviewPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_bImageShown = FALSE;
  const int size = hintSize(10);
  m_startInstructions.SetSize(size);
  CDevModeHolder& holder = GetDevModeHolder();
  CString start;
  if (holder.IsNetworkDevice()) {
    start = loaded(kNetworkStartText);
  } else {
    start = loaded(kStartText);
    m_startInstructions.ModifyStyle(0, kMultiLineStyle);
    if (holder.IsOptionOn("IDO_SMBTARGET")) {
      start = loaded(kFeederStartText);
    } else if (holder.IsOptionOn("IDO_AIOBORDERLESS")) {
      for (transbkstatic* note : {&m_borderlessNote1, &m_borderlessNote2}) {
        note->SetTextAlignmentFlags(DT_CENTER);
        note->SetBold();
        note->SetTextColor(kHintColour);
        note->ShowWindow(SW_SHOW);
      }
      m_borderlessNote1.SetSize(size);
      start = loaded(kBorderlessStartText);
      m_bBorderless = TRUE;
    }
    m_details.ShowWindow(SW_HIDE);
    m_details.SetTextAlignmentFlags(DT_CENTER);
    m_busyText.SetSize(size);
    m_busyText.SetBold();
    m_busyText.SetTextColor(kHintColour);
    m_busyText.ShowWindow(SW_HIDE);
  }
  m_startInstructions.SetWindowText(start);
  m_startInstructions.SetBold();
  m_startInstructions.SetTextColor(kHintColour);

  m_selectInstructions.SetWindowText(loaded(kSelectText));
  m_selectInstructions.ShowWindow(SW_HIDE);
  m_selectInstructions.SetBold();
  m_selectInstructions.SetTextColor(kHintColour);
  m_selectInstructions.SetSize(hintSize(6));

  m_flatbedBackground.SetSaveBmp(TRUE);
  m_flatbedBackground.Initialize(IDB_NEWPREVIEWBKGND, kTransparent, CTransStaticBmp::InParent);
  m_nBackgroundId = IDB_NEWPREVIEWBKGND;
  m_busyPicture.Initialize(kBusyBitmap, kTransparent, CTransStaticBmp::InParent);
  m_adfBackground.SetSaveBmp(TRUE);
  m_adfBackground.Initialize(IDB_ADFPREVIEWBKGND, kTransparent, CTransStaticBmp::InParent);

  m_nStatusId = kScanPreviewStatus;
  SetEditing(FALSE);

  m_warningButton.Initialize(kWarningBitmap, kWarningPressedBitmap, kTransparent, 0);
  m_warningButton.ShowWindow(MemoryWarning() ? SW_SHOW : SW_HIDE);
  return TRUE;
}

// ------------------------------------------------------------ the picture

void ScanPreviewPage::ResetBackgroundBitmap(BOOL special) {
  const BOOL warn = MemoryWarning();
  CTransStaticBmp& control = m_bAdfMode ? m_adfBackground : m_flatbedBackground;
  UINT bitmap = m_bAdfMode ? (warn ? IDB_ADFPREVIEWBKGND_WARN : IDB_ADFPREVIEWBKGND)
                           : (warn ? IDB_PREVIEWBKGND_WARN : IDB_NEWPREVIEWBKGND);
  if (special) bitmap = IDB_ZELKAROPPREVIEWBMP;
  const bool change = bitmap != m_nBackgroundId;
  CString line;
  line.Format(change ? "ScanPreviewPage::ResetBackgroundBitmap - Changing background bitmap\n\tnBitmapID = %d,\n\t"
                       "m_nBackgrounID = %d,\n\tIDB_ADFPREVIEWBKGND_WARN = %d,\n\tIDB_ADFPREVIEWBKGND      = %d,\n\t"
                       "IDB_PREVIEWBKGND_WARN    = %d,\n\tIDB_NEWPREVIEWBKGND      = %d,\n\t"
                       "IDB_ZELKAROPPREVIEWBMP   = %d,\n"
                     : "ScanPreviewPage::ResetBackgroundBitmap - No change in background\n\tnBitmapID = %d,\n\t"
                       "m_nBackgrounID = %d,\n\tIDB_ADFPREVIEWBKGND_WARN = %d,\n\tIDB_ADFPREVIEWBKGND      = %d,\n\t"
                       "IDB_PREVIEWBKGND_WARN    = %d,\n\tIDB_NEWPREVIEWBKGND      = %d,\n\t"
                       "IDB_ZELKAROPPREVIEWBMP   = %d,\n",
              static_cast<int>(bitmap), static_cast<int>(m_nBackgroundId), static_cast<int>(IDB_ADFPREVIEWBKGND_WARN),
              static_cast<int>(IDB_ADFPREVIEWBKGND), static_cast<int>(IDB_PREVIEWBKGND_WARN),
              static_cast<int>(IDB_NEWPREVIEWBKGND), static_cast<int>(IDB_ZELKAROPPREVIEWBMP));
  Log(line);
  if (!change) return;
  control.Initialize(bitmap, kTransparent, CTransStaticBmp::InParent);
  InvalidateControl(control);
  m_nBackgroundId = bitmap;
}

void ScanPreviewPage::SetAdfMode(BOOL adf) {
  m_bAdfMode = adf;
  ResetBackgroundBitmap(FALSE);
  InvalidateControl(adf ? m_adfBackground : m_flatbedBackground);
  CTransStaticBmp& place = adf ? m_adfPlace : m_flatbedPlace;
  CRect rect;
  place.GetWindowRect(&rect);
  ScreenToClient(&rect);
  m_previewControl.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                SWP_NOZORDER | SWP_SHOWWINDOW);
  InvalidateControl(m_previewControl);
}

void ScanPreviewPage::SetPreviewBitmap(HBITMAP image, BOOL resetSelection) {
  if (m_hPreviewImage) {
    ::DeleteObject(m_hPreviewImage);
    m_hPreviewImage = nullptr;
  }
  {
    CClientDC dc(this);
    CBitmapUtil::CopyHBmp(image, m_hPreviewImage, &dc);
  }
  m_bImageShown = TRUE;
  if (resetSelection) {
    m_bUserSelection = FALSE;
    m_currentSelection = AIO_SCAN_AREA{0, 0, 0, 0, 0};
    m_userSelection = AIO_SCAN_AREA{0, 0, 0, 0, 0};
  }
  HideHints();
  SetEditing(TRUE);
  InvalidateControl(m_previewControl);
  RestartAnts();
}

void ScanPreviewPage::StopRunningAnts() {
  if (!m_bImageShown) return;
  m_bImageShown = FALSE;
  m_previewControl.StopRunningAnts();
  SetEditing(FALSE);
  m_previewControl.EnableSelection(1);
  m_details.ShowWindow(SW_HIDE);
  InvalidateControl(m_previewControl);
  UpdateWindow();
}

// ------------------------------------------------------------ the selection

void ScanPreviewPage::UpdateRunningAnts(BOOL show, AIO_SCAN_AREA area, int flag, BOOL onlyWhenChanged) {
  CString line;
  line.Format("ScanPreviewPage::UpdateRunningAnts dwFlag = %d", flag);
  Log(line);
  if (onlyWhenChanged && (sameFour(area, m_currentSelection) || flag == 2)) {
    Log("UpdateRunningAnts NOT updated");
    return;
  }
  m_currentSelection = area;
  if (!show) return;
  Log("UpdateRunningAnts ARE updated");
  SetEditing(TRUE);
  SetBedFromHolder();
  // A Legal page is shown on a bed of its own size (the main dialog
  // stretched a flatbed preview to it).
  if (sameFour(m_currentSelection, kLegalArea)) m_previewControl.SetScanbedDimensions(8.5f, 14.0f);

  AIO_SCAN_AREA shown{0, 0, 0, 0, 0};
  const bool userDiffers = !sameFour(m_userSelection, area) || m_userSelection.memoryHint != area.memoryHint;
  if (m_bUserSelection && flag != 1 && userDiffers) {
    shown = m_userSelection;
  } else if (isAutomatic(area)) {
    if (m_bUserSelection && flag == 1)
      shown = m_userSelection;
    else
      m_previewControl.EnableSelection(show, static_cast<RECT>(GetDevModeHolder().GetPreviewArea()));
  } else {
    shown = area;
  }
  if (!isEmpty(shown)) m_previewControl.EnableSelection(show, shown.left, shown.top, shown.width, shown.height);
  InvalidateControl(m_previewControl);
  RestartAnts();
}

void ScanPreviewPage::InitSelection() {
  m_currentSelection = AIO_SCAN_AREA{-1, -1, -1, -1, 0};
  // The auto-crop rectangle is in dots of the holder's preview.
  m_previewControl.SetScanPreviewResolution(GetDevModeHolder().GetPreviewResolution());
  m_previewControl.EnableSelection(1, static_cast<RECT>(GetDevModeHolder().GetPreviewArea()));
  InvalidateControl(m_previewControl);
  RestartAnts();
}

void ScanPreviewPage::SetSelectionRects(int count, RECT* rects) {
  if (!rects) return;
  // The block is the page's from the message on: the control takes and
  // frees a block it copies; one it refuses is freed here, not left to
  // nobody.
  HGLOBAL block = reinterpret_cast<HGLOBAL>(rects);
  if (count < 0 || count > CPreviewControl::kMaxAreas ||
      GlobalSize(block) < static_cast<SIZE_T>(count) * sizeof(RECT)) {
    GlobalFree(block);
    return;
  }
  SetBedFromHolder();
  SetEditing(FALSE);
  InvalidateControl(m_previewControl);
  m_previewControl.SetRectArrayInfo(count, rects);
  m_previewControl.ShowMultipleSelectionAreas();
}

void ScanPreviewPage::GetSelectedArea(AIO_SCAN_AREA* area) {
  if (!area) return;
  *area = m_currentSelection;
  if (!m_hPreviewImage) return;
  const FRECT selected = m_previewControl.CalculateSelectedPhysicalArea();
  area->left = selected.left;
  area->top = selected.top;
  area->width = selected.right - selected.left;
  area->height = selected.bottom - selected.top;
}

BOOL ScanPreviewPage::GetSelectionRect(RECT* rect) {
  const CRect selection = m_previewControl.GetAntsRect();
  CRect client;
  m_previewControl.GetClientRect(&client);
  const BOOL valid = selection.Height() < client.Height() && selection.Width() < client.Width() &&
                     selection.bottom >= client.top && selection.right >= client.left && selection.top >= 0 &&
                     selection.left >= 0;
  if (valid && rect) *rect = selection;
  return valid;
}

LRESULT ScanPreviewPage::OnSelectionDrawn(WPARAM, LPARAM lParam) {
  const auto* drawn = reinterpret_cast<const FRECT*>(lParam);
  if (!drawn) return 0;
  m_userSelection.left = drawn->left;
  m_userSelection.top = drawn->top;
  m_userSelection.width = drawn->right - drawn->left;
  m_userSelection.height = drawn->bottom - drawn->top;
  m_bUserSelection = TRUE;
  tellMainWindow(1525, 2, 0);
  return 0;
}

// ------------------------------------------------------------ memory and details

BOOL ScanPreviewPage::QueryScanMemory(int colourIntent, int resolution) {
  const FRECT selected = m_previewControl.CalculateSelectedPhysicalArea();
  const AIO_SCAN_AREA area{selected.left, selected.top, selected.right - selected.left,
                           selected.bottom - selected.top, 0};
  m_nMemoryStatus = AIO_TASK_SUCCESS;
  if (area.left < 0 || area.top < 0 || area.width < 0 || area.height < 0) return FALSE;
  CAIOTask task(AIO_TASK_QUERY);
  if (!task.operator->()) return FALSE;
  task->SetTaskParams(colourIntent, area, resolution, AIO_QUERY_MEMORY_SIZE);
  CAIOReturn result;
  if (task->DoTask(&result) != AIO_TASK_SUCCESS) return FALSE;
  m_nMemoryStatus = result.GetMemoryStatus();
  return TRUE;
}

void ScanPreviewPage::UpdateSelectionDetails(int colourIntent, int, int resolution, int) {
  const FRECT selected = m_previewControl.CalculateSelectedPhysicalArea();
  if (QueryScanMemory(colourIntent, resolution)) {
    ResetBackgroundBitmap(FALSE);
    m_warningButton.ShowWindow(MemoryWarning() ? SW_SHOW : SW_HIDE);
  }
  m_details.SetDetailsString(selected.right - selected.left, selected.bottom - selected.top,
                             static_cast<AIO_COLOR_INTENT>(colourIntent), resolution, 1, 0);
  InvalidateControl(m_details);
  InvalidateControl(m_warningButton);
  SetStatus(kScanPreviewStatus);
}

void ScanPreviewPage::SetDetails(float width, float height, int) {
  // Without the file size the resolution enters no text.
  m_details.SetDetailsString(width, height, 0, 0);
  InvalidateControl(m_details);
  SetStatus(kFixedPreviewStatus);
  if (!(width > 0 && height > 0)) m_details.ShowWindow(SW_HIDE);
}

void ScanPreviewPage::ShowDetails(BOOL show) {
  m_details.ShowWindow(show ? SW_SHOW : SW_HIDE);
  InvalidateControl(m_details);
}

void ScanPreviewPage::SetStatus(UINT id) {
  if (id == 0) return;
  m_title.UpdateText(loaded(id));
  m_nStatusId = id;
  if (id == kFixedPreviewStatus) {
    FreezeSelection();
  } else if (id == kScanPreviewStatus) {
    SetEditing(TRUE);
    m_previewControl.EnableSelection(1);
  }
  InvalidateControl(m_title);
  if (!m_details.IsWindowVisible()) m_details.ShowWindow(SW_SHOW);
}

void ScanPreviewPage::SetStatusText(UINT id, CString text) {
  m_title.UpdateText(loaded(id));
  m_details.UpdateText(text);
  m_details.ShowWindow(SW_SHOW);
  InvalidateControl(m_title);
  InvalidateControl(m_details);
  if (id == kFixedPreviewStatus) FreezeSelection();
  else SetEditing(TRUE);
}

// ------------------------------------------------------------ instructions

void ScanPreviewPage::ShowStartHint() {
  m_bBusy = FALSE;
  m_startInstructions.ShowWindow(SW_SHOW);
  m_busyText.ShowWindow(SW_HIDE);
  m_selectInstructions.ShowWindow(SW_HIDE);
  InvalidateControl(m_busyPicture);
  if (m_bBorderless) ShowNotes(TRUE);
}

void ScanPreviewPage::ShowBusyHint() {
  m_bBusy = TRUE;
  m_startInstructions.ShowWindow(SW_HIDE);
  InvalidateControl(m_busyPicture);
  if (m_bBorderless) ShowNotes(FALSE);
  m_busyText.ShowWindow(SW_SHOW);
}

void ScanPreviewPage::HideHints() {
  m_startInstructions.ShowWindow(SW_HIDE);
  m_busyText.ShowWindow(SW_HIDE);
  m_selectInstructions.ShowWindow(SW_HIDE);
  if (m_bBorderless) ShowNotes(FALSE);
  m_bBusy = FALSE;
  InvalidateControl(m_busyPicture);
  UpdateWindow();
}

void ScanPreviewPage::ShowSelectHint() {
  HideHints();
  m_selectInstructions.ShowWindow(SW_SHOW);
}

// ------------------------------------------------------------ the user

BOOL ScanPreviewPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The title is a static (STN_CLICKED), the warning button a button
  // (BN_CLICKED): both codes are 0.
  if (HIWORD(wParam) == 0 && LOWORD(wParam) == kTitle) {
    OnPreviewRequest();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kWarningButton) {
    OnWarningButton();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

void ScanPreviewPage::OnLButtonDown(UINT, CPoint point) {
  if (!InStartInstructions(point)) return;
  SetCapture();
  m_bMouseCaptured = TRUE;
}

void ScanPreviewPage::OnLButtonUp(UINT, CPoint point) {
  if (!m_bMouseCaptured) return;
  // Released wherever the button comes up; only a release on the
  // instructions asks for the preview.
  m_bMouseCaptured = FALSE;
  ReleaseCapture();
  if (InStartInstructions(point)) OnPreviewRequest();
}

BOOL ScanPreviewPage::InStartInstructions(CPoint point) {
  CRect rect;
  m_startInstructions.GetWindowRect(&rect);
  ScreenToClient(&rect);
  return rect.PtInRect(point);
}

void ScanPreviewPage::OnPreviewRequest() {
  // A network device is scanned from its panel, not previewed here.
  if (GetDevModeHolder().IsNetworkDevice()) return;
  if (!m_startInstructions.IsWindowVisible()) return;
  tellMainWindow(WM_COMMAND, kPreviewCommand, 0);
}

void ScanPreviewPage::OnWarningButton() {
  CTaskGuiInterface().DisplayTaskDlg(kMemoryWarningDialog, m_nMemoryStatus, nullptr, nullptr);
}

// ------------------------------------------------------------ painting

BOOL ScanPreviewPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  {
    CMemDC memory(dc, client);
    memory.FillSolidRect(&client, RGB(255, 255, 255));
    (m_bAdfMode ? m_adfBackground : m_flatbedBackground).DrawBmp(&memory);
    if (m_bImageShown && m_hPreviewImage) {
      CRect place;
      m_previewControl.GetWindowRect(&place);
      ScreenToClient(&place);
      CDC image;
      image.CreateCompatibleDC(&memory);
      const HGDIOBJ previous = image.SelectObject(m_hPreviewImage);
      memory.BitBlt(place.left, place.top, place.Width(), place.Height(), &image, 0, 0, SRCCOPY);
      image.SelectObject(previous);
    } else if (m_bBusy) {
      m_busyPicture.DrawBmp(&memory);
    }
    m_warningButton.DrawButton(static_cast<CDC*>(&memory));
  }
  // The title draws over what was just painted.
  CRect title;
  m_title.GetWindowRect(&title);
  ScreenToClient(&title);
  InvalidateRect(&title, FALSE);
  return TRUE;
}

HBRUSH ScanPreviewPage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void ScanPreviewPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kWarningButton) {
    m_warningButton.DrawItem(item);
    return;
  }
  Default();
}

// ------------------------------------------------------------ helpers

void ScanPreviewPage::SetEditing(BOOL on) {
  if (!m_previewControl.m_hWnd) return;
  m_previewControl.ModifyStyle(on ? 0 : kEditingStyle, on ? kEditingStyle : 0);
  m_previewControl.SetDrawHandles(on);
}

void ScanPreviewPage::FreezeSelection() {
  SetEditing(FALSE);
  // Disabled, the selection has no active handle.
  m_previewControl.EnableSelection(0);
  m_previewControl.KillTimer(kAntsTimer);
}

void ScanPreviewPage::RestartAnts() { m_previewControl.StartRunningAnts(); }

void ScanPreviewPage::SetBedFromHolder() {
  CDevModeHolder& holder = GetDevModeHolder();
  float width = 0, height = 0;
  holder.GetPreviewSize(width, height);
  m_previewControl.SetScanbedDimensions(width, height);
  m_previewControl.SetScanPreviewResolution(holder.GetPreviewResolution());
}

void ScanPreviewPage::ShowNotes(BOOL show) {
  m_borderlessNote1.ShowWindow(show ? SW_SHOW : SW_HIDE);
  m_borderlessNote2.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ScanPreviewPage::InvalidateControl(CWnd& control, BOOL erase) {
  if (!m_hWnd || !control.m_hWnd) return;
  CRect rect;
  control.GetWindowRect(&rect);
  ScreenToClient(&rect);
  InvalidateRect(&rect, erase);
}

BOOL ScanPreviewPage::MemoryWarning() const {
  return m_nMemoryStatus >= AIO_TASK_MEMORY_ERROR_28 && m_nMemoryStatus <= AIO_TASK_MEMORY_ERROR_27;
}

void ScanPreviewPage::Log(const CString& text) { m_spy.OutputData(text); }
