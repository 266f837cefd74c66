// The eight exports the job status hosts call, and the library's static
// windows. Each export but JSWGetAPIVersion switches to this library's
// module state, logs its name and lets no exception out.
#include "platform/classlib/classlib.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "ui/jobstatus/BannerPromptDlg.h"
#include "ui/jobstatus/FlipPromptDlg.h"
#include "ui/jobstatus/InkPromptDlg.h"
#include "ui/jobstatus/JSWProgressDlg.h"
#include "ui/jobstatus/JobStatusLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/InkLowSteps.h"
#include "ui/util/ProductProgram.h"

#include <exception>
#include <string>

namespace {

// The library's application object: the thread object whose message filter
// serves the library's modeless windows from the host's loop.
class JSWApp : public CWinApp {
 public:
  // Nothing to start: the library loads whatever the hosts ask for.
  BOOL InitInstance() override { return TRUE; }
};
JSWApp theApp;

using InitResourceChainFunction = void (*)();

// Runs the body of an export and logs what it throws, so that a host never sees an exception. An
// export's result is set outside the body and captured by reference: if the body throws before
// assigning it, the caller gets the starting value, such as 0 from JSWInit. Class library
// exceptions are thrown as pointers, which the first handler does not match, and have to be
// deleted here.
template <class Body>
void guarded(const char* name, Body body) {
  try {
    body();
  } catch (const std::exception& error) {
    theSpy.OutputData(CString((std::string(name) + " failed: " + error.what()).c_str()));
  } catch (CException* error) {
    theSpy.OutputData(CString((std::string(name) + " failed").c_str()));
    error->Delete();
  } catch (...) {
    theSpy.OutputData(CString((std::string(name) + " failed").c_str()));
  }
}

void logNotLoaded() {
  theSpy.OutputData(CString("!!!!!!!!!!!!!!!!!!!!"));
  theSpy.OutputData(CString("JSWRESDLL not loaded"));
  theSpy.OutputData(CString("!!!!!!!!!!!!!!!!!!!!"));
}

// A refilled cartridge: its low-ink steps start over and the status alert
// library's warnings and order note are cleared.
void ResetInkLowWarnings(const CString& printer, const INKINFO& ink) {
  CRegistry registry;
  registry.SetFriendlyName(printer);
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS);
    // The flags are cleared only when the first call reports a reset. A registry failure ends in
    // the handler below, so JSWInit carries on without the reset.
    if (util::resetRefilledInkLowSteps(registry, ink)) util::clearInkWarningFlags(registry, theProduct);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  registry.Close();
}

// The status alert program beside this library, by its explicit path and
// an argument vector; a printer name with a quote could end its switch
// early and is refused.
void LaunchProgram(int topic) {
  theSpy.OutputData(CString("Launch Program()"));
  if (g_strPrinterName.Find('"') >= 0) {
    theSpy.OutputData(CString("Launch Program(): a printer name with a quote is refused"));
    return;
  }
  util::ProductProgram program;
  program.application = util::productProgramPath(jobstatus::OwnFolder().str(), "pnqtpswx.exe");
  // For a printer named Office and topic 316 the arguments are "/F=Office", "/T=316" and "/L=a".
  program.arguments = {"/F=" + g_strPrinterName.str(), "/T=" + std::to_string(topic), "/L=a"};
  theSpy.OutputData(CString(util::commandLineOf(program)));
  if (!util::startProductProgram(program)) {
    theSpy.OutputData(CString("CreateProcess() Return Code"));
    theSpy.OutputData(static_cast<DWORD>(::GetLastError()));
  }
}

// The banner prompt comes a moment after its request; the host's window
// messages keep flowing meanwhile.
void WaitWithMessages(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 it
    // gives 0x200, that is 512 ms. The test below also keeps the remaining time, milliseconds -
    // spent, from going below zero.
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= milliseconds) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      // The quit message was meant for the host's loop, so it is posted again and the wait ends
      // early.
      if (message.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
  }
}

}  // namespace

// The windows are static objects that are shown again and again, so their members keep their
// values from one showing to the next.
JSWProgressDlg theJSWProgressDlg;
BannerPromptDlg thePaperPromptDlg;
SideFlipDlg theSideFlipDlg;
TopFlipDlg theTopFlipDlg;
InkPromptDlg theInkPromptDlg;

extern "C" {

// Starts a job: records the printer, label kind and job type that the later exports rely on, loads
// the two companion libraries and opens the progress window. Returns 1 once the resource library
// is there, even if a progress window was already open, and 0 if that library could not be loaded
// or something was thrown.
INT JSWInit(LPCSTR pszPrinterName, LPCSTR pszDocName, INT nJobType, INT nPage, INT nTotalPages, INT nCopy,
            INT nTotalCopies, INKINFO* pInkInfo, INT nLabelKind, INT nSecondsLeft, JSWCALLBACK pfnCallback) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  INT result = 0;
  guarded("JSWInit", [&] {
    const CString printer = pszPrinterName ? pszPrinterName : "";
    theSpy.OutputData(CString("JSWInit"));
    theSpy.OutputData(printer);
    theSpy.OutputData(CString(pszDocName ? pszDocName : ""));
    for (INT number : {nJobType, nPage, nTotalPages, nCopy, nTotalCopies}) theSpy.OutputData(static_cast<int>(number));
    if (pInkInfo) theSpy.OutputData(pInkInfo);
    theSpy.OutputData(static_cast<int>(nLabelKind));
    theSpy.OutputData(static_cast<int>(nSecondsLeft));
    // The host's record is read once here; it need not outlive the call.
    const INKINFO ink = pInkInfo ? *pInkInfo : INKINFO{};

    g_bSoundOn = jobstatus::IsJobSoundOn(printer, nLabelKind);
    // The pointer is tested as well because without a record `ink` is all zeros, which must not be
    // taken for a reading of the cartridges.
    if (jobstatus::OptionIs("IDO_ORNA_INKLOW_WARNING_OPTION", 1) && pInkInfo) ResetInkLowWarnings(printer, ink);
    g_strPrinterName = printer;
    g_nLabelKind = nLabelKind;
    g_nJobType = nJobType;

    const CString folder = jobstatus::OwnFolder();
    const CString name = jobstatus::OptionText("IDO_JSW_RESDLL");
    // If the name does not pass the check or the own folder is unknown, the path stays empty and
    // no load is tried. The call then succeeds only with a library kept from an earlier JSWInit.
    const CString path = util::isBareFileName(name) && !folder.IsEmpty() ? folder + name : CString();
    theSpy.OutputData(CString("JSW_RESDLL strFullPath:"));
    theSpy.OutputData(path);
    // One load for the session: a second JSWInit keeps the library it has.
    if (!g_hJswResDll && !path.IsEmpty()) g_hJswResDll = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!g_hJswResDll) {
      logNotLoaded();
      return;
    }
    AfxSetResourceHandle(g_hJswResDll);

    // Loaded as code, not as a data file, because its InitResourceChain has to run. A failure here
    // is shown to the user but does not stop the job; the progress window then gets a null handle
    // in Prepare.
    if (!g_hJswBmpDll) {
      if (!folder.IsEmpty()) g_hJswBmpDll = ::LoadLibraryA(folder + jobstatus::kBitmapLibraryName);
      if (!g_hJswBmpDll) {
        ::MessageBoxA(nullptr, "JSW Bitmap DLL not loaded", "ERROR", MB_OK);
      } else if (auto chain = reinterpret_cast<InitResourceChainFunction>(
                     reinterpret_cast<void (*)()>(::GetProcAddress(g_hJswBmpDll, "InitResourceChain")))) {
        chain();
      }
    }

    // While a progress window exists, a further JSWInit has already replaced the printer, label
    // kind and job type above, but the callback, the prompt count and the last percentage stay
    // those of the open window.
    if (!theJSWProgressDlg.m_hWnd) {
      g_pfnJswCallback = pfnCallback;
      // JSWDisplayPrompt later hands this to the banner prompt as its number of sheets.
      g_nPromptCount = nTotalPages;
      g_nLastPercent = 0;
      if (g_bSoundOn && g_nJobType == 1) jobstatus::PlayJobSound("qzv_prst.wav", false);
      theJSWProgressDlg.Prepare(g_hJswBmpDll);
      theJSWProgressDlg.Init(pszDocName, &ink, nPage, nCopy, nTotalPages, nTotalCopies, pfnCallback, printer,
                             nLabelKind, g_nJobType, nSecondsLeft);
      theJSWProgressDlg.SaveInkSnapshot();
    }
    result = 1;
  });
  return result;
}

void JSWUpdateInfo(INT nPage, INT nCopy, INT nPercent, INT nIgnored, INT nSecondsLeft, INKINFO* pInkInfo) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  guarded("JSWUpdateInfo", [&] {
    theSpy.OutputData(CString("JSWUpdateInfo"));
    for (INT number : {nPage, nCopy, nPercent, nIgnored, nSecondsLeft}) theSpy.OutputData(static_cast<int>(number));
    // Accepting the cancel panel hides the progress window, and from then on updates no longer
    // reach it.
    if (theJSWProgressDlg.m_hWnd && theJSWProgressDlg.IsWindowVisible()) {
      theJSWProgressDlg.UpdateProgress(nPage, nCopy, nPercent, nSecondsLeft, pInkInfo);
      theJSWProgressDlg.SaveInkSnapshot();
    }
    // Kept even when no window is visible, since JSWTerminate judges by it whether the job was
    // finished.
    g_nLastPercent = nPercent;
  });
}

// Shows the prompt for a code and returns when the user has closed it. The resource library is
// loaded for this call alone and freed at its end, apart from the handle JSWInit holds. `nValue`
// is only logged.
void JSWDisplayPrompt(INT nPromptCode, INT nValue) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  guarded("JSWDisplayPrompt", [&] {
    theSpy.OutputData(CString("JSWDisplayPrompt"));
    theSpy.OutputData(static_cast<int>(nPromptCode));
    theSpy.OutputData(static_cast<int>(nValue));
    const CString folder = jobstatus::OwnFolder();
    const CString path = jobstatus::ResourceLibraryPath();
    theSpy.OutputData(CString("JSW_RESDLL fullpath:"));
    theSpy.OutputData(folder);
    theSpy.OutputData(CString("JSW_RESDLL Jswdllpath:"));
    theSpy.OutputData(path);
    g_hPromptResDll = path.IsEmpty() ? nullptr : ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!g_hPromptResDll) {
      logNotLoaded();
      return;
    }
    // Has to be read before the next line replaces it; the end of the call puts it back.
    g_hSavedResHandle = AfxGetResourceHandle();
    AfxSetResourceHandle(g_hPromptResDll);
    g_bSoundOn = jobstatus::IsJobSoundOn(g_strPrinterName, g_nLabelKind);
    switch (nPromptCode) {
      case 1:
        ::MessageBoxA(nullptr, "No dialog for Manual Feed", "ERROR", MB_OK);
        break;
      case 2:
      case 3:
        WaitWithMessages(1500);
        thePaperPromptDlg.SetPromptInfo(g_nPromptCount, g_bSoundOn);
        thePaperPromptDlg.DoModal();
        break;
      case 4:
        // With a null handle this dialog loads the resource library itself and keeps it, whereas
        // the top flip below borrows the handle of this call. In both cases the printer name must
        // be set before DoModal, as OnInitDialog selects the printer's registry settings with it.
        theSideFlipDlg.Init(g_bSoundOn, nullptr);
        theSideFlipDlg.m_strPrinterName = g_strPrinterName;
        theSideFlipDlg.DoModal();
        break;
      case 5:
        theTopFlipDlg.Init(g_bSoundOn, g_hPromptResDll);
        theTopFlipDlg.m_strPrinterName = g_strPrinterName;
        theTopFlipDlg.DoModal();
        break;
      case 6:
        ::MessageBoxA(nullptr, "No dialog for Dry Time Delay", "ERROR", MB_OK);
        break;
      case 7:
      case 8: {
        theInkPromptDlg.SetPromptKind(nPromptCode);
        const INT_PTR choice = theInkPromptDlg.DoModal();
        if (choice == 0) {
          if (g_pfnJswCallback) g_pfnJswCallback(9);
        } else if (choice == 1 || choice == 2) {
          // The row is the code less 7, the column the choice less 1: code 7 with choice 1 opens
          // topic 316, code 8 with choice 2 opens topic 313. A result other than 0, 1 or 2, such
          // as the -1 of a dialog that could not be created, starts nothing.
          const int topics[2][2] = {{316, 314}, {315, 313}};
          LaunchProgram(topics[nPromptCode - 7][choice - 1]);
        }
        break;
      }
      default:
        break;
    }
    ::FreeLibrary(g_hPromptResDll);
    g_hPromptResDll = nullptr;
    AfxSetResourceHandle(g_hSavedResHandle);
  });
}

void JSWTerminate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  guarded("JSWTerminate", [] {
    theSpy.OutputData(CString("JSWTerminate"));
    g_bSoundOn = jobstatus::IsJobSoundOn(g_strPrinterName, g_nLabelKind);
    // Only a job of type 1 whose last update went past 99 gets the closing sound; one that stopped
    // at 99 ends silently.
    if (g_bSoundOn && g_nLastPercent > 99 && g_nJobType == 1) jobstatus::PlayJobSound("qzv_prcp.wav", true);
    g_nLastPercent = 0;
    theJSWProgressDlg.FreeOptionsResources();
    // The window closes before the companion libraries are freed below, since it was prepared with
    // the handle of one of them.
    theJSWProgressDlg.Close();
    // Nothing of the companions may stay current once they are gone.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    if (g_hJswResDll) ::FreeLibrary(g_hJswResDll);
    // Cleared so that the next JSWInit loads the library again instead of using a dead handle.
    g_hJswResDll = nullptr;
    if (g_hJswBmpDll) ::FreeLibrary(g_hJswBmpDll);
    g_hJswBmpDll = nullptr;
  });
}

// The host passes each message of its loop here first; TRUE means it was used up and should not be
// dispatched again. A null message, or an exception before the result is set, gives FALSE.
BOOL JSWFilterDllMsg(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!message) return FALSE;
  BOOL taken = FALSE;
  guarded("JSWFilterDllMsg", [&] {
    if (CWinThread* thread = AfxGetThread()) taken = thread->PreTranslateMessage(message);
  });
  return taken;
}

// Gives the message to whichever of the library's windows is active, for keys such as Tab, and
// repaints every one that is open. With a null message it only repaints. The result is 1 in every
// case.
INT JSWPostDlgMsg(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  guarded("JSWPostDlgMsg", [&] {
    CWnd* windows[] = {&theJSWProgressDlg,
                       &theJSWProgressDlg.OptionsDialog(),
                       &theJSWProgressDlg.CancelPanel(),
                       &thePaperPromptDlg,
                       &theSideFlipDlg,
                       &theTopFlipDlg,
                       &theInkPromptDlg};
    for (CWnd* window : windows) {
      if (!window->m_hWnd || !::IsWindow(window->m_hWnd)) continue;
      if (message && ::GetActiveWindow() == window->m_hWnd) ::IsDialogMessageA(window->m_hWnd, message);
      // Tested again because the dialog message may just have closed this window.
      if (window->m_hWnd) window->UpdateWindow();
    }
  });
  return 1;
}

HWND JSWGetWindowHwnd() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  HWND window = nullptr;
  guarded("JSWGetWindowHwnd", [&] {
    theSpy.OutputData(CString("JSWGetWindowHwnd"));
    JSWOptionsDlg& options = theJSWProgressDlg.OptionsDialog();
    // The options dialog takes precedence while it is open; otherwise this is the progress
    // window's handle, null if there is none.
    window = options.m_hWnd && ::IsWindow(options.m_hWnd) ? options.m_hWnd : theJSWProgressDlg.m_hWnd;
  });
  return window;
}

INT JSWGetAPIVersion(INT) {
  theSpy.OutputData(CString("JSWAPIVersion"));
  theSpy.OutputData(1);
  return 1;
}

}  // extern "C"
