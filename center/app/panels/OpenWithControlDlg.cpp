/*
 * Drives a panel that opens the one chosen file through the entry selected in its application
 * list. OnInitDialog sets up the controls, reads the edition switches and fills the list; after
 * that, OnCommand routes clicks and list changes to private handlers. Opening asks the main window
 * for the file, maps the entry's kind to a task, runs it and posts the answer back. m_bVsiOnly,
 * set once at start, decides what the header shows and does at the middle size. The panel paints
 * its button and links itself, so a state change has to invalidate the panel too.
 */
#include "center/app/panels/OpenWithControlDlg.h"

#include "center/app/panels/OpenWithOptionsDlg.h"
#include "center/app/panels/PanelLook.h"
#include "center/app/panels/PanelMessages.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "center/tasks/AIOTask.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace center::panels;

// The panel's pictures and texts (its file shares a batch with the other
// panels': the names are its own).
constexpr UINT kOpenWithBand = 169, kOpenWithTitleMark = 142;
constexpr UINT kOpenNormal = 2006, kOpenPressed = 2007;
constexpr UINT kOpenWithOptionsMark = 2079;
constexpr UINT kOpenWithHeaderText = 3928, kOpenWithOptionsText = 3929;
constexpr UINT kOpenWithListTip = 3783, kOpenTip = 3784;
constexpr char kOpenWithKey[] = "AIO";
constexpr char kLastEntryValue[] = "LastImageNameApp";

// The controls the section shows and hides with its size.
int kOpenWithSectionIds[] = {OpenWithControlDlg::kOpenButton, OpenWithControlDlg::kApplicationList,
                     OpenWithControlDlg::kLabel};

// Answers null rather than an empty string when no scan device is named, so the fax and e-mail
// tasks can tell "no device" from a name.
const char* openWithDeviceName() {
  const char* name = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  return name[0] ? name : nullptr;
}

}  // namespace

// Button clicks and list changes are not in this map: the OnCommand override takes them before the
// base class does.
BEGIN_MESSAGE_MAP(OpenWithControlDlg, CGUIExpandWnd)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

OpenWithControlDlg::OpenWithControlDlg(CWnd* parent) : CGUIExpandWnd(kTemplate, parent) {}

OpenWithControlDlg::~OpenWithControlDlg() = default;

// The caller owns the task, so RunOpenTask destroys it on each way out.
std::unique_ptr<CAIOBaseTask> OpenWithControlDlg::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

INT_PTR OpenWithControlDlg::RunOptionsDialog() {
  COpenWithOptionsDlg options(this);
  return options.DoModal();
}

void OpenWithControlDlg::DoDataExchange(CDataExchange* exchange) {
  CGUIExpandWnd::DoDataExchange(exchange);
  DDX_Control(exchange, kHeaderLink, m_headerLink);
  DDX_Control(exchange, kOpenButton, m_openButton);
  DDX_Control(exchange, kTitleLink, m_titleLink);
  DDX_Control(exchange, kLabel, m_label);
  DDX_Control(exchange, kApplicationList, m_applicationList);
}

BOOL OpenWithControlDlg::OnInitDialog() {
  CGUIExpandWnd::OnInitDialog();
  InitToolTips();

  InitExpandButton(&m_headerLink, 1);
  InitBmp(kOpenWithBand, kTransparent);
  InitIDArray(kOpenWithSectionIds, static_cast<int>(std::size(kOpenWithSectionIds)));

  m_titleFont.SetBold(TRUE);
  // The height comes from a text that holds a number: "9" gives 90. A text that does not start
  // with a number gives 0.
  m_titleFont.SetHeight(std::atoi(text(10043)) * 10);
  // The control keeps only the font's handle, so the font is a member and not a local of this
  // method.
  m_titleLink.SetFont(&m_titleFont);
  m_titleLink.SetTextOffset(0, 0);
  m_titleLink.Initialize(kOpenWithTitleMark, kOpenWithTitleMark, kOpenWithTitleMark, kTransparent, kWhite);
  m_titleLink.SetLinkHoverColor(0);

  m_openButton.Initialize(kOpenNormal, kOpenPressed, kTransparent, 0);

  m_headerLink.Initialize(kMoreMark, kMoreMark, kMoreMark, kTransparent, kWhite);
  m_headerLink.SetTextStart(15, 0);
  m_headerLink.SetLinkTextColor(kLinkColour);
  m_headerLink.SetLinkHoverColor(kLinkColour);

  // The entry without an application, e-mail (only with a default e-mail
  // program to name) and fax.
  m_applicationList.SetNonAppItems(CAppComboBox::kFirstEntry | CAppComboBox::kThirdEntry | CAppComboBox::kMailEntry);
  if (optionOn("IDO_AIO_VSIONLY")) m_bVsiOnly = 1;
  // Only the button starts disabled here; the list stays usable until the first EnableOpen call,
  // which then sets both from the file count.
  if (optionOn("IDO_AIO_PRINTKIOSK_SUPPORT")) DisableOpenButton();
  m_applicationList.ShowAppNames(CAppComboBox::kImageApps);
  return TRUE;
}

void OpenWithControlDlg::InitToolTips() {
  // Without a tooltip window the panel works on with no tips; PreTranslateMessage tests the same
  // handle.
  if (!m_toolTip.Create(this)) return;
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  m_toolTip.AddTool(&m_label, kOpenWithListTip, nullptr, 0);
  // The list is an extended combo box whose inner combo covers it and receives the mouse, so the
  // tip is also attached to that inner window.
  if (HWND combo = reinterpret_cast<HWND>(m_applicationList.SendMessage(CBEM_GETCOMBOCONTROL, 0, 0)))
    m_toolTip.AddTool(CWnd::FromHandle(combo), kOpenWithListTip, nullptr, 0);
  m_toolTip.AddTool(&m_openButton, kOpenTip, nullptr, 0);
  // A maximum width lets a long tip wrap onto several lines instead of running on as one.
  m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
  m_toolTip.Activate(TRUE);
}

BOOL OpenWithControlDlg::PreTranslateMessage(MSG* message) {
  // The tooltip sees the mouse only through messages relayed to it, and this runs before they are
  // dispatched to the controls.
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  return CGUIExpandWnd::PreTranslateMessage(message);
}

// ------------------------------------------------------------ size and state

void OpenWithControlDlg::SetPanelSize(int size) {
  // Before the window exists the call is dropped whole: the size is not kept for later.
  if (!m_hWnd) return;
  SetSize(size);
  UINT headerText = kOpenWithHeaderText;
  UINT bitmap = kMoreMark;
  // In a VSI-only edition this method neither shows nor hides the header; it only swaps text and
  // picture at the middle size. In others the link is hidden there and shown at any other size.
  if (size != EqualShare) {
    if (!m_bVsiOnly) m_headerLink.ShowWindow(SW_SHOW);
  } else if (m_bVsiOnly) {
    headerText = kOpenWithOptionsText;
    bitmap = kOpenWithOptionsMark;
  } else {
    m_headerLink.ShowWindow(SW_HIDE);
  }
  m_headerLink.SetWindowText(text(headerText));
  m_headerLink.Initialize(bitmap, bitmap, bitmap, kTransparent, kWhite);
  m_headerLink.SetTextStart(15, 0);
  UpdateVisibleControls();
  Invalidate(TRUE);
}

void OpenWithControlDlg::EnableOpen(int count) {
  // Zero files and several files count alike: 0 and 7 both disable the button and the list.
  if (count == 1) {
    EnableOpenButton();
  } else {
    DisableOpenButton();
  }
  if (m_applicationList.m_hWnd) m_applicationList.EnableWindow(count == 1);
}

void OpenWithControlDlg::EnableOpenButton() { SetOpenEnabled(true); }

void OpenWithControlDlg::DisableOpenButton() { SetOpenEnabled(false); }

void OpenWithControlDlg::SetOpenEnabled(bool enable) {
  if (!m_openButton.m_hWnd) return;
  // ModifyStyle takes the bits to remove first, then those to add: enabling removes WS_DISABLED,
  // disabling adds it. This repaints nothing, hence the steps below.
  m_openButton.ModifyStyle(enable ? WS_DISABLED : 0, enable ? 0 : WS_DISABLED);
  CRect place;
  m_openButton.GetWindowRect(&place);
  // The panel draws the button in its own background, so the button's rectangle is converted from
  // screen to panel coordinates and that area of the panel is invalidated.
  ScreenToClient(&place);
  InvalidateRect(&place, TRUE);
}

void OpenWithControlDlg::RefreshApplications() {
  if (!m_applicationList.m_hWnd) return;
  const int count = m_applicationList.ShowAppNames(CAppComboBox::kImageApps);
  // The count includes the entries that are no application. With three of those and no image
  // application, 3 <= 3 holds and index 2, the third entry, is selected.
  if (count <= m_applicationList.GetNumNonAppItems()) m_applicationList.SetCurSel(2);
}

// ------------------------------------------------------------ commands

BOOL OpenWithControlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && (id == kHeaderLink || id == kTitleLink)) {
    OnHeaderClick();
    return TRUE;
  }
  if (code == BN_CLICKED && id == kOpenButton) {
    OnOpenNow();
    return TRUE;
  }
  // Windows sends this for a choice made by the user, not for a selection set by code, so filling
  // the list does not itself count as a choice.
  if (code == CBN_SELCHANGE && id == kApplicationList) {
    OnApplicationChanged();
    return TRUE;
  }
  return CGUIExpandWnd::OnCommand(wParam, lParam);
}

void OpenWithControlDlg::OnHeaderClick() {
  const int size = GetSize();
  // Both links arrive here. When collapsed, the click goes to the sheet two parents up; the
  // permanent-map lookup and the class test make sure the cast is made only on a real
  // RightSidePropSheet.
  if (size == Collapsed || size == CollapsedBelowThird) {
    const HWND page = ::GetParent(m_hWnd);
    CWnd* sheet = page ? CWnd::FromHandlePermanent(::GetParent(page)) : nullptr;
    if (sheet && sheet->IsKindOf(RUNTIME_CLASS(RightSidePropSheet)))
      static_cast<RightSidePropSheet*>(sheet)->ShowThirdPanel();
    return;
  }
  // The order of the tests matters: the dialog runs only at the middle size of a VSI-only edition,
  // and the list is read again only if it answers non-zero.
  if (size == EqualShare && m_bVsiOnly && RunOptionsDialog() != 0) RefreshApplications();
}

void OpenWithControlDlg::OnOpenNow() {
  // SendMessage returns only after the main window has handled the request, so it can fill this
  // local string through its address.
  CString file;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
    main->SendMessage(kMsgSelectedPaths, 0, reinterpret_cast<LPARAM>(&file));
  // With no file, no task is made and no result is posted.
  if (file.IsEmpty()) return;
  const tagVIEWAPPINFO* entry = m_applicationList.GetAppInfo(m_applicationList.GetCurSel());
  if (!entry) return;
  switch (entry->nIndex) {
    case kApplication:
      // The record the list holds now, not the one read before the ask.
      if (tagVIEWAPPINFO* application = m_applicationList.GetAppInfo(m_applicationList.GetCurSel()))
        RunOpenTask(AIO_TASK_LAUNCH_APP, file, application);
      break;
    case kNoApplication:
      RunOpenTask(AIO_TASK_LAUNCH_APP, file, nullptr);
      break;
    case kFax:
      RunOpenTask(AIO_TASK_FAX, file, nullptr);
      break;
    case kEmail:
      RunOpenTask(AIO_TASK_EMAIL, file, nullptr);
      break;
    default:
      break;
  }
}

int OpenWithControlDlg::RunOpenTask(AIO_TASK_TYPE type, CString file, tagVIEWAPPINFO* application) {
  std::unique_ptr<CAIOBaseTask> task = NewTask(type);
  // This failure is only returned; the main window hears of results from tasks that ran.
  if (!task) return AIO_TASK_FAILURE;
  CAIOReturn result;
  const char* device = openWithDeviceName();
  // Each kind of task takes its parameters through a different SetTaskParams overload, so argument
  // order and types select the call.
  switch (type) {
    case AIO_TASK_EMAIL:
      task->SetTaskParams(file, 100, device);
      break;
    case AIO_TASK_LAUNCH_APP:
      task->SetTaskParams(application, file, 0);
      break;
    case AIO_TASK_FAX:
      task->SetTaskParams(file, device);
      break;
    default:
      break;
  }
  // The main window is looked up after the task has finished, and the answer is posted, so the
  // click's handler returns without waiting for it to be handled.
  const int answer = task->DoTask(&result);
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
    main->PostMessage(kMsgJobResult, static_cast<WPARAM>(answer), 0);
  return answer;
}

void OpenWithControlDlg::OnApplicationChanged() {
  const int selected = m_applicationList.GetCurSel();
  if (selected == CB_ERR) return;
  // The entry's text may be of any length; the value is written as a fixed
  // block, so it is cut to fit and always ends.
  const LRESULT length = m_applicationList.SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length < 0) return;
  std::vector<char> whole(static_cast<std::size_t>(length) + 1, '\0');
  m_applicationList.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(whole.data()));
  whole.back() = '\0';
  // All 260 bytes are written, so the block starts zeroed: "Fax" is stored as 3 characters and 257
  // zeros. A text of 300 characters keeps its first 259, and the last byte stays zero.
  char value[kLastEntryBytes] = {};
  std::strncpy(value, whole.data(), sizeof value - 1);
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    DWORD disposition = 0;
    key.Create(disposition, nullptr, kOpenWithKey, 0, KEY_ALL_ACCESS);
    key.Write(kLastEntryValue, reinterpret_cast<const BYTE*>(value), kLastEntryBytes, REG_SZ);
  } catch (CRegistryException* error) {
    // Not stored: the chosen entry still serves the next open.
    error->Delete();
  }
  // Reached after a failed write as well, since the handler above ends the exception.
  key.Close();
}

// ------------------------------------------------------------ drawing

BOOL OpenWithControlDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  // White goes down first, then the base class's drawing, then the button and links over it. All
  // of it goes to the memory context, which avoids flicker, and TRUE tells Windows the background
  // is done.
  memory.FillSolidRect(&client, kWhite);
  DrawControl(&memory);
  m_openButton.DrawButton(static_cast<CDC*>(&memory));
  m_titleLink.DrawButton(&memory);
  m_headerLink.DrawButton(&memory);
  return TRUE;
}

void OpenWithControlDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  switch (controlId) {
    case kOpenButton:
      m_openButton.DrawItem(item);
      return;
    case kTitleLink:
      m_titleLink.DrawItem(item);
      return;
    case kHeaderLink:
      m_headerLink.DrawItem(item);
      return;
    default:
      CGUIExpandWnd::OnDrawItem(controlId, item);
  }
}

HBRUSH OpenWithControlDlg::OnCtlColor(CDC*, CWnd*, UINT) {
  // A stock brush belongs to the system, so returning it for each control creates nothing that
  // would have to be deleted.
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}
