/*
 * Runs an alert window from its layout data: OnInitDialog turns the layout's lists into live
 * controls, OnEraseBkgnd paints the skin, and OnCommand looks up the clicked control and hands its
 * action to Run. Most actions end in Finish, which stores the result and closes the window in the
 * way that suits a modal or modeless run. Others hide the window and let a timer bring it back.
 * The host's callback is told of choices after the window has been ended, or asked beforehand
 * where its answer decides what happens.
 */
#include "ui/alerts/AlertDialog.h"

#include "ui/alerts/AlertLibrary.h"
#include "ui/alerts/CBidiDlg.h"
#include "ui/alerts/PSWMainClass.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CMemDC.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace alerts {
namespace {

// Colour key handed to the buttons and pictures; pixels of this green are meant to let the
// background through.
constexpr COLORREF kTransparent = RGB(0, 255, 0);
constexpr UINT_PTR kReappearTimer = 1;
// String resource whose text holds the heading size as a number.
constexpr UINT kHeadingSize = 8005;
constexpr DWORD kTopmostFlags = SWP_NOSIZE | SWP_NOMOVE;

// The dispatcher's trace of what the user chose.
CSpy& spy() { return AlertLibrary::Instance().Spy(); }

}  // namespace

BEGIN_MESSAGE_MAP(AlertDialog, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_QUERYNEWPALETTE()
ON_WM_SYSCOLORCHANGE()
ON_WM_PALETTECHANGED()
ON_WM_TIMER()
END_MESSAGE_MAP()

AlertDialog::AlertDialog(AlertLayout layout) : CDialog(layout.templateId), m_layout(std::move(layout)) {}

// The window is destroyed here, while the control wrappers it is subclassed with and this class's
// overrides still exist. The palette bitmap is a raw handle owned by this object.
AlertDialog::~AlertDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  if (m_hPaletteBitmap) ::DeleteObject(m_hPaletteBitmap);
}

void AlertDialog::SetPrinter(const CString& printer) { m_printer = printer; }

void AlertDialog::SetAlertInfo(const CString& caption, PSWCALLBACK callback, const PORTINFO* port, DWORD sound) {
  m_caption = caption;
  m_callback = callback;
  m_dwSound = sound;
  // With a null port, the port type and serial number keep their earlier values.
  if (port) {
    m_dwPortType = port->iPortType;
    // The host's field may be full without a terminator: copy at most 31
    // characters and end them.
    const std::size_t length = strnlen(port->SerialNumber, sizeof m_serialNumber - 1);
    std::memcpy(m_serialNumber, port->SerialNumber, length);
    m_serialNumber[length] = '\0';
  }
}

INT_PTR AlertDialog::RunModal() {
  // Set before DoModal because OnInitDialog reads it to decide on the sound and Finish reads it to
  // choose EndDialog.
  m_bModalRun = true;
  AlertLibrary::Instance().ModalRunStarted();
  const INT_PTR answer = DoModal();
  AlertLibrary::Instance().ModalRunEnded();
  m_bModalRun = false;
  // This is DoModal's value, not the user's choice; the choice is read through GetResult.
  return answer;
}

void AlertDialog::DisplayAlert(const CString& caption, PSWCALLBACK callback, const PORTINFO* port, DWORD sound) {
  SetAlertInfo(caption, callback, port, sound);
  m_bModalRun = false;
  // A window that exists, even one hidden until its timer fires, is not created again and plays no
  // second sound; only the stored alert details are replaced.
  if (IsDisplayed()) return;
  PlayAlertSound();
  // No owner: the host has no window of its own the alert belongs to.
  if (!Create(m_layout.templateId, nullptr)) return;
  SetWindowText(m_caption);
  if (m_layout.placedInCorner) {
    // The work area's own offsets are not added: with the taskbar at the
    // bottom the window sits right above it at the right edge.
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    CRect window;
    GetWindowRect(&window);
    // A work area of 1920 by 1040 and a window of 400 by 300 give the position 1520, 740.
    SetWindowPos(nullptr, (work.right - work.left) - window.Width(), (work.bottom - work.top) - window.Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  }
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, kTopmostFlags | SWP_SHOWWINDOW);
  ShowWindow(SW_SHOW);
}

void AlertDialog::PlayAlertSound() const {
  // The sound value is just a switch here: any nonzero value plays the sound the layout names.
  if (!m_dwSound || !m_layout.sound) return;
  // Only the product's own sound beside the library, and nothing in its
  // place when it is missing.
  const std::string folder = AlertLibrary::OwnFolder();
  if (folder.empty()) return;
  // Folder and file name are joined without a separator, so one of them has to supply it.
  // SND_ASYNC returns at once and does not hold up the window.
  PlaySound((folder + m_layout.sound).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

CString AlertDialog::LoadText(const std::vector<UINT>& strings) const {
  std::string joined;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    CString part;
    part.LoadString(strings[i]);
    // The line break goes before every string but the first, so two strings "A" and "B" become two
    // lines with no trailing break, and an empty list gives an empty text.
    if (i) joined.push_back('\n');
    joined += static_cast<LPCSTR>(part);
  }
  return CString(joined.c_str());
}

BOOL AlertDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Reset on each opening, as a modeless object may be shown again; this is what GetResult reports
  // until an action stores something else.
  m_nResult = m_layout.initialResult;
  m_bPainted = false;
  // A modeless window played its sound when it was displayed; a modal one
  // has no such step and plays as it opens.
  if (m_bModalRun) PlayAlertSound();
  HMODULE bitmaps = AlertLibrary::Instance().Bitmaps();
  // Bitmap and palette are made once and kept for later openings of the same object.
  if (!m_hPaletteBitmap && bitmaps)
    m_hPaletteBitmap = static_cast<HBITMAP>(
        ::LoadImageA(bitmaps, MAKEINTRESOURCEA(m_layout.palette), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (m_hPaletteBitmap && !m_palette.GetPalette()->m_hObject) m_palette.CreatePalette256(m_hPaletteBitmap);
  SetWindowText(m_caption);

  CString size;
  size.LoadString(kHeadingSize);
  // The text "12" gives 120. A missing or non-numeric string gives 0, and headings then keep their
  // default size.
  const int headingSize = std::atoi(static_cast<LPCSTR>(size)) * 10;
  // Wrappers from an earlier opening belong to a window that is gone, so each list is emptied and
  // filled anew.
  m_texts.clear();
  for (const AlertText& text : m_layout.texts) {
    auto control = std::make_unique<transbkstatic>();
    // A control that the template lacks is skipped, and its wrapper is freed at once. Those that
    // succeed must live as long as the window, hence the member lists.
    if (!control->SubclassDlgItem(text.control, this)) continue;
    if (!text.strings.empty()) control->SetWindowText(LoadText(text.strings));
    if (text.heading) {
      if (headingSize > 0) control->SetSize(headingSize);
      control->SetBold();
      control->SetTextColor(RGB(0, 0, 0));
    }
    if (text.bold) control->SetBold();
    if (text.hidden) control->ShowWindow(SW_HIDE);
    m_texts.push_back(std::move(control));
  }
  for (const AlertCaption& caption : m_layout.captions) {
    CString text;
    text.LoadString(caption.string);
    if (CWnd* control = GetDlgItem(caption.control)) control->SetWindowText(text);
  }
  m_buttons.clear();
  for (const AlertButton& button : m_layout.buttons) {
    // Left out of m_buttons as well, so the background step does not paint it.
    if (button.hidden) {
      // Neither drawn nor reachable.
      if (CWnd* control = GetDlgItem(button.control)) control->ShowWindow(SW_HIDE);
      continue;
    }
    auto control = std::make_unique<CGUIButton>();
    if (!control->SubclassDlgItem(button.control, this)) continue;
    control->Initialize(bitmaps, button.up, button.down, kTransparent, 0);
    m_buttons.push_back(std::move(control));
  }
  // These two lists run in parallel: entry i of one belongs to entry i of the other, so they are
  // cleared and extended together.
  m_pictures.clear();
  m_pictureOrigins.clear();
  for (const AlertPicture& picture : m_layout.pictures) {
    auto control = std::make_unique<CTransStaticBmp>();
    if (!control->SubclassDlgItem(picture.control, this)) continue;
    // The background step draws it; the control itself stays out of sight.
    control->ShowWindow(SW_HIDE);
    const auto position = static_cast<CTransStaticBmp::Position>(picture.position);
    control->Initialize(picture.bitmap, kTransparent, position, bitmaps);
    // The control's rectangle comes in screen coordinates and is converted, since the origin is
    // later used in the client area. Placements other than Origin start at 0, 0.
    CRect place;
    control->GetWindowRect(&place);
    ScreenToClient(&place);
    m_pictureOrigins.push_back(position == CTransStaticBmp::Origin ? place.TopLeft() : CPoint(0, 0));
    m_pictures.push_back(std::move(control));
  }
  InitializeGauges(bitmaps);
  if (m_layout.topmostSteps) SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, kTopmostFlags);
  return TRUE;
}

// The utility library's gauges over the four places of the template, first
// to fourth tank, with the bitmap library's picture series; the ink record
// decides how many show.
void AlertDialog::InitializeGauges(HMODULE bitmaps) {
  m_tanks.clear();
  // There are either four gauges or none; the tanks are addressed by fixed index below.
  if (m_layout.gauges.size() != 4) return;
  for (const int place : m_layout.gauges) {
    auto tank = std::make_unique<CGUIInkTank>();
    if (!tank->SubclassDlgItem(place, this)) {
      // One missing place drops the gauges already attached, so an empty m_tanks means that
      // nothing is to be drawn.
      m_tanks.clear();
      return;
    }
    m_tanks.push_back(std::move(tank));
  }
  m_inkDisplay.SetInkInfo(&m_ink, bitmaps);
  m_inkDisplay.InitializeInkTanks(m_tanks[0].get(), CGUIInkTank::Standard, m_tanks[1].get(), CGUIInkTank::Standard,
                                  m_tanks[2].get(), CGUIInkTank::Standard, m_tanks[3].get(), CGUIInkTank::Standard);
}

BOOL AlertDialog::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  {
    // The window is composed in memory to avoid flicker. The order matters, as later steps cover
    // earlier ones: white, pictures, buttons, gauges. The inner block ends this object before the
    // z-order changes below.
    CMemDC memory(pDC, client, AlertLibrary::Instance().PaintSurface());
    // The palette matters only on a display with 256 palette entries.
    if (pDC->GetDeviceCaps(SIZEPALETTE) == 256 && m_palette.GetPalette()->m_hObject) {
      memory->SelectPalette(m_palette.GetPalette(), FALSE);
      memory->RealizePalette();
    }
    ::FillRect(memory->GetSafeHdc(), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
      // The previous origin is saved and put back after each picture, so that one picture's offset
      // does not shift the next or the buttons.
      POINT previous{};
      const CPoint origin = m_pictureOrigins[i];
      ::SetViewportOrgEx(memory->GetSafeHdc(), origin.x, origin.y, &previous);
      m_pictures[i]->DrawBmp(memory);
      ::SetViewportOrgEx(memory->GetSafeHdc(), previous.x, previous.y, nullptr);
    }
    for (auto& button : m_buttons) button->DrawButton(static_cast<CDC*>(memory));
    if (!m_tanks.empty()) m_inkDisplay.DrawTanks(memory);
  }
  // Topmost only until it has painted once; later paints leave its place
  // in the z-order alone.
  if (!m_bPainted && !m_layout.staysTopmost && m_layout.topmostSteps) {
    // Set before SetWindowPos, so that an erase caused by that call does not enter this branch
    // again.
    m_bPainted = true;
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, kTopmostFlags | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  // TRUE tells Windows that the background is done and needs no default erase.
  return TRUE;
}

void AlertDialog::OnDrawItem(int control, LPDRAWITEMSTRUCT item) {
  for (auto& button : m_buttons)
    if (button->GetDlgCtrlID() == control) button->DrawItem(item);
}

void AlertDialog::RealizePalette(CDC* dc, bool invalidate) {
  // Without a palette there is nothing to realize, and no repaint is requested either.
  if (!m_palette.GetPalette()->m_hObject) return;
  dc->SelectPalette(m_palette.GetPalette(), FALSE);
  dc->RealizePalette();
  if (invalidate) Invalidate(TRUE);
}

BOOL AlertDialog::OnQueryNewPalette() {
  CClientDC dc(this);
  RealizePalette(&dc, true);
  return TRUE;
}

void AlertDialog::OnSysColorChange() {
  CClientDC dc(this);
  RealizePalette(&dc, false);
}

void AlertDialog::OnPaletteChanged(CWnd* changing) {
  // Realizing a palette sends this message to all top-level windows, this one included. Answering
  // its own change would start an endless round of realizing and repainting.
  if (changing && changing->m_hWnd == m_hWnd) return;
  CClientDC dc(this);
  RealizePalette(&dc, true);
}

LRESULT AlertDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL AlertDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const AlertLibrary::BusyScope busy;
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Clicks of buttons and static controls both carry code 0. Other notifications, such as a focus
  // change, go to the base class unless lParam is 0, as it is for menu and keyboard commands.
  if (code == BN_CLICKED || code == STN_CLICKED || lParam == 0) {
    for (const AlertCommand& command : m_layout.commands) {
      if (command.control != id) continue;
      // The first command listed for a control wins. Run may destroy the window, so nothing after
      // it touches the window.
      Run(command.action, command);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Enter without a command of its own does nothing; Escape is the
// cancel-type button where the dialog has one.
void AlertDialog::OnOK() {}

// The base version is not called, since its EndDialog does not suit a modeless window. In a layout
// without an IDCANCEL command the window simply stays open.
void AlertDialog::OnCancel() {
  for (const AlertCommand& command : m_layout.commands)
    if (command.control == IDCANCEL) return Run(command.action, command);
}

// Unlike Dismiss, this shows no instructions and does not report that the last window has gone. If
// no window exists, the host hears nothing.
void AlertDialog::EndAsCancel() {
  if (!IsDisplayed()) return;
  m_nResult = kResultCancelled;
  Finish(kResultCancelled);
  if (m_callback) m_callback(kCallbackDismissed, 0, 0);
}

void AlertDialog::Run(AlertAction action, const AlertCommand& command) {
  switch (action) {
    case AlertAction::Continue:
      Finish(kResultContinue);
      break;
    case AlertAction::Acknowledge:
      Finish(kResultNothing);
      break;
    case AlertAction::ContinueAndQuery:
    case AlertAction::RetryAndQuery: {
      // Copied before Finish, so that the call below does not depend on what happens to this
      // object once its window ends.
      const PSWCALLBACK callback = m_callback;
      Finish(command.action == AlertAction::RetryAndQuery ? kResultRetry : kResultContinue);
      // The host refreshes its status; nothing is read back.
      std::vector<BYTE> scratch(1000);
      if (callback)
        callback(kCallbackQueryError, static_cast<INT>(scratch.size()), reinterpret_cast<LONG_PTR>(scratch.data()));
      break;
    }
    case AlertAction::EndUnanswered:
      Finish(kResultShown);
      break;
    case AlertAction::Cancel:
      Dismiss(true);
      break;
    case AlertAction::CancelOnly:
      Dismiss(false);
      break;
    case AlertAction::ConditionCleared:
      AskConditionCleared();
      break;
    case AlertAction::ContinueOrComeBack:
      // For an alert (origin 1) the window hides and returns later; for an error report it closes
      // with the continue result.
      if (m_nOrigin == 1) HideAndComeBack();
      else Finish(kResultContinue);
      break;
    case AlertAction::ContinueByOrigin:
      if (m_nOrigin == 1) {
        spy().OutputData(CString("Perform Alert exit process"));
        HideAndComeBack();
      } else {
        AskConditionCleared();
      }
      break;
    case AlertAction::Help:
      ShowHelp(command);
      break;
    case AlertAction::Close:
    case AlertAction::Withdraw: {
      const PSWCALLBACK callback = m_callback;
      // The window is ended before the dispatcher is asked, so a modeless one is already destroyed
      // when the query runs.
      Finish(action == AlertAction::Withdraw ? kResultCancelled : kResultNothing);
      if (callback && AlertLibrary::Instance().Dispatcher().PSWQueryIsAlertDisplayed() == 0)
        callback(kCallbackNoWindowLeft, 0, 0);
      break;
    }
    case AlertAction::TwoWaySetting: {
      // Over this window, which stays open with its result unchanged.
      CBidiDlg bidi;
      bidi.SetBidiInfo(m_caption, m_printer);
      bidi.DoModal();
      break;
    }
    case AlertAction::HostTopic:
      if (m_callback) m_callback(kCallbackHelpTopic, static_cast<INT>(command.helpContext), 0);
      // Repaints the button, as the window stays open after this action.
      if (CWnd* control = GetDlgItem(command.control)) control->Invalidate(TRUE);
      break;
    case AlertAction::ReorderInk:
      CGUIInkDisplay().LaunchReorderInkApp();
      if (CWnd* control = GetDlgItem(command.control)) control->Invalidate(TRUE);
      break;
  }
}

void AlertDialog::Finish(INT result) {
  m_nResult = result;
  // Stops a pending return of a hidden window, and must come while the window still exists.
  KillTimer(kReappearTimer);
  // EndDialog gets a constant 1 since the choice is already in m_nResult. A modeless window has no
  // modal loop to end and is destroyed directly.
  if (m_bModalRun) EndDialog(1);
  else DestroyWindow();
}

// Ends the window first, then reports the dismissal, then, if asked to and no alert remains, that
// none is left. Instructions come last because they run a modal loop of their own, which would
// otherwise delay the host's notice.
void AlertDialog::Dismiss(bool tellWhenLast) {
  const PSWCALLBACK callback = m_callback;
  // If the layout wants instructions, origin 1 is enough to show them; origin 0 also needs
  // instructionsForErrorsToo.
  const bool instructions = m_layout.cancelShowsInstructions && (m_nOrigin == 1 || m_layout.instructionsForErrorsToo);
  const CString caption = m_caption;
  const DWORD sound = m_dwSound;
  char serial[sizeof m_serialNumber];
  std::memcpy(serial, m_serialNumber, sizeof serial);
  Finish(kResultCancelled);
  if (callback) {
    callback(kCallbackDismissed, 0, 0);
    if (tellWhenLast && AlertLibrary::Instance().Dispatcher().PSWQueryIsAlertDisplayed() == 0)
      callback(kCallbackNoWindowLeft, 0, 0);
  }
  if (instructions) {
    // Only copies are used from here: the dispatcher may end this object's
    // window while the instructions run.
    AlertDialog help(CancelJobInstructionsLayout(AlertLibrary::Instance().Product()));
    // With no callback, the instruction window's own buttons report nothing to the host.
    help.SetAlertInfo(caption, nullptr, nullptr, sound);
    help.RunModal();
    AlertLibrary::Instance().Tracker().WriteData(24622, serial);
  }
}

void AlertDialog::AskConditionCleared() {
  // Without a callback the condition counts as cleared. An answer of 1 closes the window and 0
  // hides it for a while; any other value, such as -1, leaves it open as it is.
  const INT answer = m_callback ? m_callback(kCallbackConditionCleared, 0, 0) : 1;
  spy().OutputData(CString("Perform Cache Error exit process"));
  spy().OutputData(CString("CallBack retval"));
  spy().OutputData(static_cast<int>(answer));
  if (answer == 1) {
    Finish(kResultContinue);
  } else if (answer == 0) {
    spy().OutputData(CString(m_layout.reappearLog));
    HideAndComeBack();
  }
}

// The window leaves for a while and comes back with its sound; a timer, so
// that the host's loop goes on and the window may be ended meanwhile.
void AlertDialog::HideAndComeBack() {
  // Clears any earlier result, so a caller asking during the wait sees that nothing has been
  // chosen yet.
  m_nResult = kResultNothing;
  ShowWindow(SW_HIDE);
  // OnTimer continues from here. Setting the timer again under the same number restarts the wait
  // instead of adding a second one.
  SetTimer(kReappearTimer, kReappearMilliseconds, nullptr);
}

// The plain controls (check boxes, texts not drawn by the skin) sit on the
// window's white background rather than the system's control grey.
HBRUSH AlertDialog::OnCtlColor(CDC* dc, CWnd*, UINT) {
  // The text's background colour has to match the returned brush, or text would stand on
  // differently coloured boxes. A stock brush needs no deletion.
  dc->SetBkColor(RGB(255, 255, 255));
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

void AlertDialog::OnTimer(UINT_PTR timer) {
  const AlertLibrary::BusyScope busy;
  if (timer != kReappearTimer) return;
  // A Windows timer repeats until killed; without this the window would raise itself and play its
  // sound every two seconds.
  KillTimer(kReappearTimer);
  const DWORD flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE;
  // Becoming topmost and giving that up again below lifts the window over ordinary windows without
  // keeping it there.
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, flags);
  PlayAlertSound();
  ShowWindow(SW_SHOW);
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, flags);
}

// The command decides between the option help file and the library's own, and supplies the topic
// number. The button is repainted because the alert stays open behind the help.
void AlertDialog::ShowHelp(const AlertCommand& command) {
  const CString file = command.helpFromOptions ? AlertLibrary::Instance().OptionHelpFile()
                                               : CString(AlertLibrary::LibraryHelpFile().c_str());
  CatsWinHelp(nullptr, file, HELP_CONTEXT, command.helpContext, m_serialNumber);
  if (CWnd* button = GetDlgItem(command.control)) button->Invalidate(TRUE);
}

}  // namespace alerts
