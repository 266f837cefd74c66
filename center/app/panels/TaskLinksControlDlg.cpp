/*
 * Runs a panel section of task links: a header with a title and an expand link, and below it a
 * child dialog holding the scrollable list of links. The section creates the list, gives it the
 * content height and the view (main page or file view), and resizes it whenever the panel size
 * changes. A click in the list travels from OnCommand to OpenTaskPage, which logs a usage code and
 * asks the property sheet above for a page. Link windows and their separately drawn places must
 * move together, so moves and scrolling adjust both. The list's Init has to follow its creation,
 * since it measures and rearranges controls that are already bound.
 */
#include "center/app/panels/TaskLinksControlDlg.h"

#include "center/app/panels/PanelLook.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "center/util/UtilFunc.h"
#include "ui/util/CMemDC.h"
#include "ui/util/QzvProduct.h"

#include <algorithm>
#include <cstdlib>

using center::panels::kLinkColour;
using center::panels::kTransparent;
using center::panels::kWhite;
using center::panels::optionOn;
using center::panels::text;
using center::panels::kMoreMark;

namespace {


constexpr UINT kSectionPicture = 169;
constexpr UINT kMark = 142;
constexpr UINT kListPicture = 2095;

// Distance of one line step in the scroll bar and arrow key handling; near an end the step is cut
// to what is left.
constexpr int kLineStep = 35;
// The content's margin below its last link, which the scroll range leaves out.
constexpr int kContentMargin = 15;

// Where each link sits in the link array, and what a click on it does.
enum LinkIndex {
  kResize,
  kPoster,
  kTemplateRepeat,
  kNup,
  kEmail,
  kFax,
  kModifyImage,
  kEditText,
  kScanFile,
  kMultiPhoto,
  kScanToDocMgr,
};

// One row per entry of m_links, in LinkIndex order, so a new link needs the same position in both.
// The file view has its own page and usage code: the template repeat link opens page 11 from the
// main page but page 10 from the file view.
struct LinkSpec {
  int id;  // 0: the e-mail and fax links, bound by the edition
  UINT bitmap;
  int page;
  int filePage;
  WORD usage;
  WORD fileUsage;
};

constexpr LinkSpec kLinks[TaskLinksListDlg::kLinkCount] = {
    {TaskLinksListDlg::kResizeLink, 176, 3, 3, 28688, 28688},
    {TaskLinksListDlg::kPosterLink, 160, 2, 2, 28691, 28691},
    {TaskLinksListDlg::kTemplateRepeatLink, 181, 11, 10, 28690, 28689},
    {TaskLinksListDlg::kNupLink, 175, 9, 13, 28697, 28700},
    {0, 183, 4, 4, 28692, 28692},
    {0, 177, 8, 8, 28693, 28693},
    {TaskLinksListDlg::kModifyImageLink, 179, 5, 5, 28696, 28696},
    {TaskLinksListDlg::kEditTextLink, 180, 6, 6, 28695, 28695},
    {TaskLinksListDlg::kScanFileLink, 182, 7, 7, 28694, 28694},
    {TaskLinksListDlg::kMultiPhotoLink, 175, 12, 12, 28698, 28698},
    {TaskLinksListDlg::kScanToDocMgrLink, 175, 14, 14, 28699, 28699},
};

// Runs parallel to m_headings. Init addresses the edit heading as index 2 and the scan heading as
// index 3, so a reordering here must be followed there.
constexpr int kHeadingIds[] = {TaskLinksListDlg::kPrintHeading, TaskLinksListDlg::kSendHeading,
                               TaskLinksListDlg::kEditHeading, TaskLinksListDlg::kScanHeading};

// Texts of the resource library.
constexpr UINT kSmbEmailText = 23, kSmbFaxText = 24, kThreeDText = 236, kScannedFaxText = 3828, kAlbumText = 3841;
constexpr UINT kSmbTitle = 3892, kSmbExpandText = 3893, kTitle = 3894, kExpandText = 7;
constexpr UINT kLanguage = 8003, kTitleHeight = 10043;

// The sheet `levels` parents above `window`, when it is the right-side sheet.
RightSidePropSheet* sheetAbove(HWND window, int levels) {
  for (int i = 0; i < levels && window; ++i) window = ::GetParent(window);
  return window ? dynamic_cast<RightSidePropSheet*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

}  // namespace

// ================================================================ the list

BEGIN_MESSAGE_MAP(TaskLinksListDlg, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_WM_CTLCOLOR()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

TaskLinksListDlg::TaskLinksListDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Runs inside CDialog::OnInitDialog and binds each array entry to its control. The shared folder
// flag must therefore be set before that call.
void TaskLinksListDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  for (size_t i = 0; i < m_headings.size(); ++i) DDX_Control(exchange, kHeadingIds[i], m_headings[i]);
  DDX_Control(exchange, kPicture, m_picture);
  // With shared folders the two send links change places: the e-mail link
  // takes the second control, the fax link the first.
  for (int i = 0; i < kLinkCount; ++i) {
    int id = kLinks[i].id;
    if (i == kEmail) id = m_bSmbTarget ? kSecondSendLink : kFirstSendLink;
    if (i == kFax) id = m_bSmbTarget ? kFirstSendLink : kSecondSendLink;
    DDX_Control(exchange, id, m_links[i]);
  }
}

BOOL TaskLinksListDlg::OnInitDialog() {
  // Read ahead of the base call, because the data exchange started there uses m_bSmbTarget to
  // choose the controls for e-mail and fax.
  m_bSmbTarget = optionOn("IDO_SMBTARGET") ? 1 : 0;
  m_bPrintKiosk = optionOn("IDO_AIO_PRINTKIOSK_SUPPORT") ? 1 : 0;
  CDialog::OnInitDialog();

  m_font.SetBold(TRUE);
  // Headings are link controls used as plain labels: disabled, so they take no click or focus,
  // with the same colour for text and hover.
  for (CGUILink& heading : m_headings) {
    heading.Initialize(kMark, kMark, kMark, kTransparent, kWhite);
    heading.SetLinkTextColor(0);
    heading.SetLinkHoverColor(0);
    heading.SetFont(&m_font);
    heading.EnableWindow(FALSE);
  }
  for (int i = 0; i < kLinkCount; ++i) {
    CGUILink& link = m_links[i];
    link.Initialize(kLinks[i].bitmap, kLinks[i].bitmap, kLinks[i].bitmap, kTransparent, kWhite);
    link.SetLinkTextColor(0);
    link.SetLinkHoverColor(kLinkColour);
    link.SetTextStart(40, 0);
    link.SetTextOffset(0, 0);
    if (link.GetStyle() & BS_MULTILINE) link.SetTextAlignmentFlags(DT_WORDBREAK);
  }
  m_picture.Initialize(kListPicture, kTransparent, CTransStaticBmp::InParent);

  if (m_bSmbTarget) {
    m_links[kEmail].SetWindowText(text(kSmbEmailText));
    m_links[kFax].SetWindowText(text(kSmbFaxText));
  }
  // Comes after the shared folder texts on purpose: the fax link's text set here replaces the one
  // given just above when either condition holds.
  QzvProduct product;
  if (text(kLanguage).CompareNoCase("japanese") == 0 || !product.CompareSetting("IDO_PRINTTOFAX", CString("\x01")))
    m_links[kFax].SetWindowText(text(kScannedFaxText));

  // PreTranslateMessage compares the focus with these two handles, and swallows key presses as
  // long as one of them is null.
  m_hCycleFirst = m_links[kTemplateRepeat].m_hWnd;
  m_hCycleLast = m_links[kModifyImage].m_hWnd;
  return TRUE;
}

// Gives the rectangle in the list's client coordinates, or an empty one at 0,0 when the control
// does not exist. A hidden control still reports its place, which Init relies on.
CRect TaskLinksListDlg::PlaceOf(int id) {
  CRect place;
  if (CWnd* control = GetDlgItem(id)) {
    control->GetWindowRect(&place);
    ScreenToClient(&place);
  }
  return place;
}

// Compares the live control id instead of the table's, since the e-mail and fax rows hold 0 there.
// Removed links are found too, so callers that must leave them out also ask IsRemoved.
CGUILink* TaskLinksListDlg::Link(int id) {
  for (CGUILink& link : m_links)
    if (link.m_hWnd && ::GetDlgCtrlID(link.m_hWnd) == id) return &link;
  return nullptr;
}

// Returns -1 for an id that is no link, and OnCommand uses that to tell link clicks from other
// commands. The answer depends on m_bFileView, which Init sets.
int TaskLinksListDlg::PageOf(int id) const {
  for (int i = 0; i < kLinkCount; ++i)
    if (m_links[i].m_hWnd && ::GetDlgCtrlID(m_links[i].m_hWnd) == id)
      return m_bFileView ? kLinks[i].filePage : kLinks[i].page;
  return -1;
}

WORD TaskLinksListDlg::UsageOf(int id) const {
  for (int i = 0; i < kLinkCount; ++i)
    if (m_links[i].m_hWnd && ::GetDlgCtrlID(m_links[i].m_hWnd) == id)
      return m_bFileView ? kLinks[i].fileUsage : kLinks[i].usage;
  return 0;
}

bool TaskLinksListDlg::IsRemoved(int id) const {
  for (int i = 0; i < kLinkCount; ++i)
    if (m_links[i].m_hWnd && ::GetDlgCtrlID(m_links[i].m_hWnd) == id) return m_removed[static_cast<size_t>(i)];
  return false;
}

// The window is kept, just hidden, disabled and taken out of the tab order. The flag is what makes
// it last: EnableLink and the moving code skip a flagged link, and nothing here clears the flag.
void TaskLinksListDlg::RemoveLink(int id) {
  for (int i = 0; i < kLinkCount; ++i) {
    CGUILink& link = m_links[static_cast<size_t>(i)];
    if (!link.m_hWnd || ::GetDlgCtrlID(link.m_hWnd) != id) continue;
    m_removed[static_cast<size_t>(i)] = true;
    link.ModifyStyle(WS_TABSTOP, 0);
    link.EnableWindow(FALSE);
    link.ShowWindow(SW_HIDE);
  }
}

void TaskLinksListDlg::EnableLink(int id, BOOL enable) {
  // Repainting and selection changes call this again and again; without the test they would enable
  // a link that Init has removed.
  if (IsRemoved(id)) return;
  if (CGUILink* link = Link(id)) link->EnableWindow(enable);
}

// Shifts the window alone, downwards for a positive dy. Callers add a matching OffsetTopLeft so
// that the place where the link is drawn stays with its window.
void TaskLinksListDlg::MoveControl(CWnd& control, int dy) {
  CRect place;
  control.GetWindowRect(&place);
  ScreenToClient(&place);
  control.SetWindowPos(nullptr, place.left, place.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Closes a gap by moving up each heading, remaining link and the picture whose top is at or below
// fromTop. Tops are compared in client coordinates, and each control is tested before its own
// move.
void TaskLinksListDlg::MoveUpFrom(int fromTop, int distance) {
  auto movesUp = [&](CWnd& control) {
    if (!control.m_hWnd) return false;
    CRect place;
    control.GetWindowRect(&place);
    ScreenToClient(&place);
    return place.top >= fromTop;
  };
  for (CGUILink& heading : m_headings) {
    if (!movesUp(heading)) continue;
    MoveControl(heading, -distance);
    heading.OffsetTopLeft(0, -distance);
  }
  for (int i = 0; i < kLinkCount; ++i) {
    CGUILink& link = m_links[static_cast<size_t>(i)];
    if (m_removed[static_cast<size_t>(i)] || !movesUp(link)) continue;
    MoveControl(link, -distance);
    link.OffsetTopLeft(0, -distance);
    link.SetTextStart(40, 0);
  }
  if (movesUp(m_picture)) {
    MoveControl(m_picture, -distance);
    m_picture.Initialize();
  }
}

// Called once the list's controls exist. Height is the dialog's height as created, before it is
// fitted into the section, and becomes the base of the scroll range. The steps depend on their
// order: later ones measure positions that earlier ones have already changed.
void TaskLinksListDlg::Init(int height, int fileView) {
  m_nContentHeight = height;
  m_bFileView = fileView;
  const bool multiUp = optionOn("IDO_AIOMULTIUPCOPYTASK");
  m_bThreeD = optionOn("IDO_AIO_3DPRINT_SUPPORT") ? 1 : 0;
  const bool scanToPdf = optionOn("IDO_AIO_SCANTOPDF");

  // The N-up link on the main page, the 3D link in the file view.
  const bool keepNup = fileView ? m_bThreeD != 0 : multiUp;
  if (fileView && m_bThreeD) m_links[kNup].SetWindowText(text(kThreeDText));
  if (!keepNup) {
    const CRect nup = PlaceOf(kNupLink);
    RemoveLink(kNupLink);
    // The extra 1 leaves out controls that start level with the removed link. With its top at 200
    // and a height of 30, a control at 200 stays while one at 201 moves up to 171.
    MoveUpFrom(nup.top + 1, nup.Height());
  } else {
    m_nContentHeight += kContentMargin;
  }

  if (optionOn("IDO_AIO_VSIONLY")) {
    const CRect editText = PlaceOf(kEditTextLink);
    RemoveLink(kEditTextLink);
    // Only the modify image link moves here, by the height of the edit text link whose place it
    // closes.
    MoveControl(m_links[kModifyImage], -editText.Height());
    m_links[kModifyImage].OffsetTopLeft(0, -editText.Height());
    m_links[kModifyImage].SetTextStart(40, 0);
    m_nContentHeight -= kContentMargin;
  }

  // On the main page with scan to PDF, the whole scan group stays, so there is no gap to close.
  if (!fileView && scanToPdf) return;
  if (fileView) {
    m_links[kTemplateRepeat].SetWindowText(text(kAlbumText));
    RemoveLink(kScanFileLink);
    RemoveLink(kMultiPhotoLink);
  }
  const CRect docMgr = PlaceOf(kScanToDocMgrLink);
  RemoveLink(kScanToDocMgrLink);
  // The edit group closes up under the send group.
  const CRect scanHeading = PlaceOf(kScanHeading);
  // In the file view the edit heading takes the hidden scan heading's place: tops of 300 and 380
  // give a distance of 80. On the main page it goes one heading height below the removed link's
  // top: 260 plus 20 makes 280, so an edit heading at 380 moves up 100.
  const int target = fileView ? scanHeading.top : docMgr.top + scanHeading.Height();
  const int distance = PlaceOf(kEditHeading).top - target;
  if (fileView) m_headings[3].ShowWindow(SW_HIDE);
  // At zero or less the edit group already sits at or above the target, and both it and the
  // content height stay as they are.
  if (distance <= 0) return;
  for (int id : {static_cast<int>(kEditHeading), static_cast<int>(kModifyImageLink), static_cast<int>(kEditTextLink)}) {
    // IsRemoved answers false for the heading, which is not in the link array, so the test below
    // lets it through.
    CGUILink* control = id == kEditHeading ? &m_headings[2] : Link(id);
    if (!control || IsRemoved(id)) continue;
    MoveControl(*control, -distance);
    control->OffsetTopLeft(0, -distance);
    if (id != kEditHeading) control->SetTextStart(40, 0);
  }
  // The scroll range shrinks by the same distance, or the list could be scrolled into the emptied
  // space.
  m_nContentHeight -= distance;
}

// ------------------------------------------------------------ scrolling

int TaskLinksListDlg::ClientHeight() {
  CRect client;
  GetClientRect(&client);
  return client.Height();
}

// Content of 500 in a client area of 300 gives 500 - 300 - 15 = 185. The result is negative when
// everything fits, and the tests against it in OnVScroll then refuse to scroll down.
int TaskLinksListDlg::MaxScroll() { return m_nContentHeight - ClientHeight() - kContentMargin; }

// Positive distances move the content up. The distance is applied as given, so keeping the
// position in range is up to the caller; zero returns early and saves a repaint.
void TaskLinksListDlg::ScrollBy(int distance) {
  if (!m_hWnd || distance == 0) return;
  m_nScrollPos += distance;
  ::SetScrollPos(m_hWnd, SB_VERT, m_nScrollPos, TRUE);
  // The links' drawn places follow here; their windows move with the
  // window's scroll below.
  for (CGUILink& heading : m_headings) heading.OffsetTopLeft(0, -distance);
  for (CGUILink& link : m_links) {
    link.OffsetTopLeft(0, -distance);
    link.SetTextStart(40, 0);
  }
  Invalidate(TRUE);
  ::ScrollWindow(m_hWnd, 0, -distance, nullptr, nullptr);
  m_picture.Initialize();
}

// Also called directly by the keyboard, ScrollStep and UpdateScrollBar. Line and page steps are
// cut at the ends: with a maximum of 185 and a position of 170, a line down moves 15, not 35.
void TaskLinksListDlg::OnVScroll(UINT code, UINT position, CScrollBar*) {
  const int pos = m_nScrollPos;
  const int clientHeight = ClientHeight();
  const int max = MaxScroll();
  switch (code) {
    case SB_LINEUP:
      if (pos > 0) ScrollBy(-std::min(pos, kLineStep));
      return;
    case SB_LINEDOWN:
      if (pos < max) ScrollBy(std::min(max - pos, kLineStep));
      return;
    case SB_PAGEUP:
      if (pos > 0) ScrollBy(-std::min(clientHeight, pos));
      return;
    case SB_PAGEDOWN:
      if (pos < max) ScrollBy(std::min(clientHeight, max - pos));
      return;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb reports an absolute position, while ScrollBy wants a difference: 100 reported at
      // position 60 scrolls by 40.
      ScrollBy(static_cast<int>(position) - pos);
      return;
    case kScrollByAmount: {
      // The unsigned parameter carries a signed amount here, so the cast back is needed to see an
      // upward scroll. At position 0 an upward amount becomes 0 and does nothing.
      const int amount = static_cast<int>(position);
      if (amount < 0) ScrollBy(-std::min(-amount, pos));
      else if (amount > 0 && pos < max) ScrollBy(std::min(amount, max - pos));
      return;
    }
    default:
      return;
  }
}

// Needed after each change of the list's height, as the page size comes from the current client
// area. The given scroll code is then carried out against the new range.
void TaskLinksListDlg::UpdateScrollBar(int code) {
  if (!m_hWnd) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = m_nContentHeight - kContentMargin;
  info.nPage = static_cast<UINT>(std::max(0, ClientHeight()));
  info.nPos = m_nScrollPos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
  // The position passed along matters just for the thumb codes and kScrollByAmount; line and page
  // codes ignore it.
  OnVScroll(static_cast<UINT>(code), static_cast<UINT>(m_nContentHeight - kContentMargin), nullptr);
}

// 1 scrolls a line down and 0 a line up; other values do nothing.
void TaskLinksListDlg::ScrollStep(int direction) {
  if (direction == 1) OnVScroll(SB_LINEDOWN, 0, nullptr);
  else if (direction == 0) OnVScroll(SB_LINEUP, 0, nullptr);
}

// ------------------------------------------------------------ keyboard

BOOL TaskLinksListDlg::PreTranslateMessage(MSG* message) {
  if (message->message != WM_KEYDOWN) return CDialog::PreTranslateMessage(message);
  const HWND focus = ::GetFocus();
  if (!focus || !m_hCycleFirst || !m_hCycleLast) return TRUE;
  // On either end link of the cycle, the plain arrow keys scroll a page in the opposite direction,
  // to follow a focus that wraps round. The scroll comes first, and the base class then handles
  // the key itself.
  const bool atCycleEnd = focus == m_hCycleFirst || focus == m_hCycleLast;
  switch (message->wParam) {
    case VK_UP:
      OnVScroll(atCycleEnd ? SB_PAGEDOWN : SB_LINEUP, 0, nullptr);
      break;
    case VK_DOWN:
      OnVScroll(atCycleEnd ? SB_PAGEUP : SB_LINEDOWN, 0, nullptr);
      break;
    case VK_TAB:
      if (::GetKeyState(VK_SHIFT) < 0) OnVScroll(focus == m_hCycleFirst ? SB_PAGEUP : SB_LINEUP, 0, nullptr);
      else OnVScroll(atCycleEnd ? SB_PAGEUP : SB_LINEDOWN, 0, nullptr);
      break;
    case VK_RETURN:
    case VK_SPACE:
      // Sent as an ordinary click, so keyboard and mouse share the path through OnCommand and its
      // checks.
      SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
      return TRUE;
    case VK_ESCAPE:
      // Swallowed because the dialog's default handling would turn Escape into a cancel and close
      // the list inside the section.
      return TRUE;
    default:
      break;
  }
  return CDialog::PreTranslateMessage(message);
}

// ------------------------------------------------------------ commands

BOOL TaskLinksListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && PageOf(LOWORD(wParam)) >= 0) {
    OpenTaskPage(LOWORD(wParam));
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void TaskLinksListDlg::OpenTaskPage(int id) {
  CGUILink* link = Link(id);
  // A click message can arrive for a link that is removed or disabled, for instance from the Enter
  // key, so the state is tested again here before anything is logged or opened.
  if (!link || IsRemoved(id) || !link->IsWindowEnabled()) return;
  CUtilFunc::LogCATSData(UsageOf(id));
  if (RightSidePropSheet* sheet = sheetAbove(m_hWnd, 3)) sheet->ShowPage(PageOf(id));
  // Showing another page may affect this window, so the link's handle is tested before its mouse
  // tracking is ended.
  if (::IsWindow(link->m_hWnd)) link->KillMouseTracking();
}

// A count of 0 is treated like 1. Resize, modify image and edit text need at most one file; the
// poster link, and the N-up link when it stands for 3D, also need suitable paper.
void TaskLinksListDlg::OnSelectionCountChanged(int count) {
  const BOOL single = count < 2;
  for (int id : {static_cast<int>(kResizeLink), static_cast<int>(kModifyImageLink), static_cast<int>(kEditTextLink)})
    EnableLink(id, single);
  const BOOL paper = single && IsLetterOrA4Paper();
  EnableLink(kPosterLink, paper);
  if (m_bThreeD) EnableLink(kNupLink, paper);
  // Must be set before the repaint below, because OnEraseBkgnd reads it to decide on the poster
  // link again.
  m_bSeveralFiles = single ? 0 : 1;
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

BOOL TaskLinksListDlg::IsLetterOrA4Paper() {
  CDevModeHolder& holder = GetDevModeHolder();
  DEVMODEA* devmode = holder.GetDevMode(TRUE);
  if (!devmode) return FALSE;
  // Copied out before the unlock, after which the pointer must no longer be used.
  const short paper = devmode->dmPaperSize;
  GlobalUnlock(holder.GetDevModeHandle(TRUE));
  // In the Windows paper codes 1 is Letter and 9 is A4; 296 and 297 lie in the range from 256 up
  // that is left to drivers. Without a device mode the answer is FALSE, which disables the poster
  // link.
  return paper == 1 || paper == 9 || paper == 296 || paper == 297;
}

// ------------------------------------------------------------ drawing

BOOL TaskLinksListDlg::OnEraseBkgnd(CDC* dc) {
  // The paper may have changed with the device: the enabling follows here.
  // A Letter or A4 printer enables the poster link again unless several
  // files are chosen (a link once disabled for other paper would else stay
  // so on the main page, where no selection count comes).
  if (IsLetterOrA4Paper()) {
    EnableLink(kPosterLink, !m_bSeveralFiles);
    // With the kiosk option the link goes off just when several files are chosen and it stands for
    // 3D; EnableLink ignores the call if Init removed it.
    if (m_bPrintKiosk) EnableLink(kNupLink, !(m_bSeveralFiles && m_bThreeD));
    if (!m_bFileView) EnableLink(kTemplateRepeatLink, TRUE);
  } else {
    EnableLink(kPosterLink, FALSE);
    if (!m_bFileView) EnableLink(kTemplateRepeatLink, FALSE);
  }
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, kWhite);
  m_picture.DrawBmp(&memory);
  // The background pass also paints headings and links, so what Init hid for the file view has to
  // be left out here as well.
  for (size_t i = 0; i < m_headings.size(); ++i)
    if (kHeadingIds[i] != kScanHeading || !m_bFileView) m_headings[i].DrawButton(&memory);
  for (int i = 0; i < kLinkCount; ++i)
    if (!m_bFileView || (i != kScanFile && i != kMultiPhoto)) m_links[static_cast<size_t>(i)].DrawButton1(&memory);
  // Tells Windows that the background is done, so it does not erase over what was just drawn.
  return TRUE;
}

void TaskLinksListDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (CGUILink* link = Link(controlId)) {
    link->DrawItem(item);
    return;
  }
  for (size_t i = 0; i < m_headings.size(); ++i)
    if (kHeadingIds[i] == controlId) {
      m_headings[i].DrawItem(item);
      return;
    }
  CDialog::OnDrawItem(controlId, item);
}

HBRUSH TaskLinksListDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  // A stock brush belongs to the system, so it can be returned on each call without being kept or
  // deleted.
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

// ================================================================ the section

BEGIN_MESSAGE_MAP(TaskLinksControlDlg, CGUIExpandWnd)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TaskLinksControlDlg::TaskLinksControlDlg(CWnd* parent) : CGUIExpandWnd(kTemplate, parent) {}

void TaskLinksControlDlg::DoDataExchange(CDataExchange* exchange) {
  CGUIExpandWnd::DoDataExchange(exchange);
  DDX_Control(exchange, kExpandLink, m_expandLink);
  DDX_Control(exchange, kTitleLink, m_titleLink);
  DDX_Control(exchange, kListPlace, m_listPlace);
}

// Called at start and again on each repaint, so it holds just the settings that depend on the
// link's position; the colours are set once in OnInitDialog.
void TaskLinksControlDlg::InitExpandLinkLook() {
  m_expandLink.Initialize(kMoreMark, kMoreMark, kMoreMark, kTransparent, kWhite);
  m_expandLink.SetTextStart(15, 0);
}

BOOL TaskLinksControlDlg::OnInitDialog() {
  CGUIExpandWnd::OnInitDialog();
  InitExpandButton(&m_expandLink, 1);
  InitBmp(kSectionPicture, kTransparent);
  const bool smbTarget = optionOn("IDO_SMBTARGET");
  m_titleLink.SetWindowText(text(smbTarget ? kSmbTitle : kTitle));
  m_expandLink.SetWindowText(text(smbTarget ? kSmbExpandText : kExpandText));

  InitExpandLinkLook();
  m_expandLink.SetLinkTextColor(kLinkColour);
  m_expandLink.SetLinkHoverColor(kLinkColour);

  // The height comes from a resource text: "12" gives 120, and a text that does not begin with a
  // number gives 0.
  m_titleFont.SetHeight(std::atoi(text(kTitleHeight)) * 10);
  m_titleFont.SetBold(TRUE);
  m_titleLink.SetFont(&m_titleFont);
  m_titleLink.SetTextOffset(0, 0);
  m_titleLink.Initialize(kMark, kMark, kMark, kTransparent, kWhite);
  m_titleLink.SetLinkTextColor(kWhite);
  m_titleLink.SetLinkHoverColor(0);
  return TRUE;
}

void TaskLinksControlDlg::Init(CRect collapsed, CRect middle, CRect expanded, int fileView) {
  CGUIExpandWnd::Init(collapsed, middle, expanded);
  // Create runs the list's OnInitDialog before it returns, so its links are bound when Init is
  // called below. If it fails, the section stays without a list, which SetPanelSize allows for.
  if (!m_hWnd || !m_list.Create(TaskLinksListDlg::kTemplate, this)) return;
  CRect own;
  // Measured before the list is fitted to its placeholder; afterwards the height would be that of
  // the visible area, not of the content.
  m_list.GetWindowRect(&own);
  m_list.Init(own.Height(), fileView);
  CRect place;
  m_listPlace.GetWindowRect(&place);
  ScreenToClient(&place);
  m_list.SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                      SWP_NOZORDER | SWP_SHOWWINDOW);
  // Tab moves on into the links.
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  // Both nested levels need the control parent style, since the dialog manager enters a child
  // window's controls just when that window has it.
  m_list.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_list.ModifyStyle(0, WS_TABSTOP);
}

// Collapsed shows the expand link and hides the list; any other size does the reverse and fits the
// list under the title. The size is applied first because the list's height is taken from the
// resulting client area.
void TaskLinksControlDlg::SetPanelSize(int size) {
  if (!m_hWnd) return;
  m_nPanelSize = size;
  SetSize(size);
  if (!m_list.m_hWnd) return;
  if (size == Collapsed) {
    m_expandLink.ShowWindow(SW_SHOW);
    m_list.ShowWindow(SW_HIDE);
  } else {
    m_expandLink.ShowWindow(SW_HIDE);
    m_list.ShowWindow(SW_SHOW);
    CRect client, place, title;
    GetClientRect(&client);
    m_listPlace.GetWindowRect(&place);
    ScreenToClient(&place);
    m_titleLink.GetWindowRect(&title);
    ScreenToClient(&title);
    const int top = title.bottom + 5;
    // Starts 5 below the title and ends 1 above the bottom: a title bottom of 30 in a client
    // height of 400 gives top 35 and height 364, ending at 399. A section too small for that gets
    // height 0, not a negative one.
    m_list.SetWindowPos(nullptr, place.left, top, place.Width(), std::max(0, client.bottom - title.bottom - 6),
                        SWP_NOZORDER);
    // Follows the resize so that the range fits the new height. The page up brings the content
    // back by at most one client height: from position 120 with a height of 300 it returns to 0.
    m_list.UpdateScrollBar(SB_PAGEUP);
  }
  Invalidate(TRUE);
}

// Works as a toggle for title, expand link and Enter: an expanded section asks the sheet for all
// panels, any other size asks for the third panel. Without the sheet above, nothing happens.
void TaskLinksControlDlg::OnTitleLink() {
  RightSidePropSheet* sheet = sheetAbove(m_hWnd, 2);
  if (!sheet) return;
  if (GetSize() == Expanded) sheet->ShowAllPanels();
  else sheet->ShowThirdPanel();
}

BOOL TaskLinksControlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == kTitleLink || id == kExpandLink)) {
    OnTitleLink();
    return TRUE;
  }
  return CGUIExpandWnd::OnCommand(wParam, lParam);
}

BOOL TaskLinksControlDlg::PreTranslateMessage(MSG* message) {
  // Keys in the section itself or on its header's links; the list has its own.
  const bool inSection =
      message->hwnd == m_hWnd || (::GetParent(message->hwnd) == m_hWnd && message->hwnd != m_list.m_hWnd);
  if (message->message == WM_KEYDOWN && inSection) {
    switch (message->wParam) {
      case VK_RETURN:
        OnTitleLink();
        return TRUE;
      case VK_UP:
      case VK_DOWN:
      case VK_LEFT:
      // Arrow keys stop here, since the base dialog handling would use them to move the focus
      // between the header's controls.
      case VK_RIGHT:
        return TRUE;
      default:
        break;
    }
  }
  return CGUIExpandWnd::PreTranslateMessage(message);
}

BOOL TaskLinksControlDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, kWhite);
  DrawControl(&memory);
  m_titleLink.DrawButton(&memory);
  // The expand link moved with the section's size: its picture follows.
  InitExpandLinkLook();
  m_expandLink.DrawButton(&memory);
  return TRUE;
}

// Passes owner-draw requests to the two header links by control id; the rest go to the base class.
void TaskLinksControlDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  switch (controlId) {
    case kTitleLink:
      m_titleLink.DrawItem(item);
      return;
    case kExpandLink:
      m_expandLink.DrawItem(item);
      return;
    default:
      CGUIExpandWnd::OnDrawItem(controlId, item);
  }
}

HBRUSH TaskLinksControlDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}
