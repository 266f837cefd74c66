/*
 * Turns the status host's reports into dialogs and answers with a result code. A report enters
 * through PSWDisplayAlert or PSWDisplayOtherError; SetUp copies it into members, which the later
 * steps read. Alerts are matched as byte codes in AlertRow, while errors are tested bit by bit in
 * three stages, where kResultTesting means that nothing has settled the result yet. A dialog is
 * held in the slot of its kind, which also serves as the guard against showing it twice. Removed
 * dialogs wait in m_dropped until no handler of theirs can be running.
 */
#include "ui/alerts/PSWMainClass.h"

#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"
#include "ui/alerts/AlertLibrary.h"
#include "ui/alerts/CLowInkWarningDlg.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/InkLowSteps.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace alerts {
namespace {

constexpr int kAlertCodeBytes = 4;

// The three types share one caption text in BuildCaption. Only these ports obey "Show Network
// Errors" and get the printhead-changed dialog.
bool isNetworkPort(DWORD type) { return type == 5 || type == 6 || type == 7; }

// The alert dialogs; every other slot holds an error dialog.
bool isAlertSlot(Slot slot) {
  switch (slot) {
    case Slot::AutoAlignFailed:
    case Slot::PaperOutAlert:
    case Slot::ManualFeedAlert:
    case Slot::TzmoAlert:
    case Slot::PaperJam:
    case Slot::PaperJam3rdSensor:
    case Slot::PaperJam2ndSensor:
    case Slot::PrintingFailureAlert:
    case Slot::PaperWidth:
    case Slot::PrintheadShort:
    case Slot::CarrierStall:
    case Slot::PrinterLock:
    case Slot::ColourInkOutAlert:
    case Slot::BlackInkOutAlert:
    case Slot::FaxQueue:
      return true;
    // A slot added to the enum without a case above counts as an error dialog, so the display
    // query answers 1 for it instead of 2.
    default:
      return false;
  }
}

// Serves the trace alone: a code added to the table gains a name in the log, but AlertRow makes
// its own comparisons and needs its own row.
struct NamedCode {
  BYTE first;
  BYTE second;
  const char* name;
};

// The names of the codes in the byte trace, first match wins.
constexpr NamedCode kTraceNames[] = {
    {0x80, 0x02, "= (PaperJam)"},
    {0x20, 0x02, "= (PrintFailure)"},
    {0x80, 0x01, "= (PaperOut AutoFeed)"},
    {0x80, 0x04, "= (PaperOut SecondFeed)"},
    {0x01, 0x01, "= (POR)"},
    {0x00, 0x00, "= (Clear)"},
    {0x80, 0x03, "= (CoverOpen)"},
    {0x80, 0x05, "= (CancelPrint)"},
    {0x80, 0x06, "= (PaperJam #2)"},
    {0x80, 0x07, "= (PaperJam #3)"},
    {0x40, 0x10, "= (AutoAlign Failed)"},
    {0x01, 0x03, "= (PrinterLock)"},
    {0x20, 0x51, "= (CarrierStall)"},
    {0x20, 0x5C, "= (Printhead Short)"},
    {0x01, 0x02, "= (TZMO Alert)"},
    {0x40, 0x11, "= (PaperWidth Alert)"},
    {0x40, 0x13, "= (Ink Out 1st Cart Alert)"},
    {0x40, 0x14, "= (Ink Out 2st Cart Alert)"},
};

// An alert code is its two bytes and two zeros; `compared` bytes of the
// report are compared (never more than the code has).
bool codeMatches(const BYTE* bytes, BYTE first, BYTE second, DWORD compared) {
  // Comparing zero bytes would match anything, so callers first make sure that the report has two.
  // With four compared, 80 02 00 00 is a paper jam and 80 02 05 00 is not; with two compared, both
  // match.
  const BYTE code[kAlertCodeBytes] = {first, second, 0, 0};
  compared = std::min<DWORD>(compared, kAlertCodeBytes);
  return std::equal(bytes, bytes + compared, code);
}

}  // namespace

PSWMainClass::PSWMainClass() = default;

PSWMainClass::~PSWMainClass() {
  // Dialogs were handed a pointer to m_port, so they are freed here in the body, while the members
  // still exist.
  for (auto& slot : m_slots) slot.reset();
  m_dropped.clear();
}

// Builds the trace line. Kind 1 with the bytes 80 02 00 00 gives "Alert Bytes-> (80  2  0  0  ) =
// (PaperJam)  #bytes:  4". A code without a table entry, or a report under two bytes, gets no
// name.
std::string PSWMainClass::ErrorBytesLine(const BYTE* bytes, DWORD count, int kind) {
  std::string line = kind == 1 ? "Alert Bytes-> " : kind == 2 ? "Error Bytes-> " : "????? Bytes-> ";
  line += "(";
  char number[16];
  for (DWORD i = 0; i < count; ++i) {
    std::snprintf(number, sizeof number, "%x  ", bytes[i]);
    line += number;
  }
  line += ") ";
  if (count >= 2) {
    for (const NamedCode& code : kTraceNames) {
      if (codeMatches(bytes, code.first, code.second, count)) {
        line += code.name;
        break;
      }
    }
  }
  line += "  #bytes:  " + std::to_string(count);
  return line;
}

void PSWMainClass::Log(const char* text) { AlertLibrary::Instance().Spy().OutputData(CString(text)); }

void PSWMainClass::Event(WORD event) { AlertLibrary::Instance().Tracker().WriteData(event, m_port.SerialNumber); }

// A host may pass no callback, and the notice is then dropped. The query for fresh error bytes
// carries a buffer, so it calls m_callback directly.
void PSWMainClass::Call(INT code) const {
  if (m_callback) m_callback(code, 0, 0);
}

// The order matters: the sound switch and the ink steps are looked up under m_printer, the steps
// are checked against m_ink, and the caption needs both printer and port type. Each call replaces
// what the previous report left, so a null record reads as zeros and not as the last one.
void PSWMainClass::SetUp(LPCSTR printer, const BYTE* bytes, DWORD count, const PORTINFO* port, const INKINFO* ink,
                         PSWCALLBACK callback) {
  m_nResult = kResultNothing;
  m_callback = callback;
  m_printer = printer ? printer : "";
  // The host's records are copied at the call: nothing of the host's is
  // read after it returns.
  m_port = port ? *port : PORTINFO{};
  // The host's array may be filled to its end; the last character is given up for a terminator
  // because Event hands the array on as it stands.
  m_port.SerialNumber[sizeof m_port.SerialNumber - 1] = '\0';
  m_ink = ink ? *ink : INKINFO{};
  // Zeros behind a short report mean that no error bit is set there. A null pointer counts as no
  // bytes whatever `count` says, and a longer report is cut to kErrorRecordSize.
  m_bytes.fill(0);
  m_count = bytes ? std::min<DWORD>(count, kErrorRecordSize) : 0;
  if (m_count) std::memcpy(m_bytes.data(), bytes, m_count);
  m_dwSound = ReadSoundSwitch();
  ResetInkLowSteps();
  m_caption = BuildCaption();
}

// Looks up one DWORD under the printer's "XKU" key. Without `createWhenMissing`, `value` starts as
// the fallback and changes only after a successful read, so a key that does not open and a value
// that cannot be read both give the fallback.
DWORD PSWMainClass::ReadPrinterValue(LPCSTR name, DWORD fallback, bool createWhenMissing) {
  DWORD value = fallback;
  // A registry failure never reaches the host: it is logged and the value
  // takes its default.
  try {
    m_registry.SetFriendlyName(m_printer);
    if (createWhenMissing) return m_registry.ReadOrStoreDword("XKU", name, fallback);
    if (m_registry.Open(nullptr, "XKU", 0, KEY_READ)) {
      DWORD read = 0;
      DWORD size = sizeof read;
      DWORD type = 0;
      // A failed read of the single value is passed over without a trace line; the outer handler
      // logs failures around it, such as those from opening the key.
      try {
        m_registry.Read(reinterpret_cast<BYTE*>(&read), &size, &type, name);
        value = read;
      } catch (CRegistryException* error) {
        error->Delete();
      }
    }
  } catch (CRegistryException* error) {
    Log("registry value not available, default taken");
    Log(name);
    error->Delete();
  }
  m_registry.Close();
  return value;
}

DWORD PSWMainClass::ReadSoundSwitch() { return ReadPrinterValue("Sound", 1, false); }

// Joins the printer name and a text for the port type with a space: a printer "Office" on port
// type 9 gives "Office " and string 109. An unlisted type loads nothing, so the caption is the
// name and the trailing space.
CString PSWMainClass::BuildCaption() {
  UINT text = 0;
  switch (m_port.iPortType) {
    case 1:
    case 2:
      text = 106;
      break;
    case 3:
      text = 110;
      break;
    case 4:
      text = 107;
      break;
    case 5:
    case 6:
    case 7:
      text = 108;
      break;
    case 9:
      text = 109;
      break;
    default:
      break;
  }
  CString port;
  if (text) port.LoadString(text);
  return CString((std::string(static_cast<LPCSTR>(m_printer)) + " " + static_cast<LPCSTR>(port)).c_str());
}

// Ports other than the network types always pass without a registry read. On a network port a
// stored 0 makes both display methods return kResultNothing at once, with no window and no
// callback; a missing value counts as 1.
BOOL PSWMainClass::ShowErrorsForP2P() {
  if (!isNetworkPort(m_port.iPortType)) return TRUE;
  const DWORD show = ReadPrinterValue("Show Network Errors", 1, false);
  if (show == 0) {
    Log("PSWMainClass::ShowErrorsForP2P()...don't show P2P Errors!!!");
    AlertLibrary::Instance().Spy().OutputData(show);
  }
  return show != 0;
}

// Any nonzero "Install Running" holds the dialog back. AlertRow asks only after the code 40 10 has
// matched; when held back, that code fits no later row and is written as event 24628.
BOOL PSWMainClass::ShowAutoAlignFailed() {
  const DWORD running = ReadPrinterValue("Install Running", 0, true);
  if (running != 0) {
    Log("PSWMainClass::ShowAutoAlignFailed()...don't show Autoalign Error!!!");
    AlertLibrary::Instance().Spy().OutputData(running);
  }
  return running == 0;
}

// An empty slot and a dialog whose window is gone both count as not displayed.
bool PSWMainClass::IsDisplayed(Slot slot) const {
  const AlertDialog* dialog = Dialog(slot);
  return dialog && dialog->IsDisplayed();
}

BOOL PSWMainClass::QueryAlertDlgDisplayed() const {
  for (int i = 0; i < static_cast<int>(Slot::Count); ++i)
    if (isAlertSlot(static_cast<Slot>(i)) && IsDisplayed(static_cast<Slot>(i))) return TRUE;
  return FALSE;
}

BOOL PSWMainClass::QueryOtherErrorDlgDisplayed() const {
  for (int i = 0; i < static_cast<int>(Slot::Count); ++i)
    if (!isAlertSlot(static_cast<Slot>(i)) && IsDisplayed(static_cast<Slot>(i))) return TRUE;
  return FALSE;
}

INT PSWMainClass::PSWQueryIsAlertDisplayed() {
  // Alerts outrank errors: with a paper jam alert and an ink-low window open together the answer
  // is 2, with the ink-low window alone it is 1.
  const INT result = QueryAlertDlgDisplayed() ? 2 : QueryOtherErrorDlgDisplayed() ? 1 : 0;
  Log("PSWMainClass::PSWQueryIsAlertDisplayed...retval");
  AlertLibrary::Instance().Spy().OutputData(static_cast<int>(result));
  return result;
}

void PSWMainClass::Drop(Slot slot) {
  // The move at the end leaves the slot null, ready for a new dialog. The window goes at once, the
  // object later through CollectDropped.
  auto& held = m_slots[static_cast<int>(slot)];
  if (!held) return;
  if (held->IsDisplayed()) held->DestroyWindow();
  // Its handler may be on the stack (a host answering a callback by ending
  // all windows): the object is freed once no such code can run.
  m_dropped.push_back(std::move(held));
}

// Asks the dialog to leave its loop but keeps the object in the slot. RunModal, still on the stack
// for it, reads the result and frees it.
void PSWMainClass::EndModal(Slot slot) {
  if (AlertDialog* dialog = Dialog(slot)) dialog->EndAsCancel();
}

void PSWMainClass::CollectDropped() {
  // A depth above one means this call came in from inside another export, whose dialog code may
  // still need the objects. They stay until an outermost call collects them.
  if (AlertLibrary::BusyDepth() <= 1) m_dropped.clear();
}

// The modeless ink-low, low-ink warning, paper width and printhead short windows are not covered,
// nor are modal ones such as the printer lock. A clear or POR report therefore leaves an ink-low
// window standing; DestroyEveryWindow takes the rest.
void PSWMainClass::DestroyAllWindows() {
  Log("PSWMainClass::DestroyAllWindows");
  for (Slot slot : {Slot::PaperJam, Slot::PaperJam3rdSensor, Slot::PaperJam2ndSensor, Slot::PaperOutAlert,
                    Slot::PaperOutError, Slot::ManualFeedAlert, Slot::ManualFeedError})
    Drop(slot);
  EndModal(Slot::NoCommunication);
  EndModal(Slot::WrongPrinter);
  for (Slot slot : {Slot::PrintingFailureAlert, Slot::PrintingFailureError, Slot::PrintheadThermal, Slot::TzmoAlert,
                    Slot::CarrierStall, Slot::FaxQueue, Slot::ColourInkOutAlert, Slot::ColourInkOutError,
                    Slot::BlackInkOutAlert, Slot::BlackInkOutError})
    Drop(slot);
  // Modal: ended, never freed under its own loop.
  EndModal(Slot::PhotoTray);
  EndModal(Slot::CoverOpen);
  Drop(Slot::CheckExitTray);
  Drop(Slot::RearDoor);
  EndModal(Slot::Mismatch3D);
}

// Meant for the end of the session: PSWTerminate calls it before the companions are freed.
// Modeless dialogs are dropped and modal ones only told to end, as their loops are still on the
// stack.
void PSWMainClass::DestroyEveryWindow() {
  DestroyAllWindows();
  for (Slot slot : {Slot::PaperWidth, Slot::PrintheadShort, Slot::InkLowBlack, Slot::InkLowColour, Slot::InkLowPhoto,
                    Slot::LowInkWarning})
    Drop(slot);
  for (Slot slot : {Slot::PrinterLock, Slot::AutoAlignFailed, Slot::PowerOff, Slot::WrongPort, Slot::GeneralError,
                    Slot::PrintheadChanged, Slot::PrintQualityUpdate})
    EndModal(slot);
}

BOOL PSWMainClass::FilterMessage(MSG* message) {
  for (auto& dialog : m_slots) {
    if (!dialog || !dialog->IsDisplayed()) continue;
    // Keyboard messages are addressed to the control with the focus, not to the dialog, hence the
    // test for children. The first dialog that fits decides the answer, and the others are not
    // asked.
    if (message->hwnd == dialog->m_hWnd || ::IsChild(dialog->m_hWnd, message->hwnd))
      return dialog->PreTranslateMessage(message);
  }
  return FALSE;
}

// Blocks until the dialog is answered and leaves its answer in m_nResult, so callers need not
// assign it. An event of 0 writes none. Host calls may come in while the loop runs.
INT PSWMainClass::RunModal(Slot slot, AlertKind kind, const char* name, WORD event, bool shownBefore) {
  Log(name);
  if (event) Event(event);
  auto& held = m_slots[static_cast<int>(slot)];
  held = std::make_unique<AlertDialog>(
      LayoutFor(kind, AlertLibrary::Instance().Product(), 0, m_port.iPortType, shownBefore));
  // The loop is followed through this raw pointer because a nested Drop can empty the slot. The
  // object then sits in m_dropped and stays valid, since a nested call does not clear that list.
  AlertDialog* dialog = held.get();
  dialog->SetAlertInfo(m_caption, m_callback, &m_port, m_dwSound);
  dialog->SetPrinter(m_printer);
  dialog->RunModal();
  // Taken after the loop, so it replaces whatever a nested call left in the member.
  m_nResult = dialog->GetResult();
  // Freed only if the slot still holds this very dialog; otherwise the object belongs to the
  // dropped list.
  if (held.get() == dialog) held.reset();
  return m_nResult;
}

// Returns as soon as the window is up. The result is only returned, not stored, so a caller that
// wants it as the report's answer assigns it to m_nResult.
INT PSWMainClass::ShowModeless(Slot slot, AlertKind kind, const char* name, WORD event, bool dismissFirst, int origin,
                               int tray) {
  Log(name);
  if (event) Event(event);
  // The host hears of the dismissal before the old object is dropped and the new one made. The
  // callback may re-enter this class, so the slot is not touched until it has returned.
  if (dismissFirst) Call(kCallbackDismissed);
  // A new object for each showing: the earlier one's window is gone (the
  // guards keep a shown one from being shown again).
  Drop(slot);
  auto& held = m_slots[static_cast<int>(slot)];
  held = std::make_unique<AlertDialog>(LayoutFor(kind, AlertLibrary::Instance().Product(), tray));
  held->SetOrigin(origin);
  held->DisplayAlert(m_caption, m_callback, &m_port, m_dwSound);
  return held->GetResult();
}

bool PSWMainClass::Matches(BYTE first, BYTE second, DWORD compared) const {
  // Fewer than two bytes are no alert code.
  return m_count >= 2 && codeMatches(m_bytes.data(), first, second, compared);
}

// Tries the codes in order and returns false when no row took the report, which the caller writes
// as event 24628. A row whose window is already open does not match either, so a repeated 80 02
// during a paper jam alert falls through all rows and opens nothing.
bool PSWMainClass::AlertRow() {
  QzvProduct& product = AlertLibrary::Instance().Product();
  // Short reports are compared on the bytes they have. The printing failure row uses one byte
  // fewer: a two-byte 20 77 matches on 20 alone, while a four-byte report must begin 20 02 00. It
  // follows the rows for 20 51 and 20 5C so that these get their own windows first.
  const DWORD n = std::min<DWORD>(m_count, kAlertCodeBytes);
  auto row = [&](BYTE first, BYTE second, Slot guard) { return Matches(first, second, n) && !IsDisplayed(guard); };

  if (row(0x01, 0x02, Slot::TzmoAlert)) {
    ShowModeless(Slot::TzmoAlert, AlertKind::TzmoAlert, "TZMO Alert", 0, false);
  } else if (row(0x01, 0x03, Slot::PrinterLock)) {
    RunModal(Slot::PrinterLock, AlertKind::PrinterLock, "Printer Lock Alert", 24625);
  } else if (row(0x80, 0x02, Slot::PaperJam)) {
    m_nResult = ShowModeless(Slot::PaperJam, AlertKind::PaperJam, "Paper Jam Alert", 24610, true);
  } else if (row(0x40, 0x11, Slot::PaperWidth)) {
    m_nResult = ShowModeless(Slot::PaperWidth, AlertKind::PaperWidth, "Paper Width Alert", 0, true);
  } else if (row(0x80, 0x06, Slot::PaperJam2ndSensor)) {
    m_nResult =
        ShowModeless(Slot::PaperJam2ndSensor, AlertKind::PaperJam2ndSensor, "Paper Jam 2nd Sensor Alert", 24629, true);
  } else if (row(0x80, 0x07, Slot::PaperJam3rdSensor)) {
    m_nResult =
        ShowModeless(Slot::PaperJam3rdSensor, AlertKind::PaperJam3rdSensor, "Paper Jam 3rd Sensor Alert", 24630, true);
  } else if (row(0x40, 0x10, Slot::AutoAlignFailed) && ShowAutoAlignFailed()) {
    RunModal(Slot::AutoAlignFailed, AlertKind::AutoAlignFailed, "Auto Align Failed Alert", 24618);
  } else if (row(0x80, 0x01, Slot::PaperOutAlert)) {
    // The tray number selects the layout: 1 for the autofeed and 3 for the second feeder on
    // products with the multi-tray setting, otherwise 0.
    const int tray = product.CompareSetting("IDO_MULTITRAY_PAPEROUTS", DWORD{1}) ? 1 : 0;
    m_nResult =
        ShowModeless(Slot::PaperOutAlert, AlertKind::PaperOut, "Paper Out Autofeed Alert", 24609, false, 1, tray);
  } else if (row(0x80, 0x04, Slot::PaperOutAlert)) {
    if (product.CompareSetting("IDO_MULTITRAY_PAPEROUTS", DWORD{1})) {
      m_nResult =
          ShowModeless(Slot::PaperOutAlert, AlertKind::PaperOut, "Paper Out 2nd Feeder Alert", 24609, false, 1, 3);
    } else if (product.CompareSetting("IDO_MANUALFEED_PAPEROUT", DWORD{1})) {
      // The event is written here and 0 passed on, so it is recorded once, and also when the
      // manual feed window is already open. That window has a slot of its own, which the row's
      // guard on PaperOutAlert does not cover.
      Log("Paper Out 2nd Feeder Alert");
      Event(24609);
      if (!IsDisplayed(Slot::ManualFeedAlert))
        m_nResult = ShowModeless(Slot::ManualFeedAlert, AlertKind::ManualFeedPaperOut, "Manual Feed Paper Out Alert", 0,
                                 false, 1);
    } else {
      m_nResult =
          ShowModeless(Slot::PaperOutAlert, AlertKind::PaperOut, "Paper Out 2nd Feeder Alert", 24609, false, 1, 0);
    }
  } else if (row(0x80, 0x03, Slot::CoverOpen)) {
    Log("Cover Open Alert");
    QzvMessageBox(nullptr, "cover open", "alert", MB_ICONINFORMATION | MB_OK);
  } else if (Matches(0x80, 0x05, n)) {
    // Closes no window: the host is told and gets kResultCancelled.
    Log("Cancel Print Alert");
    Call(kCallbackDismissed);
    Call(kCallbackNoWindowLeft);
    m_nResult = kResultCancelled;
  } else if (Matches(0x01, 0x01, n)) {
    Log("POR Alert");
    // The windows go before the two notices, so a host that reacts to them finds these windows
    // closed already.
    DestroyAllWindows();
    Call(kCallbackDismissed);
    Call(kCallbackNoWindowLeft);
    m_nResult = kResultCancelled;
  } else if (Matches(0x00, 0x00, n)) {
    // Unlike a POR, a clear sends no kCallbackDismissed and leaves the answer at kResultNothing.
    Log("Clear Alert");
    DestroyAllWindows();
    Call(kCallbackNoWindowLeft);
  } else if (row(0x20, 0x51, Slot::CarrierStall)) {
    m_nResult = ShowModeless(Slot::CarrierStall, AlertKind::CarrierStall, "Carrier Stall Alert", 24612, true);
  } else if (row(0x20, 0x5C, Slot::PrintheadShort)) {
    m_nResult = ShowModeless(Slot::PrintheadShort, AlertKind::PrintheadShort, "Printhead Short Alert", 24613, true);
  } else if (m_count >= 2 && codeMatches(m_bytes.data(), 0x20, 0x02, n - 1) &&
             !IsDisplayed(Slot::PrintingFailureAlert)) {
    // Compared without its last byte: any alert whose first byte is 20.
    m_nResult =
        ShowModeless(Slot::PrintingFailureAlert, AlertKind::PrintingFailure, "Printing Failure Alert", 24614, true);
  } else if (row(0x40, 0x20, Slot::FaxQueue)) {
    m_nResult = ShowModeless(Slot::FaxQueue, AlertKind::FaxQueue, "Fax Queue Alert", 24627, true);
  } else if (row(0x40, 0x13, Slot::ColourInkOutAlert)) {
    ShowInkOut(Slot::ColourInkOutAlert, true, "Color Ink Out Alert", true);
  } else if (row(0x40, 0x14, Slot::BlackInkOutAlert)) {
    ShowInkOut(Slot::BlackInkOutAlert, false, "Black/Photo Ink Out Alert", true);
  } else {
    return false;
  }
  return true;
}

INT PSWMainClass::PSWDisplayAlert(LPCSTR printer, const BYTE* bytes, DWORD count, const PORTINFO* port,
                                  const INKINFO* ink, PSWCALLBACK callback) {
  SetUp(printer, bytes, count, port, ink, callback);
  Log("PSWMainClass::DisplayErrorBytes()");
  Log(ErrorBytesLine(m_bytes.data(), m_count, 1).c_str());
  if (!ShowErrorsForP2P()) return m_nResult;
  if (!AlertRow()) Event(24628);
  Log("PSWMainClass::PSWDisplayAlert return value:");
  AlertLibrary::Instance().Spy().OutputData(static_cast<int>(m_nResult));
  return m_nResult;
}

INT PSWMainClass::PSWDisplayOtherError(LPCSTR printer, const BYTE* bytes, DWORD count, const PORTINFO* port,
                                       const INKINFO* ink, PSWCALLBACK callback) {
  SetUp(printer, bytes, count, port, ink, callback);
  Log("PSWMainClass::DisplayErrorBytes()");
  Log(ErrorBytesLine(m_bytes.data(), m_count, 2).c_str());
  if (!ShowErrorsForP2P()) return m_nResult;
  ClassifyError();
  // kResultContinue is the one answer that repeats the classification; any other ends the loop.
  while (m_nResult == kResultContinue) {
    // The user says the condition is dealt with: ask the host for the
    // bytes as they stand now and classify them again.
    std::array<BYTE, kErrorRecordSize> fresh{};
    // The buffer's address travels in the callback's last argument and its size in the second.
    // Without a callback the bytes stay zero, no stage finds a bit, ClassifyError ends with
    // kResultNothing and the loop stops.
    if (m_callback) m_callback(kCallbackQueryError, kErrorRecordSize, reinterpret_cast<LONG_PTR>(fresh.data()));
    m_bytes = fresh;
    // The whole record counts as received, however much of it the host filled.
    m_count = kErrorRecordSize;
    Log("CBQueryOtherError from REQUERY_ERROR");
    Log(ErrorBytesLine(m_bytes.data(), m_count, 2).c_str());
    ClassifyError();
  }
  // A modeless window opened just now counts as displayed, so the notice is sent only when neither
  // an alert nor an error window is left.
  if (PSWQueryIsAlertDisplayed() == 0) Call(kCallbackNoWindowLeft);
  Log("PSWMainClass::PSWDisplayOtherError return value:");
  AlertLibrary::Instance().Spy().OutputData(static_cast<int>(m_nResult));
  return m_nResult;
}

// Each stage runs only while the one before has left kResultTesting. The last line turns an
// undecided report into kResultNothing, so the marker itself is not returned to the host.
void PSWMainClass::ClassifyError() {
  ErrorStage1();
  if (m_nResult == kResultTesting) ErrorStage2();
  if (m_nResult == kResultTesting) ErrorStage3();
  if (m_nResult == kResultTesting) m_nResult = kResultNothing;
}

// Shows string `text` under the printer's name. The sound plays asynchronously, so the box does
// not wait for it, and a missing wave file stays silent because of SND_NODEFAULT.
void PSWMainClass::MessageBoxOf(UINT text, UINT type, bool sound) {
  if (sound && m_dwSound) {
    const std::string folder = AlertLibrary::OwnFolder();
    if (!folder.empty())
      PlaySound((folder + "qzv_ntmg.wav").c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
  }
  CString message;
  message.LoadString(text);
  const int answer = QzvMessageBox(nullptr, message, m_printer, type);
  // Only text 145 is a yes/no question. The other boxes give kResultNothing, which is no longer
  // kResultTesting and so ends the classification.
  m_nResult = text == 145 ? (answer == IDYES ? kResultYes : kResultCancelled) : kResultNothing;
}

// `flag` tells the layout whether this kind of report was shown before. The power-off test and
// stage 3 each keep their own, and either dialog sets it.
void PSWMainClass::NoCommunicationOrWrongPort(int& flag) {
  QzvProduct& product = AlertLibrary::Instance().Product();
  const DWORD type = m_port.iPortType;
  // This is not the opposite of isNetworkPort: types 5 and 6 count in both, type 7 only there. A
  // null port record was set to zeros and so falls under type 0.
  const bool local = type == 0 || type == 1 || type == 2 || type == 5 || type == 6;
  if (local && product.CompareSetting("IDO_PARALLELPORT", DWORD{0})) {
    RunModal(Slot::WrongPort, AlertKind::WrongPort, "Wrong Port Error", 24621);
  } else {
    RunModal(Slot::NoCommunication, AlertKind::NoCommunication, "No Communication Error", 24620, flag != 0);
  }
  flag = 1;
}

// The order of the tests is the priority of the errors. Once a dialog or box has changed the
// result, `testing` fails and the remaining bits are passed over; tests that only log, or whose
// window is already open, let the search go on.
void PSWMainClass::ErrorStage1() {
  QzvProduct& product = AlertLibrary::Instance().Product();
  m_nResult = kResultTesting;
  auto testing = [&] { return m_nResult == kResultTesting; };
  const DWORD type = m_port.iPortType;

  if (Byte(4) & 0x01) {
    Log("Standby Error");
    MessageBoxOf(220, MB_SYSTEMMODAL | MB_OK, true);
  }
  if (testing() && (Byte(3) & 0x80)) {
    Log("Shutdown Error");
    MessageBoxOf(221, MB_SYSTEMMODAL | MB_OK, true);
  }
  if (testing() && (Byte(3) & 0x40)) {
    Log("Old QMX Error");
    MessageBoxOf(145, MB_YESNO, true);
  }
  if (testing() && (Byte(3) & 0x04)) {
    // Products with this setting have a power-off dialog of their own. The others get the
    // communication dialogs, unless one of five related windows is already open, the same five
    // that stage 3 checks.
    if (product.CompareSetting("IDO_SUPPORT_POWEROFFALERTDLG", DWORD{1})) {
      if (!IsDisplayed(Slot::PowerOff)) RunModal(Slot::PowerOff, AlertKind::PowerOff, "Power Off Error", 24624);
    } else if (!IsDisplayed(Slot::PaperJam) && !IsDisplayed(Slot::PaperOutAlert) &&
               !IsDisplayed(Slot::NoCommunication) && !IsDisplayed(Slot::WrongPort) &&
               !IsDisplayed(Slot::PaperOutError)) {
      NoCommunicationOrWrongPort(m_nPowerOffFlag);
    }
  }
  if (testing() && (Byte(3) & 0x10) && !IsDisplayed(Slot::WrongPrinter))
    RunModal(Slot::WrongPrinter, AlertKind::WrongPrinter, "Wrong Printer Attached Error", 24623);
  if (testing() && (Byte(3) & 0x20) && !IsDisplayed(Slot::CoverOpen))
    RunModal(Slot::CoverOpen, AlertKind::CoverOpen, "Cover Open Error", 24608);
  if (testing() && (Byte(4) & 0x20) && !IsDisplayed(Slot::CheckExitTray))
    m_nResult = ShowModeless(Slot::CheckExitTray, AlertKind::CheckExitTray, "Check Exit Tray Error", 24632, false);
  if (testing() && (Byte(4) & 0x40) && !IsDisplayed(Slot::RearDoor))
    m_nResult = ShowModeless(Slot::RearDoor, AlertKind::RearDoorOpen, "Rear Door Open Error", 24631, false);
  if (testing() && (Byte(3) & 0x08) && !IsDisplayed(Slot::GeneralError)) {
    // At level 1 the general dialog runs modally. At any other level the modeless printing failure
    // window takes its place, and as it lives in another slot it needs its own guard.
    if (m_port.iBidiLevel == 1) {
      RunModal(Slot::GeneralError, AlertKind::GeneralError, "General Error (bidi is off)", 24611);
    } else if (!IsDisplayed(Slot::PrintingFailureError)) {
      m_nResult = ShowModeless(Slot::PrintingFailureError, AlertKind::PrintingFailure,
                               "Printing Failure Error (bidi is on)", 24614, false);
    }
  }
  if (testing() && (Byte(2) & 0x03)) {
    if (isNetworkPort(type)) {
      Log("Determine if PrintheadChanged should be displayed...");
      if (!IsDisplayed(Slot::PrintheadChanged)) {
        if (!product.CompareSetting("IDO_PRINTSTYLE", DWORD{2}))
          RunModal(Slot::PrintheadChanged, AlertKind::PrintheadChanged, "Printhead Changed Error 1", 24615);
      }
      // A second run of a dialog that is already running is not made: the
      // nested report leaves it as it is.
    } else {
      // Whatever the log text says, the result stays kResultTesting and the tests below still run.
      Log("Ignoring Printhead Missing error...returning CONTINUE");
    }
  }
  if (testing() && (Byte(2) & 0x04)) {
    // Recorded but not shown; the search goes on.
    Event(24616);
    Log("Ignoring Wrong Printhead error...returning CONTINUE");
  }
  if (testing()) {
    // Mask 0x1C covers bits 2 to 4 of byte 4. When black and colour are both reported, the black
    // window comes first, and the colour branch is reached only if that window is already open.
    // ShowInkOut does not set the result, so the tests after this block run as well.
    if (((Byte(1) & 0x01) || (Byte(4) & 0x1C)) && !IsDisplayed(Slot::BlackInkOutError)) {
      ShowInkOut(Slot::BlackInkOutError, false, "Black/Photo Ink Out Error", false);
    } else if ((Byte(1) & 0x0E) && !IsDisplayed(Slot::ColourInkOutError)) {
      ShowInkOut(Slot::ColourInkOutError, true, "Color Ink Out Error", false);
    }
  }
  if (testing() && (Byte(2) & 0x08) && !IsDisplayed(Slot::PrintheadThermal))
    m_nResult = ShowModeless(Slot::PrintheadThermal, AlertKind::PrintheadThermal, "Printhead Problem (Thermal) Error",
                             0, false);
  if (testing() && !IsDisplayed(Slot::PaperOutError)) {
    // With both paper-out bits set, the autofeed is reported and the second feeder left out. Trays
    // are numbered as in AlertRow, but these windows use the error slots and origin 0.
    if (Byte(2) & 0x10) {
      const int tray = product.CompareSetting("IDO_MULTITRAY_PAPEROUTS", DWORD{1}) ? 1 : 0;
      m_nResult = ShowModeless(Slot::PaperOutError, AlertKind::PaperOut, "Paper Out Autofeed cache error", 24609, false,
                               0, tray);
    } else if (Byte(2) & 0x20) {
      if (product.CompareSetting("IDO_MULTITRAY_PAPEROUTS", DWORD{1})) {
        m_nResult = ShowModeless(Slot::PaperOutError, AlertKind::PaperOut, "Paper Out 2nd Feeder cache error", 24609,
                                 false, 0, 3);
      } else if (product.CompareSetting("IDO_MANUALFEED_PAPEROUT", DWORD{1})) {
        Log("Paper Out 2nd Feeder cache error");
        // Written here because the window below gets event 0, as in the matching alert row.
        Event(24609);
        if (!IsDisplayed(Slot::ManualFeedError))
          m_nResult = ShowModeless(Slot::ManualFeedError, AlertKind::ManualFeedPaperOut,
                                   "Manual Feed Paper Out cache error", 0, false, 0);
      } else {
        m_nResult = ShowModeless(Slot::PaperOutError, AlertKind::PaperOut, "Paper Out 2nd Feeder cache error", 24609,
                                 false, 0, 0);
      }
    }
  }
  if (testing() && (Byte(2) & 0x40)) {
    Log("Bidi Disabled error");
    // The same event number as for the No Communication dialog.
    Event(24620);
    MessageBoxOf(251, MB_SYSTEMMODAL | MB_ICONEXCLAMATION | MB_OK, true);
  }
  if (testing() && (Byte(2) & 0x80) && !IsDisplayed(Slot::PhotoTray))
    RunModal(Slot::PhotoTray, AlertKind::PhotoTray, "Photo Tray Warning error", 0);
  if (testing() && (Byte(4) & 0x02) && !IsDisplayed(Slot::PrintQualityUpdate))
    RunModal(Slot::PrintQualityUpdate, AlertKind::PrintQualityUpdate, "Print Quality Update error", 0);
}

// Looks at the two low bits of byte 3, which stage 1 does not test, and for network ports only.
// The dialog and its slot are shared with stage 1, so an open one is not started again.
void PSWMainClass::ErrorStage2() {
  m_nResult = kResultTesting;
  if (isNetworkPort(m_port.iPortType) && (Byte(3) & 0x03) && !IsDisplayed(Slot::PrintheadChanged))
    RunModal(Slot::PrintheadChanged, AlertKind::PrintheadChanged, "Printhead Change Error", 24615);
}

// Runs in SetUp for each report, ahead of any threshold test, so that a refilled cartridge can be
// announced anew. The warning flags are cleared only if a step was reset and the product uses the
// PC maker's warning. A failure is logged and the report goes on.
void PSWMainClass::ResetInkLowSteps() {
  QzvProduct& product = AlertLibrary::Instance().Product();
  try {
    m_registry.SetFriendlyName(m_printer);
    DWORD disposition = 0;
    m_registry.Create(disposition, nullptr, "PSW", 0, KEY_READ | KEY_WRITE, nullptr);
    // The PC maker's warning keeps flags of its own: a refill clears them.
    if (util::resetRefilledInkLowSteps(m_registry, m_ink) &&
        product.CompareSetting("IDO_ORNA_INKLOW_WARNING_OPTION", DWORD{1}))
      util::clearInkWarningFlags(m_registry, product);
  } catch (CRegistryException* error) {
    Log("ink-low steps not available");
    error->Delete();
  }
  m_registry.Close();
}

// Announces a group at most once in each band: up to 25, up to 15 and up to 5 percent. A first
// level of 22 is announced and stored; 18 is then silent, 14 speaks, and the next is 5 or less. A
// first level of 12 speaks at once and leaves only the last band. A stored value of 5 or less
// keeps the group silent until the step is reset.
bool PSWMainClass::InkLowThresholdReached(int group, LONG level) {
  const char* name = group == kBlackGroup ? "K Ink Low" : group == kColourGroup ? "CMY Ink Low" : "KCM Ink Low";
  DWORD stored = util::kInkLowNotAnnounced;
  try {
    // Read access: a user who may not write the machine's steps, and has
    // no copy of his own, still reads the step last announced.
    m_registry.SetFriendlyName(m_printer);
    if (m_registry.Open(nullptr, "PSW", 0, KEY_READ)) {
      DWORD size = sizeof stored;
      m_registry.Read(reinterpret_cast<BYTE*>(&stored), &size, nullptr, name);
    }
  } catch (CRegistryException* error) {
    error->Delete();
    // The read wrote straight into `stored`, so a failed one is undone; the group then counts as
    // not yet announced.
    stored = util::kInkLowNotAnnounced;
  }
  m_registry.Close();
  CSpy& spy = AlertLibrary::Instance().Spy();
  spy.OutputData(CString("current reg ink value"));
  spy.OutputData(stored);
  spy.OutputData(CString("ipercent:"));
  spy.OutputData(static_cast<int>(level));
  // An unknown level is never low.
  const bool reached =
      level >= 0 && ((stored == util::kInkLowNotAnnounced && level <= 25) ||
                     (stored > 15 && stored <= 25 && level <= 15) || (stored > 5 && stored <= 15 && level <= 5));
  spy.OutputData(CString("return value"));
  spy.OutputData(static_cast<int>(reached));
  return reached;
}

// Sets no result and writes no event, unlike the other show methods. Callers check the slot first,
// since Drop would close a window that is still open.
void PSWMainClass::ShowInkOut(Slot slot, bool colour, const char* name, bool dismissFirst) {
  Log(name);
  if (dismissFirst) Call(kCallbackDismissed);
  Drop(slot);
  auto& held = m_slots[static_cast<int>(slot)];
  held = std::make_unique<AlertDialog>(InkOutLayout(colour, m_ink));
  held->SetInk(m_ink);
  held->DisplayAlert(m_caption, m_callback, &m_port, m_dwSound);
}

void PSWMainClass::ShowInkLow(Slot slot, int group, LONG level, const char* name) {
  Log(name);
  Drop(slot);
  auto& held = m_slots[static_cast<int>(slot)];
  held = std::make_unique<AlertDialog>(InkLowLayout(group, level, m_ink));
  held->SetInk(m_ink);
  held->DisplayAlert(m_caption, m_callback, &m_port, m_dwSound);
  // The step is stored only once the window is really up, so a level whose window failed to open
  // is announced again with the next report.
  if (!held->IsDisplayed()) return;
  const char* value = group == kBlackGroup ? "K Ink Low" : group == kColourGroup ? "CMY Ink Low" : "KCM Ink Low";
  // Cannot be negative here: InkLowThresholdReached, which callers ask first, refuses unknown
  // levels. The value names must stay equal to those it reads, or the bands would never advance.
  const DWORD step = static_cast<DWORD>(level);
  try {
    m_registry.SetFriendlyName(m_printer);
    DWORD disposition = 0;
    m_registry.Create(disposition, nullptr, "PSW", 0, KEY_READ | KEY_WRITE, nullptr);
    m_registry.Write(value, reinterpret_cast<const BYTE*>(&step), sizeof step, REG_DWORD);
  } catch (CRegistryException* error) {
    Log("ink-low step not stored");
    error->Delete();
  }
  m_registry.Close();
}

// Byte 0 carries black in bit 1, colour in bits 2 to 4 and photo in bits 5 to 7. The groups are
// handled independently, so 0x06 can open a black and a colour window in one call. With the
// conversion setting, a level of exactly 0 leads to the ink-out window instead.
void PSWMainClass::InkLow() {
  QzvProduct& product = AlertLibrary::Instance().Product();
  const bool convert = product.CompareSetting("IDO_CONVERT_INK_LOW_TO_OUT", DWORD{1}) != 0;
  const LONG black = m_ink.InkPercent1;
  const LONG colour = util::inkGroupLevel({m_ink.InkPercent2, m_ink.InkPercent3, m_ink.InkPercent4});
  const LONG photo = util::inkGroupLevel({m_ink.InkPercent5, m_ink.InkPercent6, m_ink.InkPercent7});
  if ((Byte(0) & 0x02) && !IsDisplayed(Slot::InkLowBlack)) {
    if (convert && black == 0) {
      Log("Black/Photo ink out??");
      if (!IsDisplayed(Slot::BlackInkOutError))
        ShowInkOut(Slot::BlackInkOutError, false, "Black/Photo Ink Out Error from Ink Low Error", false);
    } else if (InkLowThresholdReached(kBlackGroup, black)) {
      ShowInkLow(Slot::InkLowBlack, kBlackGroup, black, "Black Ink Low Error");
    }
  }
  if ((Byte(0) & 0x1C) && !IsDisplayed(Slot::InkLowColour)) {
    const DWORD cartridge = m_ink.iPhysCartID1;
    // Colour is converted to ink-out for these cartridge numbers only. With another cartridge a
    // level of 0 goes through the threshold test and can open the ink-low window.
    const bool triColour = cartridge == 80 || cartridge == 81 || cartridge == 82 || cartridge == 95 ||
                           cartridge == 128 || cartridge == 129 || cartridge == 130 || cartridge == 143;
    if (convert && triColour && colour == 0) {
      Log("Color ink out??");
      if (!IsDisplayed(Slot::ColourInkOutError))
        ShowInkOut(Slot::ColourInkOutError, true, "Color Ink Out Error from Ink Low Error", false);
    } else if (InkLowThresholdReached(kColourGroup, colour)) {
      ShowInkLow(Slot::InkLowColour, kColourGroup, colour, "Color Ink Low Error");
    }
  }
  if ((Byte(0) & 0xE0) && !IsDisplayed(Slot::InkLowPhoto)) {
    if (convert && photo == 0) {
      // The photo cartridge is shown as the photo cartridge: the black and
      // photo ink-out window.
      Log("Photo ink out??");
      // Black and photo share this slot, so if both stand at 0 the window opened for black serves
      // for both.
      if (!IsDisplayed(Slot::BlackInkOutError))
        ShowInkOut(Slot::BlackInkOutError, false, "Photo Ink Out Error from Ink Low Error", false);
    } else if (InkLowThresholdReached(kPhotoGroup, photo)) {
      ShowInkLow(Slot::InkLowPhoto, kPhotoGroup, photo, "Photo Ink Low Error");
    }
  }
}

// An option without a name and a registry failure both read as a flag that is not set, so neither
// holds a warning back.
DWORD PSWMainClass::ReadFlag(const CString& name) {
  if (name.IsEmpty()) return 0;
  try {
    m_registry.SetFriendlyName(m_printer);
    return m_registry.ReadOrStoreDword("PSW", name, 0);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return 0;
}

// Decides whether a group deserves the PC maker's warning. With levels 30, 20 and 10 for warning1,
// warning2 and alert, 25 warns unless warning1 was given, 15 warns unless warning2 was given, and
// 8 warns every time. The already-ordered flag silences all three.
BOOL PSWMainClass::CheckThresholds(int group) {
  Log("PSWMainClass::CheckThresholds()");
  CSpy& spy = AlertLibrary::Instance().Spy();
  const SupplyLevels levels = ReadSupplyLevels();
  BOOL result = FALSE;
  const DWORD ordered = ReadFlag(AlertLibrary::Instance().OptionText("IDO_KEY_NAME_CART_ALREADY_ORDERED"));
  Log("Cart Already Ordered key value (below)");
  spy.OutputData(ordered);
  // Without the PC maker's levels there is nothing to warn against.
  if (levels.known && !ordered) {
    // The flags count for the product as a whole: a first warning given for either black or colour
    // silences that band for the photo group too.
    const bool warned1 = ReadFlag(AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_BLACK")) ||
                         ReadFlag(AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_COLOR"));
    const bool warned2 = ReadFlag(AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_BALCK")) ||
                         ReadFlag(AlertLibrary::Instance().OptionText("IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_COLOR"));
    const LONG black = m_ink.InkPercent1;
    const LONG colour = WarningLevel(m_ink, kColourGroup);
    const LONG photo = WarningLevel(m_ink, kPhotoGroup);
    Log("blackInk");
    spy.OutputData(static_cast<int>(black));
    Log("colorInk");
    spy.OutputData(static_cast<int>(colour));
    Log("photoInk");
    spy.OutputData(static_cast<int>(photo));
    bool skip = false;
    LONG level = -1;
    // The lowest group speaks; a group of unknown level is not compared.
    if (group == kBlackGroup) {
      // Black at 20 with colour at 12 is skipped, as colour will speak for itself. Equal levels
      // skip neither.
      skip = colour >= 0 && black > colour;
      level = black;
    } else if (group == kColourGroup) {
      // A black or photo level of 0 or below does not hold colour back. Black and photo are not
      // compared with each other.
      skip = (colour > black && black > 0) || (colour > photo && photo > 0);
      level = colour;
    } else {
      skip = colour >= 0 && photo > colour;
      level = photo;
    }
    Log("SkipCheck");
    spy.OutputData(static_cast<int>(skip));
    // An unknown level (negative) is never low.
    if (!skip && level >= 0) {
      result = (level <= levels.warning1 && level > levels.warning2 && !warned1) ||
               (level <= levels.warning2 && level > levels.alert && !warned2) || level <= levels.alert;
    }
  }
  Log(result ? "inklow (TRUE)" : "inklow (FALSE)");
  return result;
}

// Opens at most one window per report. The groups are checked in the order black, colour, photo,
// and the last one that passes is the one shown.
void PSWMainClass::LowInkWarning() {
  if (IsDisplayed(Slot::LowInkWarning)) return;
  int pending = 0;
  if ((Byte(0) & 0x02) && CheckThresholds(kBlackGroup)) {
    Log("Black Ink Low Error");
    pending = kBlackGroup;
  }
  if ((Byte(0) & 0x1C) && CheckThresholds(kColourGroup)) {
    Log("Color Ink Low Error");
    pending = kColourGroup;
  }
  if ((Byte(0) & 0xE0) && CheckThresholds(kPhotoGroup)) {
    Log("Photo Ink Low Error");
    pending = kPhotoGroup;
  }
  if (!pending) return;
  // One step: the handle that finds the mutex new is the one the window
  // holds while it is open; one that finds it held shows nothing.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "Warning");
  if (!mutex) return;
  // Must follow CreateMutexA directly, as any call in between could change the last error. An
  // existing mutex still yields a valid handle, which has to be closed here.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return;
  }
  Drop(Slot::LowInkWarning);
  auto warning = std::make_unique<CLowInkWarningDlg>(m_ink, pending);
  // The slot takes ownership under the base type, so this pointer is kept to call DisplayWarning,
  // which also takes over the mutex handle.
  CLowInkWarningDlg* shown = warning.get();
  m_slots[static_cast<int>(Slot::LowInkWarning)] = std::move(warning);
  shown->DisplayWarning(m_callback, m_printer, mutex);
}

// Comes last: ink levels are looked at only when neither a communication error nor a 3D mismatch
// has settled the result.
void PSWMainClass::ErrorStage3() {
  m_nResult = kResultTesting;
  if ((Byte(0) & 0x01) && !IsDisplayed(Slot::NoCommunication) && !IsDisplayed(Slot::PaperJam) &&
      !IsDisplayed(Slot::PaperOutAlert) && !IsDisplayed(Slot::WrongPort) && !IsDisplayed(Slot::PaperOutError))
    NoCommunicationOrWrongPort(m_nStage3Flag);
  if (m_nResult == kResultTesting && (Byte(4) & 0x80) && !IsDisplayed(Slot::Mismatch3D))
    RunModal(Slot::Mismatch3D, AlertKind::Mismatch3D, "3D Mismatch Error", 24633);
  // Mask 0xFE leaves out bit 0, the communication error handled above. The product setting picks
  // one of the two ink-low schemes, and neither sets the result, so ClassifyError ends with
  // kResultNothing.
  if (m_nResult == kResultTesting && (Byte(0) & 0xFE)) {
    if (AlertLibrary::Instance().Product().CompareSetting("IDO_ORNA_INKLOW_WARNING_OPTION", DWORD{1})) LowInkWarning();
    else InkLow();
  }
}

}  // namespace alerts
