/*
 * Runs one alignment print against the host: it opens a session, asks for the status, gives back a
 * running cartridge change, plans the print, logs the usage events, sends the pattern file and
 * clears the alignment request. The steps share the window's ink record, which feeds the plan and
 * is later handed back to the host.
 */
#include "ui/utility/wizards/AlignmentPrinting.h"

#include "ui/utility/window/CNotReadyDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPlan.h"

#include <memory>

namespace {

// Shows the not-ready message for the printer's state; 0 when it is not
// ready.
int checkReady() {
  const auto dialog = std::make_unique<CNotReadyDlg>();
  return dialog->CheckPrinterReady();
}

}  // namespace

int PrintTheAlignment(CXKUTabDlg& window, BOOL bAutomaticAlignment, BOOL bAutoAlignCheck) {
  CString line;
  line.Format("CAlignWizardSheet::PrintTheAlignment(bAutomaticAlignment: %d, bAutoAlignCheck: %d) <1>",
              bAutomaticAlignment, bAutoAlignCheck);
  g_XkuSpy.OutputData(line);
  const int bReturn = window.DoCallback(CBOpenSession, nullptr, 0, 0);
  line.Format("bReturn: %d", bReturn);
  g_XkuSpy.OutputData(line);
  // Without a session nothing is planned, sent or cleared; the readiness answer is dropped because
  // the result is 0 regardless.
  if (bReturn == 0) {
    checkReady();
    return 0;
  }
  window.DoCallback(CBGetStatus, &window.m_InfoStruct, 0, 0);
  // A cartridge change the device started must not hold the pattern back.
  if (window.m_bCartChangeRunning) {
    window.DoCallback(CBCancelJob, nullptr, 0, 0);
    window.m_bShowCartProblemDlg = 1;
  }
  // Only an automatic alignment stops here when the printer is not ready; a manual one goes on
  // without asking. The alignment request stays set on this return.
  if (bAutomaticAlignment && checkReady() == 0) return 0;

  // Starts at 0, a value that does not select the single-cartridge pattern in an automatic wizard.
  DWORD printStyle = 0;
  g_XkuProduct.GetSetting("IDO_PRINTSTYLE", printStyle);
  const AlignmentPrint print = PlanAlignmentPrint(window.m_InkInfo, bAutomaticAlignment, bAutoAlignCheck, printStyle);
  g_XkuSpy.OutputData(CString(bAutomaticAlignment && bAutoAlignCheck
                                  ? "CAlignWizardSheet::PrintTheAlignment() AUTOMATIC ALIGNMENT"
                                  : "CAlignWizardSheet::PrintTheAlignment() MANUAL ALIGNMENT"));
  for (WORD event : print.usageEvents) g_XkuActivity.WriteData(event, window.m_PortInfo.SerialNumber);
  if (print.fileOption) {
    CString name;
    g_XkuProduct.GetSetting(print.fileOption, name);
    // An edition without the option answers "ERROR": that is no file name
    // to hand to the printer.
    if (!name.IsEmpty() && !(name == "ERROR")) {
      line.Format("CAlignWizardSheet::PrintTheAlignment() <%s>", static_cast<const char*>(name));
      g_XkuSpy.OutputData(line);
      window.DoCallback(CBSendFile, const_cast<char*>(static_cast<const char*>(name)), 0, 0);
    }
  }
  // Cleared before the callback below, because the host is given this very record and must see the
  // zeros.
  window.m_InkInfo.iCart1AlignRequired = 0;
  window.m_InkInfo.iCart2AlignRequired = 0;
  window.m_bAlignmentDone = 1;
  window.DoCallback(CBResetChangeCount, &window.m_InkInfo, 0, 0);
  return print.result;
}
