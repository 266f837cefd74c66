/*
 * Shows a network device's two texts on a sheet page and puts a helper program, a modal editor and
 * a task dialog behind three links. OnInitDialog binds and styles the controls, then calls
 * RefreshDeviceInfo, which runs a query task and writes its answer into the two text controls.
 * OnCommand routes the clicks, and the helper's path ends in the same refresh. Painting is split:
 * OnEraseBkgnd composes the page with its bands, links and buttons, while OnDrawItem passes
 * owner-draw requests to those same links and buttons.
 */
#include "center/app/pages/NetworkMainPage.h"

#include "center/app/settings/EditAppDlg.h"
#include "center/app/shell/TaskGuiInterface.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/LaunchUtil.h"
#include "ui/util/CMemDC.h"

#include <cstdlib>

namespace {

// The page's looks and texts (its file shares a batch with the other
// pages': the names are its own).
constexpr COLORREF kNetworkTransparent = 0x00FF00, kNetworkWhite = 0xFFFFFF, kNetworkLinkColour = 0xB67A62;
constexpr UINT kNetworkBand = 169, kNetworkTitleMark = 142, kNetworkSectionMark = 2082;
constexpr UINT kNetworkButtonNormal = 2006, kNetworkButtonPressed = 2007;
constexpr int kNetworkFaxPrinterChoice = 8;
constexpr char kInstallHelper[] = "pnqtih.exe /name";
// A second text of only these four zeros means the device has none.
constexpr char kNoSecondText[] = "0000";

// An id without a text gives an empty string, not an error, so callers need no check of their own.
CString networkText(UINT id) {
  CString loaded;
  loaded.LoadString(id);
  return loaded;
}

}  // namespace

IMPLEMENT_DYNAMIC(NetworkMainPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(NetworkMainPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

NetworkMainPage::NetworkMainPage() : AIORSPropertyPage(kTemplate) {
  // The page base works from these two: F1 opens help topic 6, and GetScanSettings gives the
  // defaults of kind 3.
  m_nPageKind = 3;
  m_nHelpId = 6;
}

// The caller owns the task; QueryNetworkDeviceInfo takes a null one as a failed query.
std::unique_ptr<CAIOBaseTask> NetworkMainPage::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

// Runs inside the base's OnInitDialog. The first pass attaches each member to its control, and an
// id that the dialog template lacks makes the exchange throw, so template and list must change
// together.
void NetworkMainPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kScanTitle, m_scanTitle);
  DDX_Control(exchange, kScanLabel, m_scanLabel);
  DDX_Control(exchange, kScanList, m_scanList);
  DDX_Control(exchange, kScanButton, m_scanButton);
  DDX_Control(exchange, kScanLink, m_scanLink);
  DDX_Control(exchange, kCopyTitle, m_copyTitle);
  DDX_Control(exchange, kCopyLabel, m_copyLabel);
  DDX_Control(exchange, kCopies, m_copies);
  DDX_Control(exchange, kCopiesSpin, m_copiesSpin);
  DDX_Control(exchange, kCopyList, m_copyList);
  DDX_Control(exchange, kCopyButton, m_copyButton);
  DDX_Control(exchange, kCopyLink, m_copyLink);
  DDX_Control(exchange, kSecondBand, m_secondBand);
  DDX_Control(exchange, kFirstBand, m_firstBand);
  DDX_Control(exchange, kLabel1, m_label1);
  DDX_Control(exchange, kLabel2, m_label2);
  DDX_Control(exchange, kDeviceText1, m_deviceText1);
  DDX_Control(exchange, kLabel3, m_label3);
  DDX_Control(exchange, kDeviceText2, m_deviceText2);
  DDX_Control(exchange, kInstallHelperLink, m_installHelperLink);
  DDX_Control(exchange, kApplicationsLink, m_applicationsLink);
  DDX_Control(exchange, kFaxPrinterLink, m_faxPrinterLink);
}

BOOL NetworkMainPage::OnInitDialog() {
  AIORSPropertyPage::OnInitDialog();
  // The tips need a tooltip window to hold them. The number is the string id of the tip; the null
  // rectangle and id 0 make the whole control the tool.
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_applicationsLink, 50, nullptr, 0);
    m_toolTip.AddTool(&m_faxPrinterLink, 3889, nullptr, 0);
    m_toolTip.AddTool(&m_installHelperLink, 4019, nullptr, 0);
  }
  // Must be ready before the InitTitleLink calls, which hand this font to both titles. It is a
  // member so that it lives as long as they do.
  m_pageFont.SetBold(TRUE);
  // The height is itself a string resource, so each language can carry its own: a text of "12"
  // gives 120, and an empty or non-numeric one gives 0.
  m_pageFont.SetHeight(std::atoi(networkText(10043)) * 10);

  InitTitleLink(m_scanTitle);
  m_scanLabel.SetWindowText(networkText(2132));
  m_scanButton.Initialize(kNetworkButtonNormal, kNetworkButtonPressed, kNetworkTransparent, 0);
  InitSectionLink(m_scanLink);
  m_scanLink.SetWindowText(networkText(2));

  InitTitleLink(m_copyTitle);
  m_copyLabel.SetWindowText(networkText(2134));
  m_copies.SetWindowText("");
  m_copyButton.Initialize(kNetworkButtonNormal, kNetworkButtonPressed, kNetworkTransparent, 0);
  InitSectionLink(m_copyLink);
  m_copyLink.SetWindowText(networkText(5));

  m_firstBand.Initialize(kNetworkBand, kNetworkTransparent, CTransStaticBmp::InParent);
  m_secondBand.Initialize(kNetworkBand, kNetworkTransparent, CTransStaticBmp::InParent);
  for (transbkstatic* label : {&m_label1, &m_label2, &m_label3}) label->SetBold();

  // The texts are read here and after the install helper, not when the page is shown again, so a
  // change on the device stays unseen until then.
  RefreshDeviceInfo();
  for (CGUIUrlLink* link : {&m_installHelperLink, &m_applicationsLink, &m_faxPrinterLink}) InitTextLink(*link);
  return TRUE;
}

void NetworkMainPage::InitTitleLink(CGUILink& link) {
  if (!link.m_hWnd) return;
  link.SetFont(&m_pageFont);
  link.SetLinkHoverColor(0);
  link.Initialize(kNetworkTitleMark, kNetworkTitleMark, kNetworkTitleMark, kNetworkTransparent, kNetworkWhite);
}

void NetworkMainPage::InitSectionLink(CGUIUrlLink& link) {
  if (!link.m_hWnd) return;
  link.Initialize(kNetworkSectionMark, kNetworkSectionMark, kNetworkSectionMark, kNetworkTransparent, kNetworkWhite);
  // A COLORREF holds blue in its high byte: 0xB67A62 is red 0x62, green 0x7A and blue 0xB6. Hover
  // gets the same colour, so the text does not change under the pointer.
  link.SetLinkTextColor(kNetworkLinkColour);
  link.SetLinkHoverColor(kNetworkLinkColour);
  link.SetTextStart(15, 0);
}

void NetworkMainPage::InitTextLink(CGUIUrlLink& link) {
  if (!link.m_hWnd) return;
  link.Initialize(kNetworkTitleMark, kNetworkTitleMark, kNetworkTitleMark, kNetworkTransparent, kNetworkWhite);
  link.SetLinkTextColor(kNetworkLinkColour);
  link.SetLinkHoverColor(kNetworkLinkColour);
}

// ------------------------------------------------------------ device texts

BOOL NetworkMainPage::QueryNetworkDeviceInfo(CAIOReturn* result) {
  // Tested before a task is made, so a call without a record never reaches the device.
  if (!result) return FALSE;
  std::unique_ptr<CAIOBaseTask> task = NewTask(AIO_TASK_QUERY);
  if (!task) return FALSE;
  task->SetTaskParams(static_cast<int>(AIO_QUERY_NETWORK_INFO));
  // Only AIO_TASK_SUCCESS counts. The answers are not a yes or no: 2 or 13 is as much a failure as
  // 0.
  return task->DoTask(result) == AIO_TASK_SUCCESS ? TRUE : FALSE;
}

void NetworkMainPage::RefreshDeviceInfo() {
  CString first = networkText(kUnknownText);
  // Both start as the unknown text, so a failed query needs no branch of its own.
  CString second = first;
  CAIOReturn result;
  if (QueryNetworkDeviceInfo(&result)) {
    first = result.GetNetworkDeviceInfo()->strFirst;
    second = result.GetNetworkDeviceInfo()->strSecond;
  }
  // An exact comparison: "0000" is shown empty, while "000" and "00000" stay as they are.
  if (second == kNoSecondText) second.Empty();
  if (m_deviceText1.m_hWnd) {
    m_deviceText1.SetWindowText(first);
    m_deviceText1.SetBold();
  }
  if (m_deviceText2.m_hWnd) {
    m_deviceText2.SetWindowText(second);
    m_deviceText2.SetBold();
  }
}

// ------------------------------------------------------------ commands

BOOL NetworkMainPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word names the control and the high word its notification; lParam is the control's
  // window, or 0 for a menu or accelerator command.
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case kInstallHelperLink:
    case kApplicationsLink:
    case kFaxPrinterLink:
      // Other notifications of the links go on to the base below.
      if (code != BN_CLICKED) break;
      if (id == kInstallHelperLink) OnRunInstallHelper();
      if (id == kApplicationsLink) OnEditApplications();
      if (id == kFaxPrinterLink) OnChooseFaxPrinter();
      return TRUE;
    // The scan and copy controls carry the panels' ids, not their work:
    // nothing of theirs reaches the page base's map (1010 and 1011 are its
    // Back and action there).
    case kScanTitle:
    case kScanList:
    case kScanButton:
    case kScanLink:
    case kCopyTitle:
    case kCopies:
    case kCopyList:
    case kCopyButton:
    case kCopyLink:
      // Swallows what the controls themselves send, so a click on kScanButton (1010) cannot act as
      // the base's Back. A command with the same id but no control window still goes to the base.
      if (lParam != 0) return TRUE;
      break;
    default:
      break;
  }
  return AIORSPropertyPage::OnCommand(wParam, lParam);
}

void NetworkMainPage::OnRunInstallHelper() {
  CWnd* main = AfxGetMainWnd();
  const bool hasMain = main && main->m_hWnd;
  // Messages are still handled while the helper runs, so without this a second click could start
  // it again or the main window could be used meanwhile.
  EnableWindow(FALSE);
  if (hasMain) main->EnableWindow(FALSE);
  // The launcher starts it from the system folder with its arguments and
  // keeps the center's messages flowing until it ends.
  CLaunchUtil::LaunchInstallHelper(CString(kInstallHelper));
  // Done whether or not the helper could start, and before the page takes input again.
  RefreshDeviceInfo();
  EnableWindow(TRUE);
  // The main window may have been destroyed during the wait, so its handle is tested again.
  if (hasMain && ::IsWindow(main->m_hWnd)) main->EnableWindow(TRUE);
}

void NetworkMainPage::RunAppListEditor() {
  CEditAppDlg editor;
  // DoModal reads the parent when it creates the dialog, so this has to come first.
  editor.m_pParentWnd = this;
  editor.DoModal();
}

void NetworkMainPage::OnEditApplications() { RunAppListEditor(); }

void NetworkMainPage::OnChooseFaxPrinter() {
  CTaskGuiInterface().DisplayTaskDlg(kNetworkFaxPrinterChoice, 0, nullptr, nullptr);
}

// ------------------------------------------------------------ drawing

BOOL NetworkMainPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, kNetworkWhite);
  // Bands go on the white ground before the links and buttons, which would otherwise be covered.
  // The first band comes last and lies on top where the two overlap.
  for (CTransStaticBmp* band : {&m_secondBand, &m_firstBand}) {
    if (!band->m_hWnd) continue;
    DrawUnderline(&memory, *band);
    band->DrawBmp(&memory);
  }
  // The casts give the list one pointer type, as it mixes CGUILink with the derived CGUIUrlLink.
  for (CGUILink* link : {static_cast<CGUILink*>(&m_scanTitle), static_cast<CGUILink*>(&m_scanLink),
                         static_cast<CGUILink*>(&m_copyTitle), static_cast<CGUILink*>(&m_copyLink)})
    if (link->m_hWnd) link->DrawButton(&memory);
  for (CGUIButton* button : {&m_scanButton, &m_copyButton})
    if (button->m_hWnd) button->DrawButton(static_cast<CDC*>(&memory));
  for (CGUIUrlLink* link : {&m_installHelperLink, &m_applicationsLink, &m_faxPrinterLink})
    if (link->m_hWnd) link->DrawButton(&memory);
  // TRUE tells Windows that the background is done, so it is not erased again.
  return TRUE;
}

void NetworkMainPage::DrawUnderline(CDC* dc, CWnd& control) {
  const CRect place = PlaceOf(control);
  CPen pen(PS_SOLID, 1, kNetworkLinkColour);
  CPen* previous = dc->SelectObject(&pen);
  dc->MoveTo(place.left, place.bottom - 1);
  dc->LineTo(place.right - 1, place.bottom - 1);
  // LineTo leaves out its end point. For a place from 10 to 110 with bottom 50, the line above
  // fills x 10 to 108 at y 49; this step up adds the pixel at 109.
  dc->LineTo(place.right - 1, place.bottom - 2);
  // The pen is local and must leave the context before it is destroyed.
  dc->SelectObject(previous);
}

// Serves the nine links and buttons that OnEraseBkgnd also draws; another owner-drawn control of
// this page needs a place in both.
void NetworkMainPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  switch (controlId) {
    case kScanTitle:
      m_scanTitle.DrawItem(item);
      return;
    case kScanLink:
      m_scanLink.DrawItem(item);
      return;
    case kScanButton:
      m_scanButton.DrawItem(item);
      return;
    case kCopyTitle:
      m_copyTitle.DrawItem(item);
      return;
    case kCopyLink:
      m_copyLink.DrawItem(item);
      return;
    case kCopyButton:
      m_copyButton.DrawItem(item);
      return;
    case kInstallHelperLink:
      m_installHelperLink.DrawItem(item);
      return;
    case kApplicationsLink:
      m_applicationsLink.DrawItem(item);
      return;
    case kFaxPrinterLink:
      m_faxPrinterLink.DrawItem(item);
      return;
    default:
      AIORSPropertyPage::OnDrawItem(controlId, item);
  }
}
