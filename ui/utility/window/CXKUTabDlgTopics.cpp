// The common steps of every topic and the topic dispatcher of the window.
#include "platform/kernel/kernel.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/ink/CCleanAndTestCartWizardSheet.h"
#include "ui/utility/ink/CXKUMediaQualityDlg.h"
#include "ui/utility/postinstall/CInstallApp.h"
#include "ui/utility/postinstall/CInstallBackendPage1.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CNotReadyDlg.h"
#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CUtilityWizardSheet2.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/CXKUTabSheet.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The handle is read through the pointer, so a slot passed here has to be null or point to an
// object that still exists. Code that deletes a window must also clear or refill its slot.
bool Live(CWnd* child) { return child && ::IsWindow(child->m_hWnd); }

// True when the setting does not compare equal to 0. The cast matters because a plain 0 is also a
// null pointer constant in C++, unlike the 1 passed in other comparisons. Callers skip
// CBOpenSession when this is true.
bool InstallOnly() { return !g_XkuProduct.CompareSetting("IDO_PRINTER_CART_INSTALL_ONLY", static_cast<DWORD>(0)); }

bool CatsSupported() { return g_XkuProduct.CompareSetting("IDO_CATS_GUI_SUPPORTED", 1) != FALSE; }

// Runs a modal verification sheet and forgets it.
void RunVerification(CCartVerificationSheet*& slot, CCartVerificationSheet* sheet) {
  // The slot is filled before DoModal, whose message loop lets further topics arrive while the
  // sheet is up. Their Live test on the slot then finds this sheet and turns them away. It is
  // cleared after the delete so that the next test does not read a dead object.
  slot = sheet;
  sheet->NoTabs();
  sheet->DoModal();
  delete sheet;
  slot = nullptr;
}

// An absolute path of a drive ("C:\...") naming a file that is there.
bool IsExistingProgram(const std::string& path) {
  // The length test comes first because the two index reads depend on it. "C:\" has three
  // characters and is refused as a bare root, while "C:\a" goes on. A network path fails too,
  // since its second character is a backslash.
  if (path.size() < 4 || path[1] != ':' || path[2] != '\\') return false;
  if (path.find("\\..\\") != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // The failure value has all bits set, so it is compared before the directory bit is tested. A
  // folder that exists is still no program.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The ordering program's command line as the registry names it, split into
// the program and its arguments: a quoted or a first word that is an
// existing absolute path, or the whole line when that is one. Anything
// else (a bare name the search path would resolve, a missing file) is no
// program to start.
bool SplitOrderCommand(const std::string& line, std::string& program, std::string& arguments) {
  // Works on a copy so that leading blanks can be cut. For "C:\Shop\order.exe" /new with the
  // quotes in place, the program becomes C:\Shop\order.exe and the arguments become /new. The
  // outputs may already be written when the result is false, so callers must go by the result.
  std::string text = line;
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  if (text.empty()) return false;
  if (text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    // An opening quote without a closing one is refused and not read as part of a name.
    if (close == std::string::npos) return false;
    program = text.substr(1, close - 1);
    arguments = text.substr(close + 1);
  } else if (IsExistingProgram(text)) {
    program = text;
    arguments.clear();
  } else {
    // This branch is reached when the whole line names no existing file, so the first blank ends
    // the program. Without a blank, find gives npos, substr then takes the whole text and the
    // arguments stay empty.
    const std::size_t space = text.find(' ');
    program = text.substr(0, space);
    arguments = space == std::string::npos ? std::string() : text.substr(space);
  }
  while (!arguments.empty() && arguments.front() == ' ') arguments.erase(arguments.begin());
  return IsExistingProgram(program);
}

// Reads m_sOrderAppCmd, which OrderInkWithoutDialog fills just before the call. The result is 0
// both for a refused command and for a program that did not start, and the caller then falls back
// to the link or the dialog.
int CXKUTabDlg::RunOrderInkCommand() {
  std::string program;
  std::string arguments;
  if (!SplitOrderCommand(static_cast<LPCSTR>(m_sOrderAppCmd), program, arguments)) {
    g_XkuSpy.OutputData(CString("Ordering program refused:"));
    g_XkuSpy.OutputData(m_sOrderAppCmd);
    return 0;
  }
  return util::startProductProgram({program, util::argumentsOf(arguments)}) ? 1 : 0;
}

// Stores what the caller hands over, loads the printer's settings and then lets Dispatch choose
// the action. The printer name has to be set before the sound setting and the printer settings are
// loaded, because both are looked up by it. The result is that of the topic's action.
int CXKUTabDlg::Create(UINT templateId, CWnd* parent, LPCSTR printerName, int topic, STATUSINFO* status, PORTINFO* port,
                       XKUCALLBACK callback) {
  CGUIInkDisplay display;
  m_bShowPostInstallDialogs = 1;
  m_pfnHostCallback = callback;
  // Topic 500 ends the session before any printer data is stored. The callback is already set at
  // this point, but the name, status and port are not.
  if (topic == 500) {
    ExitXKU(kCloserNothing);
    return 1;
  }
  display.SetInkInfo(status ? status->lpInk : nullptr, nullptr);
  m_sPrinterName = printerName ? printerName : "";
  SetInfoStruct(status);
  SetPortInfo(port);
  m_bSound = static_cast<BOOL>(GetSoundSetting(PrinterKeyName(m_sPrinterName)));
  LoadPrinterSettings(m_sPrinterName);
  g_sPrinterTitle = GetPrinterTitleText();
  m_bInstallPathFlag = 0;
  return Dispatch(templateId, parent, topic);
}

// Makes the post-install wizard for a topic and either leaves it open or runs it hidden to its
// end. The result is 1 only for a wizard left on screen. A silent run and a wizard without pages
// both give 0, so the result does not tell success from failure.
int CXKUTabDlg::PostInstallEntry(int topic, bool silent) {
  // The wizard reads the suppression while it is made.
  if (silent && topic == 400) m_bShowPostInstallDialogs = 0;
  auto* wizard = new CInstallBackendWizardSheet(topic, nullptr);
  m_pInstallWizard = wizard;
  wizard->Track(m_pInstallWizard);
  wizard->NoTabs();
  if (!wizard->CreateModeless(!silent)) {
    // No page for this printer: the topic ends without a window.
    delete wizard;
    ExitXKU(kCloserPostInstall);
    return 0;
  }
  // The sheet may have been built without its first page, so the pointer is tested. The defaults
  // are saved before the silent branch, and so for hidden and visible wizards alike.
  if (wizard->m_pPage1) wizard->m_pPage1->SaveJobStatusDefaults();
  if (silent) {
    m_bSilentPostInstall = 1;
    // The closing page's finish ends the hidden wizard.
    wizard->OnCheckChanged();
    return 0;
  }
  return 1;
}

// The dispatcher's table: each row names its topics and what they do
// without the utility window; a topic of no row builds the window.
struct DirectTopics {
  // Carries the arguments of one Dispatch call to an action. The window is held by reference, so a
  // Call is meant to live no longer than the action it is passed to.
  struct Call {
    CXKUTabDlg& window;
    UINT templateId;
    CWnd* parent;
    int topic;
  };
  using Action = int (*)(const Call&);
  // The action is a plain function pointer, so a lambda in the table must not capture anything.
  // What it needs has to come through Call.
  struct Row {
    std::vector<int> topics;
    Action action;
  };

  static const std::vector<Row>& Rows();

  // Opens help context 219 whichever of the row's topics was named, then ends the session. Without
  // an application object the help step is skipped, but the session still ends.
  static int LibraryHelp(const Call& call) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(219, HELP_CONTEXT);
    call.window.ExitXKU(kCloserNothing);
    return 0;
  }

  static int ServiceTag(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (window.m_pServiceTagDlg) return 0;
    auto* dialog = new CServiceTagDlg(nullptr);
    dialog->m_bModal = 0;
    window.OpenModeless(window.m_pServiceTagDlg, dialog);
    return 1;
  }

  // Checks the ink style and an open sheet before it opens a session, so a refused topic leaves no
  // session behind. m_pCartWizard is not touched until the page count is known, which is why an
  // empty sheet can be deleted without clearing the slot.
  static int InkSheet(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (window.m_InkInfo.InkStyle == 1) return RefuseEmptySheet(window);
    if (Live(window.m_pCartWizard)) return 0;
    if (!InstallOnly()) window.DoCallback(CBOpenSession, nullptr, 0, 0);
    auto* sheet = new CCartVerificationSheet(2, nullptr);
    sheet->NoTabs();
    if (sheet->GetPageCount() == 0) {
      // Nothing to verify and nothing to align: no window.
      delete sheet;
      window.ExitXKU(kCloserCartVerification);
      return 1;
    }
    window.OpenModeless(window.m_pCartWizard, sheet);
    return 1;
  }

  // Runs the cartridge flow's sheet modally; the flow ends with it.
  static int RunCartridgeSheet(CXKUTabDlg& window, CCartVerificationSheet* sheet) {
    // The flag is set before the sheet runs. m_bCartChangeRunning is cleared after the sheet
    // closes, so the 1 set by DevicesChange holds for as long as the sheet is up.
    sheet->m_nModal = 1;
    RunVerification(window.m_pCartWizard, sheet);
    window.m_bCartChangeRunning = 0;
    window.ExitXKU(kCloserCartVerification);
    return 1;
  }

  // The sheet of an ink-tank printer has no pages of its own yet: a sheet
  // of none would show nothing that can be closed.
  static int RefuseEmptySheet(CXKUTabDlg& window) {
    g_XkuSpy.OutputData(CString("Utility sheet without pages refused"));
    window.ExitXKU(kCloserNothing);
    return 0;
  }

  // A printer that is not ready leads to the utility window with topic 0, whereas
  // InstallWithInstructions ends the session in that case. The change path is determined before
  // the sheet is constructed, and the next button is turned off on the first page if the sheet has
  // that page.
  static int InstallCartridges(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (!window.EnsurePrinterReady()) return window.BuildMainWindow(call.templateId, call.parent, 0);
    if (window.m_InkInfo.InkStyle == 1) return RefuseEmptySheet(window);
    if (Live(window.m_pCartWizard)) return 0;
    if (!InstallOnly()) window.DoCallback(CBOpenSession, nullptr, 0, 0);
    CartChangePathDetermination();
    auto* sheet = new CCartVerificationSheet(1, nullptr);
    if (sheet->m_pCartVerifyPage1) sheet->m_pCartVerifyPage1->m_bShowNextButton = 0;
    return RunCartridgeSheet(window, sheet);
  }

  static int PrinterHelp(const Call& call) {
    call.window.ShowPrinterHelp();
    call.window.ExitXKU(kCloserNothing);
    return 0;
  }

  // Alignment (304) and cleaning (305): not while the printer is busy.
  static int Maintenance(const Call& call) {
    CXKUTabDlg& window = call.window;
    const bool align = call.topic == 304;
    // Asks the host for the current status first, so that the busy test does not judge by the one
    // Create was given. A busy printer gets the not-ready dialog, and the session ends with the
    // closer that belongs to the task.
    window.DoCallback(CBGetStatus, &window.m_InfoStruct, 0, 0);
    if (CXKUTabDlg::BusyState(window.m_InfoStruct.iStatus)) {
      window.RunNotReadyDialog();
      window.ExitXKU(align ? kCloserAlignment : kCloserCleanAndTest);
      return 0;
    }
    // Each task looks at its own wizard alone: an open cleaning wizard does not stop alignment
    // here, nor the other way round.
    if (align ? Live(window.m_pAlignWizard) : Live(window.m_pCleanWizard)) return 0;
    window.DoCallback(CBOpenSession, nullptr, 0, 0);
    if (!align) return CCleanAndTestCartWizardSheet::OpenForTopic(window);
    auto* sheet = new CAlignWizardSheet(nullptr);
    sheet->NoTabs();
    window.OpenModeless(window.m_pAlignWizard, sheet);
    return 1;
  }

  // The device has aligned: a wizard that waits for it ends; without one
  // the topic opens the window like any other.
  static int Aligned(const Call& call) {
    if (call.window.EndAlignmentWizard()) return 1;
    return call.window.BuildMainWindow(call.templateId, call.parent, call.topic);
  }

  static int CartInstallDialog(const Call& call) {
    call.window.RunCartInstallDialog();
    return 0;
  }

  static int QualityDialog(const Call& call) {
    call.window.RunQualityDialog();
    call.window.ExitXKU(kCloserMediaQuality);
    return 1;
  }

  // One cartridge by its colour: 313 and 315 the colour holder, 314 and
  // 316 the black one.
  static int CartridgeByColour(const Call& call) {
    // Topic 314 sets m_bInstallCart2 and makes a sheet with argument 5. Topic 315 sets
    // m_bInstallCart1, makes one with argument 4 and also clears m_bSheetInitialized. The sheet
    // does not go through RunCartridgeSheet, so m_bCartChangeRunning keeps its value.
    CXKUTabDlg& window = call.window;
    const int topic = call.topic;
    if (Live(window.m_pCartWizard)) return 0;
    (topic == 313 || topic == 315 ? window.m_bInstallCart1 : window.m_bInstallCart2) = 1;
    window.DoCallback(CBOpenSession, nullptr, 0, 0);
    CartChangePathDetermination();
    auto* sheet = new CCartVerificationSheet(topic <= 314 ? 5 : 4, nullptr);
    if (topic >= 315) sheet->m_bSheetInitialized = 0;
    sheet->m_nModal = 1;
    RunVerification(window.m_pCartWizard, sheet);
    window.ExitXKU(kCloserCartVerification);
    return 1;
  }

  static int PostInstallWithPreload(const Call& call) {
    return call.window.PostInstallWithPreload(call.templateId, call.parent);
  }

  // A setting equal to 0 runs the wizard hidden and the result is 0. Otherwise the two-step flag
  // is set before the wizard is made and the wizard is shown. The hidden run keeps
  // m_bShowPostInstallDialogs at 1, because PostInstallEntry clears it for topic 400 alone.
  static int TwoStepPostInstall(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (g_XkuProduct.CompareSetting("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION", static_cast<DWORD>(0)))
      return window.PostInstallEntry(401, true);
    window.m_bTwoStepPostInstall = 1;
    return window.PostInstallEntry(401, false);
  }

  static int ApplicationNotice(const Call& call) {
    CXKUTabDlg& window = call.window;
    const int topic = call.topic;
    // Gives the marker index: 402 becomes 1, 403 becomes 2, and 417, 418 and 419 become 3, 4 and
    // 5. A topic added to this row must still land inside g_bProgramMarker.
    const int program = topic == 402 ? 1 : topic == 403 ? 2 : topic - 414;
    // The window reads the markers as it is made: a notice already
    // standing gives way to one that names this program.
    delete window.m_pAppNoticePage;
    g_bProgramMarker[program] = TRUE;
    window.m_pAppNoticePage = new CInstallApp();
    window.m_pAppNoticePage->CreateShown();
    (topic == 402 ? window.m_bAppNoticeTimer1 : window.m_bAppNoticeTimer2) = 1;
    return window.BuildMainWindow(call.templateId, call.parent, 0);
  }

  // The same sheet as InstallCartridges makes, but with the next button turned on. The sheet may
  // hold either first page, so both pointers are tested before the flag is set.
  static int InstallWithInstructions(const Call& call) {
    CXKUTabDlg& window = call.window;
    window.m_bCartChangeRunning = 0;
    if (Live(window.m_pCartWizard)) return 0;
    if (!window.EnsurePrinterReady()) {
      window.ExitXKU(kCloserNothing);
      return 0;
    }
    if (!InstallOnly()) window.DoCallback(CBOpenSession, nullptr, 0, 0);
    CartChangePathDetermination();
    auto* sheet = new CCartVerificationSheet(1, nullptr);
    if (sheet->m_pCartVerifyPage1AIO) sheet->m_pCartVerifyPage1AIO->m_bShowNextButton = 1;
    if (sheet->m_pCartVerifyPage1) sheet->m_pCartVerifyPage1->m_bShowNextButton = 1;
    return RunCartridgeSheet(window, sheet);
  }

  static int DevicesChange(const Call& call) {
    CXKUTabDlg& window = call.window;
    window.m_bCartChangeRunning = 1;
    if (Live(window.m_pCartWizard)) return 0;
    if (!InstallOnly()) window.DoCallback(CBOpenSession, nullptr, 0, 0);
    CartChangePathDetermination();
    auto* sheet = new CCartVerificationSheet(2, nullptr);
    sheet->m_bSheetInitialized = 0;
    return RunCartridgeSheet(window, sheet);
  }

  // The change's sheet as 405 opens it, without the device's own change,
  // which then takes the step the topic names on its own.
  static int ChangeWithStep(const Call& call) {
    CXKUTabDlg& window = call.window;
    window.m_bCartChangeRunning = 0;
    if (Live(window.m_pCartWizard)) return 0;
    CartChangePathDetermination();
    auto* sheet = new CCartVerificationSheet(2, nullptr);
    sheet->m_bSheetInitialized = 0;
    sheet->m_bDeferredStart = 1;
    // The step is the topic less 400, so 406 gives 6 and 409 gives 9. It is set along with
    // m_bDeferredStart before the sheet runs, since RunCartridgeSheet returns only after the sheet
    // has closed and been deleted.
    sheet->m_nStartAction = call.topic - 400;
    return RunCartridgeSheet(window, sheet);
  }

  static int PostInstallFrom410(const Call& call) {
    // Set before the wizard is made, so that code run during its construction can already see it.
    // The result is 1 even when PostInstallEntry found no page and gave 0.
    g_bPostInstallTopic410 = TRUE;
    call.window.PostInstallEntry(410, false);
    return 1;
  }

  static int CleanRollers(const Call& call) {
    CXKUTabDlg& window = call.window;
    auto* dialog = new CCleanRollerDlg();
    window.m_pCleanRollerDlg = dialog;
    dialog->RunModal();
    delete dialog;
    window.m_pCleanRollerDlg = nullptr;
    window.ExitXKU(kCloserNothing);
    return 1;
  }

  static int PostInstall(const Call& call) {
    call.window.PostInstallEntry(call.topic, false);
    return 1;
  }

  // The setting decides between a modeless reminder and the post-install wizard for topic 600.
  // Either one is left alone if it is already open, and the topic then gives 0.
  static int Registration(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (CatsSupported()) {
      if (Live(window.m_pReminderDlg)) return 0;
      auto* dialog = new CRegistrationReminderDlg();
      dialog->m_bModal = 0;
      window.OpenModeless(window.m_pReminderDlg, dialog);
    } else {
      if (Live(window.m_pInstallWizard)) return 0;
      window.PostInstallEntry(600, false);
    }
    return 1;
  }

  static int ReminderChoice(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (window.m_pReminderChoiceDlg) return 0;
    if (!CatsSupported()) return 0;
    auto* dialog = new CReminderChoiceDlg();
    dialog->m_bModal = 0;
    window.OpenModeless(window.m_pReminderChoiceDlg, dialog);
    return 1;
  }

  static int CatsReminder(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (window.m_pCatsReminderDlg) return 0;
    if (!CatsSupported()) return 0;
    auto* dialog = new CCatsReminderDlg();
    dialog->m_bModal = 0;
    dialog->m_bResourceTitle = call.topic == 650;
    window.OpenModeless(window.m_pCatsReminderDlg, dialog);
    return 1;
  }

  static int CatsWizard(const Call& call) { return call.window.OpenCatsWizard(call.topic); }

  // Tries the ordering program first, then for topic 701 the supplies link, and opens the reorder
  // dialog only if neither took the topic. An ordering dialog that is already there is kept.
  static int OrderInk(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (window.OrderInkWithoutDialog(call.topic)) return 1;
    if (window.m_pReorderDlg) return 0;
    auto* dialog = new CInkReorderDlg(nullptr);
    dialog->m_bModal = 0;
    window.OpenModeless(window.m_pReorderDlg, dialog);
    return 1;
  }

  static int Privacy(const Call& call) {
    call.window.OpenPrivacyPage();
    call.window.ExitXKU(kCloserNothing);
    return 1;
  }
};

// The table is built on the first call and kept from then on. No topic stands in two rows, so the
// order of the rows does not matter; a topic added twice would go to the earlier row.
const std::vector<DirectTopics::Row>& DirectTopics::Rows() {
  static const std::vector<Row> rows = {
      {{201, 202, 204, 207, 210, 219}, LibraryHelp},
      {{203, 205, 208, 211, 213, 215, 217, 220, 303}, ServiceTag},
      {{206, 209, 212}, InkSheet},
      {{214},
       [](const Call& call) {
         call.window.ExitXKU(kCloserNothing);
         return 1;
       }},
      {{216, 221}, InstallCartridges},
      {{218}, PrinterHelp},
      {{222},
       [](const Call& call) {
         call.window.ExitXKU(kCloserNothing);
         return 0;
       }},
      {{225}, [](const Call& call) { return call.window.BuildMainWindow(call.templateId, call.parent, 102); }},
      {{304, 305}, Maintenance},
      {{306}, CartInstallDialog},
      {{307}, Aligned},
      {{308}, QualityDialog},
      {{313, 314, 315, 316}, CartridgeByColour},
      {{400}, PostInstallWithPreload},
      {{401}, TwoStepPostInstall},
      {{402, 403, 417, 418, 419}, ApplicationNotice},
      {{404}, InstallWithInstructions},
      {{405}, DevicesChange},
      {{406, 407, 408, 409}, ChangeWithStep},
      {{410}, PostInstallFrom410},
      {{411}, CleanRollers},
      {{412, 413, 414, 415, 416}, PostInstall},
      {{600}, Registration},
      {{601}, ReminderChoice},
      {{649, 650}, CatsReminder},
      {{651, 652}, CatsWizard},
      {{700, 701}, OrderInk},
      {{800}, Privacy},
  };
  return rows;
}

// Topic 225 finds its row and builds the window as topic 102, while 103 stands in no row and is
// passed on unchanged. An unknown number therefore also ends in BuildMainWindow.
int CXKUTabDlg::Dispatch(UINT templateId, CWnd* parent, int topic) {
  for (const DirectTopics::Row& row : DirectTopics::Rows())
    if (std::find(row.topics.begin(), row.topics.end(), topic) != row.topics.end())
      return row.action({*this, templateId, parent, topic});
  return BuildMainWindow(templateId, parent, topic);
}

void CXKUTabDlg::RunCartInstallDialog() {
  DoCallback(CBOpenSession, nullptr, 0, 0);
  m_pCartInstallDlg = new CCartInstallDlg(nullptr);
  m_pCartInstallDlg->DoModal();
  // The dialog ends the session itself; one that never ran has not.
  const bool reported = m_pCartInstallDlg->Reported();
  // The answer was copied out above because it cannot be asked of the dialog after this. The exit
  // waits until the slot is cleared.
  delete m_pCartInstallDlg;
  m_pCartInstallDlg = nullptr;
  if (!reported) ExitXKU(kCloserCartInstall);
}

// True means the topic is dealt with and the caller must not open a dialog. With no program
// started, 700 gives false so that the dialog follows, while 701 uses a dialog object that is
// never shown, just to build the link.
bool CXKUTabDlg::OrderInkWithoutDialog(int topic) {
  m_sOrderAppCmd = CheckOrderInkApp();
  if (!m_sOrderAppCmd.IsEmpty() && RunOrderInkCommand()) {
    ExitXKU(kCloserNothing);
    return true;
  }
  if (topic != 701) return false;
  // The link's end reports the session's end itself.
  CInkReorderDlg link(nullptr);
  link.BuildSuppliesLink();
  return true;
}

// Tells the caller whether a wizard was there to be ended. The dispatcher builds the window on
// false.
bool CXKUTabDlg::EndAlignmentWizard() {
  if (!Live(m_pAlignWizard)) return false;
  m_pAlignWizard->ExitWizard(1);
  return true;
}

void CXKUTabDlg::RunQualityDialog() {
  DoCallback(CBOpenSession, nullptr, 0, 0);
  m_pQualityDlg = new CXKUMediaQualityDlg(nullptr);
  m_pQualityDlg->DoModal();
  delete m_pQualityDlg;
  m_pQualityDlg = nullptr;
}

void CXKUTabDlg::ShowPrinterHelp() {
  // The two parts are joined without a separator, so the folder has to end with its own backslash.
  const CString file = CString(utility::FolderOfModule("pnqtutil.dll").c_str()) + utility::kHelpFileName;
  CatsWinHelp(nullptr, file, HELP_CONTEXT, 984, m_PortInfo.SerialNumber);
}

void CXKUTabDlg::OpenPrivacyPage() {
  CString page;
  g_XkuProduct.GetSetting("IDO_PRIVACY_SUBURL", page);
  m_PrivacyLink.FollowLink(page, TRUE);
}

int CXKUTabDlg::OpenCatsWizard(int topic) {
  if (Live(m_pCatsWizard)) {
    if (topic == 651) g_XkuSpy.OutputData(CString("CXKUTabDlg::OnUpdate...CatsWizard already open"));
    return 0;
  }
  if (topic == 651) g_XkuSpy.OutputData(CString("CXKUTabDlg::OnUpdate...CatsWizard not already open"));
  if (!CatsSupported()) return 0;
  auto* sheet = new CCatsWizardSheet();
  sheet->NoTabs();
  OpenModeless(m_pCatsWizard, sheet);
  // The page is chosen after the sheet has been opened: 651 shows page 0 and 652 shows page 1.
  sheet->ShowPageNumber(topic == 651 ? 0 : 1);
  return 1;
}

// The preload value picks the course: empty, "1" or "Default" shows the wizard, "0" runs it
// hidden, and other text opens the utility window. Section and key are read first because the
// lookup of the value needs both.
int CXKUTabDlg::PostInstallWithPreload(UINT templateId, CWnd* parent) {
  m_sPlcSection = g_XkuProduct.GetSetting("IDO_PLC_SECTION_NAME", g_XkuSetting);
  m_sPreloadKey = g_XkuProduct.GetSetting("IDO_PRELOAD_KEY_POSTINSTALLDIALOGS", g_XkuSetting);
  m_sPreloadValue = GetPreloadCustomValue(m_sPreloadKey, m_sPlcSection);
  const CString& value = m_sPreloadValue;
  if (value == "" || value == "1" || value == "Default") {
    // A printer on a network port skips the cartridge check and goes straight to the wizard.
    if (!IsNetworkPort(m_PortInfo.iPortType)) {
      m_bInstallPathFlag = 1;
      CartChangePathDetermination();
      CGUIInkDisplay display;
      display.SetInkInfo(&m_InkInfo, nullptr);
      m_bPromptInstallAlignment = display.AnyForceAlignSet() || display.AnyOptionalAlignSet() ? 1 : 0;
      // The setting can raise the prompt but not lower it, so a value of 1 from elsewhere stays.
      // The check runs modally, and the wizard below is not made until its sheet has closed.
      if (g_XkuProduct.CompareSetting("IDO_FORCE_CARTVERIFY_ATINSTALL", 1)) m_bPromptCartVerification = 1;
      if (m_bPromptCartVerification) {
        auto* sheet = new CCartVerificationSheet(3, nullptr);
        sheet->m_bSheetInitialized = 0;
        sheet->m_nModal = 1;
        RunVerification(m_pCartWizard, sheet);
      }
    }
    return PostInstallEntry(400, false);
  }
  if (value == "0") return PostInstallEntry(400, true);
  return BuildMainWindow(templateId, parent, 0);
}
