// The seven exports the host programs call. Each switches to this
// library's module state, logs its name and lets no exception out.
#include "platform/classlib/classlib.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/ink/CCleanAndTestCartWizardSheet.h"
#include "ui/utility/ink/CXKUMediaQualityDlg.h"
#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CUtilityWizardSheet2.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstring>
#include <exception>
#include <string>

namespace {

// The library's application object: the thread object whose message
// pre-translation the host's loop reaches through XKUFilterDllMsg.
class CXkuApp : public CWinApp {};
CXkuApp theApp;

// Returns the body's result, or the fallback once an exception has been logged. The fallback is
// the export's own answer for failure: -1 for the printer chooser, 1 for XKUTerminateNow and 0 for
// the others.
template <class Body>
INT Guarded(const char* name, INT fallback, Body body) {
  try {
    return body();
  } catch (const std::exception& error) {
    g_XkuSpy.OutputData(CString((std::string(name) + " failed: " + error.what()).c_str()));
  } catch (CException* error) {
    g_XkuSpy.OutputData(CString((std::string(name) + " failed").c_str()));
    // Exceptions of this family are thrown by pointer, and the catcher has to release them with
    // Delete.
    error->Delete();
  } catch (...) {
    g_XkuSpy.OutputData(CString((std::string(name) + " failed").c_str()));
  }
  return fallback;
}

void LogRecords(STATUSINFO* status, PORTINFO* port) {
  if (status) g_XkuSpy.OutputData(status);
  if (port) g_XkuSpy.OutputData(port);
}

// An object can exist without a window, and a stored handle can outlast its window, so the pointer
// and the handle are both tested.
bool Live(CWnd* child) { return child && ::IsWindow(child->m_hWnd); }

// Topics that open the utility window itself rather than one wizard.
bool OpensWindow(INT topic) { return topic < 201 || (topic >= 223 && topic <= 302); }

INT DisplayTopic(INT topic, STATUSINFO* status);

// Starts a session for the topic or hands the topic to the open one. A topic that opens the
// window, such as 150 or 250, returns 1 whatever Create returned; a wizard topic, such as 210 or
// 405, returns Create's own result. Without the companion libraries the answer is 0 and no session
// is touched.
INT Init(LPCSTR printer, INT topic, STATUSINFO* status, PORTINFO* port, XKUCALLBACK callback) {
  g_XkuSpy.OutputData(CString("XKUInit"));
  g_XkuSpy.OutputData(CString(printer ? printer : ""));
  g_XkuSpy.OutputData(static_cast<int>(topic));
  LogRecords(status, port);
  if (!utility::LoadCompanionLibraries()) return 0;
  if (theCXKUTabDlg) {
    // A second session would orphan the first one's windows: the topic goes
    // to the session that is open.
    const CString bar('!', 42);
    g_XkuSpy.OutputData(bar);
    g_XkuSpy.OutputData(CString("XKUInit called when we are already running"));
    g_XkuSpy.OutputData(bar);
    // A live window takes the topic as an update. SavePreviousInfo runs before OnUpdate, as at the
    // other places here that hand a record on, and a null status falls back to the session's own
    // record.
    if (Live(theCXKUTabDlg)) {
      theCXKUTabDlg->m_bBringToFront = 1;
      theCXKUTabDlg->SavePreviousInfo();
      return theCXKUTabDlg->OnUpdate(topic, status ? status : &theCXKUTabDlg->m_InfoStruct) ? 1 : 0;
    }
    // The session object is there but its window is not, so the same object gets a new window
    // instead of being replaced.
    return theCXKUTabDlg->Create(CXKUTabDlg::kTemplate, nullptr, printer, topic, status, port, callback);
  }
  theCXKUTabDlg = new CXKUTabDlg();
  // Create dispatches the topic and may end the session. The copy lets the code afterwards compare
  // pointers before it touches the object.
  CXKUTabDlg* session = theCXKUTabDlg;
  if (!OpensWindow(topic))
    return session->Create(CXKUTabDlg::kTemplate, nullptr, printer, topic, status, port, callback);
  session->m_bBringToFront = 1;
  session->Create(CXKUTabDlg::kTemplate, nullptr, printer, topic, status, port, callback);
  // The session may have ended inside its dispatch.
  if (theCXKUTabDlg == session && Live(session)) {
    session->ShowWindow(SW_SHOW);
    if (CMenu* menu = session->GetSystemMenu(FALSE)) menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    session->StartStatusTimer(10);
  }
  return 1;
}

// Works only with an existing session. A live main window takes the topic as an update; a session
// that has lost its window but still has a child object gets the window created again; otherwise
// the answer is 0.
INT DisplayTopic(INT topic, STATUSINFO* status) {
  g_XkuSpy.OutputData(CString("XKUDisplayTopic"));
  g_XkuSpy.OutputData(static_cast<int>(topic));
  if (status) g_XkuSpy.OutputData(status);
  CXKUTabDlg* session = theCXKUTabDlg;
  if (!session) return 0;
  STATUSINFO* record = status ? status : &session->m_InfoStruct;
  if (Live(session)) {
    session->m_bBringToFront = 1;
    session->SavePreviousInfo();
    session->OnUpdate(topic, record);
    return 1;
  }
  // A child counts here as soon as its pointer is set, whether or not its window is live;
  // XKUChangeCart asks for live windows instead.
  const bool anyChild = session->m_pInstallWizard || session->m_pUtilitySheet || session->m_pUtilitySheet2 ||
                        session->m_pServiceTagDlg || session->m_pCartWizard || session->m_pAlignWizard ||
                        session->m_pCleanWizard || session->m_pReorderDlg || session->m_pCatsWizard ||
                        session->m_pReminderDlg || session->m_pQualityDlg;
  if (!anyChild) return 0;
  // Create runs on the very session that holds the name and the port record, so it is given
  // copies. At most 255 characters are copied, and the zeroed array supplies the terminator.
  char name[256] = {};
  std::strncpy(name, session->m_sPrinterName, sizeof name - 1);
  // With a child present, topic 0 is answered with success and opens nothing.
  if (topic == 0) return 1;
  PORTINFO port = session->m_PortInfo;
  session->Create(CXKUTabDlg::kTemplate, nullptr, name, topic, record, &port, session->m_pfnHostCallback);
  // Topics 100 to 105 also go through OnUpdate once the window is made: 103 takes both steps, 106
  // only Create. The pointer is compared first because Create may have ended the session.
  if (topic >= 100 && topic <= 105 && theCXKUTabDlg == session) {
    session->m_bBringToFront = 1;
    session->SavePreviousInfo();
    session->OnUpdate(topic, record);
  }
  return 1;
}

}  // namespace

extern "C" {

INT XKUInit(LPCSTR printer, INT topic, STATUSINFO* status, PORTINFO* port, XKUCALLBACK callback) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const utility::CallScope scope;
  return Guarded("XKUInit", 0, [&] { return Init(printer, topic, status, port, callback); });
}

INT XKUDisplayTopic(INT topic, STATUSINFO* status) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const utility::CallScope scope;
  return Guarded("XKUDisplayTopic", 0, [&] { return DisplayTopic(topic, status); });
}

// The value is only logged; the topic is always 405. It goes to Init without a session, to
// OnUpdate with a live main window, and to DisplayTopic when just a child window is live.
INT XKUChangeCart(LPCSTR printer, INT value, STATUSINFO* status, PORTINFO* port, XKUCALLBACK callback) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const utility::CallScope scope;
  return Guarded("XKUChangeCart", 0, [&] {
    g_XkuSpy.OutputData(CString("XKUChangeCart"));
    g_XkuSpy.OutputData(CString(printer ? printer : ""));
    g_XkuSpy.OutputData(static_cast<int>(value));
    LogRecords(status, port);
    CXKUTabDlg* session = theCXKUTabDlg;
    if (!session) return Init(printer, 405, status, port, callback);
    if (Live(session)) {
      session->m_bBringToFront = 1;
      session->SavePreviousInfo();
      session->OnUpdate(405, status ? status : &session->m_InfoStruct);
      return 1;
    }
    const bool anyLive =
        Live(session->m_pServiceTagDlg) || Live(session->m_pCleanWizard) || Live(session->m_pInstallWizard) ||
        Live(session->m_pUtilitySheet) || Live(session->m_pUtilitySheet2) || Live(session->m_pCartWizard) ||
        Live(session->m_pAlignWizard) || Live(session->m_pCartInstallDlg) || Live(session->m_pReorderDlg) ||
        Live(session->m_pReminderChoiceDlg) || Live(session->m_pReminderDlg) || Live(session->m_pCatsReminderDlg) ||
        Live(session->m_pCatsWizard) || Live(session->m_pQualityDlg);
    return anyLive ? DisplayTopic(405, status) : 0;
  });
}

INT XKUUpdateStatus(STATUSINFO* status) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const utility::CallScope scope;
  return Guarded("XKUUpdateStatus", 0, [&] {
    g_XkuSpy.OutputData(CString("XKUUpdateStatus"));
    if (status) g_XkuSpy.OutputData(status);
    CXKUTabDlg* session = theCXKUTabDlg;
    // Unlike the topic calls, this one has no fallback to the session's stored record. It also
    // leaves m_bBringToFront alone, so a status update does not ask for the window to come
    // forward.
    if (!session || !status) return 0;
    session->SavePreviousInfo();
    session->OnUpdate(900, status);
    return 1;
  });
}

INT XKUFilterDllMsg(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const utility::CallScope scope;
  if (!message) return 0;
  return Guarded("XKUFilterDllMsg", 0, [&] {
    CWinThread* thread = AfxGetThread();
    // A result of 1 means the message was handled here, and the host's loop must not translate or
    // dispatch it again.
    return thread && thread->PreTranslateMessage(message) ? 1 : 0;
  });
}

INT XKUTerminateNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const utility::CallScope scope;
  // The guarded result is dropped, because the export answers 1 on every path, even after an
  // exception.
  Guarded("XKUTerminateNow", 1, [] {
    g_XkuSpy.OutputData(CString("XKUTerminateNow"));
    if (CXKUTabDlg* session = theCXKUTabDlg) {
      // The global pointers are cleared before the session is retired, so code that runs meanwhile
      // and looks for a session, such as ReportEnd, finds none. g_pXKUTabDlg is cleared only if it
      // names this same session.
      theCXKUTabDlg = nullptr;
      if (g_pXKUTabDlg == session) g_pXKUTabDlg = nullptr;
      utility::RetireSession(session);
    }
    // Inside a loop of one of the session's windows the end waits for the
    // loop to return; the companions go with it.
    if (!utility::Outermost()) return 1;
    // Sessions are collected before the libraries are freed, so that no retired session outlives
    // them.
    utility::CollectRetiredSessions();
    utility::FreeResourceLibrary();
    utility::FreeBitmapLibrary();
    return 1;
  });
  return 1;
}

// Returns ChoosePrinter's result when the chooser ran, 0 when the companion libraries could not be
// loaded, and -1 when a session is open, a window with the title exists or an exception was
// caught.
INT XKUChoosePrinter(LPCSTR printer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const utility::CallScope scope;
  return Guarded("XKUChoosePrinter", -1, [&] {
    g_XkuSpy.OutputData(CString("XKUChoosePrinter"));
    g_XkuSpy.OutputData(CString("...should only display the first printer name..."));
    g_XkuSpy.OutputData(CString(printer ? printer : ""));
    // The chooser would replace the open session's window object: refused
    // while a session is open, which is left as it is.
    if (theCXKUTabDlg) {
      g_XkuSpy.OutputData(CString("XKU already opened"));
      return -1;
    }
    if (!utility::LoadCompanionLibraries()) return 0;
    INT result = -1;
    CString title;
    title.LoadString(6154);
    // The search covers the top-level windows of all processes, so a window of this title in
    // another program also keeps the chooser from opening.
    if (!::FindWindowA(nullptr, title)) {
      g_XkuSpy.OutputData(CString("XKU NOT already opened"));
      auto* chooser = new CXKUTabDlg();
      theCXKUTabDlg = chooser;
      chooser->Create(CXKUTabDlg::kTemplate, nullptr, nullptr, 500, nullptr, nullptr, nullptr);
      result = chooser->ChoosePrinter(printer);
    }
    if (g_hXkuResDll) g_XkuSpy.OutputData(CString("m_Instance !=NULL"));
    // The global is read again instead of using the chooser pointer, since the session may have
    // ended while the chooser ran.
    if (CXKUTabDlg* session = theCXKUTabDlg) {
      g_XkuSpy.OutputData(CString("theCXKUTabDlg != NULL"));
      theCXKUTabDlg = nullptr;
      if (g_pXKUTabDlg == session) g_pXKUTabDlg = nullptr;
      utility::RetireSession(session);
    }
    // Inside a loop of a window of an ended session the sessions and the
    // companions go when that loop has returned, as at the end of a
    // session.
    if (!utility::Outermost()) return result;
    utility::CollectRetiredSessions();
    utility::FreeResourceLibrary();
    utility::FreeBitmapLibrary();
    return result;
  });
}

}  // extern "C"
