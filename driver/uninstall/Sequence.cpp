/*
 * Takes the uninstall from the command line through the checks and questions to the removal steps,
 * which run in a fixed order. RunUninstaller owns one UninstallState and hands its address to
 * CreateWindowExA; the window's WM_CREATE does the whole work before that call returns. Steps read
 * what earlier ones put into the state, such as the printer list, the printer INF, the language
 * and the recorded files, so moving one can leave a later one without its input. The resource
 * library stays loaded until the window is done, because texts are fetched from it on demand.
 */
#include "driver/uninstall/Sequence.h"

#include "driver/uninstall/Checks.h"
#include "driver/uninstall/DeviceRemoval.h"
#include "driver/uninstall/Dialogs.h"
#include "driver/uninstall/FileRemoval.h"
#include "driver/uninstall/Model.h"
#include "driver/uninstall/PrinterRemoval.h"
#include "driver/uninstall/ProgramRunner.h"
#include "driver/uninstall/UnstLog.h"
#include "driver/uninstall/resource.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <cstdlib>

namespace uninstall {
namespace {

// Says that nothing of the model is installed (a second run).
constexpr UINT kNothingToRemove = 1238;

struct AppId {
  const char* name;
  UINT message;
};
// The first field of a [PreUninstallCheck] line is looked up here without regard to case. A
// program whose name is not listed is still checked, and gets the general message.
constexpr AppId kAppIds[] = {
    {"IDS_QCTR_PROGRAM_ACTIVE", 1501},    {"IDS_WPK_PROGRAM_ACTIVE", 1502}, {"IDS_IMAGISTA_PROGRAM_ACTIVE", 1503},
    {"IDS_CARDAPP_PROGRAM_ACTIVE", 1504}, {"IDS_FAX_PROGRAM_ACTIVE", 1505}, {"IDS_LAUNCHPAD_ACTIVE", 1506},
    {"IDS_TRELLANO_ACTIVE", 1507},
};

// The folder of the running program, with its final backslash.
std::string ownFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string file(path, length);
  const auto slash = file.rfind('\\');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool keyExists(const std::string& path) {
  HKEY key = nullptr;
  // A key that exists but cannot be opened for reading counts as absent too.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Whether anything of the model is left to remove: a printer, the driver's
// record or the product's uninstall entry.
bool modelInstalled(const UninstallState& state) {
  // One of the three is enough, so a run that removed the queues but not the driver can be
  // repeated.
  return !state.printers.empty() ||
         keyExists(std::string("System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\"
                               "Version-3\\") +
                   kModelName) ||
         keyExists(std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kModelName);
}

// A pause that keeps the windows painted: the thread's messages are
// dispatched until the time is over.
void pauseWithMessages(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  // The remaining time is worked out anew after each batch of messages, so steady input does not
  // start the pause over: with 400 of 1000 ms gone, the next wait is at most 600.
  for (DWORD elapsed = 0; elapsed < milliseconds; elapsed = GetTickCount() - start) {
    // With no handles to wait on, WAIT_OBJECT_0 means that input has arrived. A time-out or a
    // failure ends the pause.
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT) != WAIT_OBJECT_0) break;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Taking WM_QUIT off the queue uses it up, so it is posted again for the loop in
        // runWindow, which ends by it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

// The companion is started and not waited for; closing its handles leaves it running.
void startCompanion() {
  const std::string program = ownFolder() + kCompanionProgram;
  std::string commandLine = std::string(kCompanionProgram) + " -u";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                     &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

// Needs the INF name that PreUnCheck stored and the recorded files, which decide what programs may
// run. An empty name means that no printer INF was found.
void runPreExecuteLines(const UninstallState& state) {
  if (state.printerInf.empty()) {
    UnstLog("Could not find Pre/Post Execute section \n");
    return;
  }
  HINF inf = SetupOpenInfFileA(state.printerInf.c_str(), "Printer", INF_STYLE_WIN4, nullptr);
  if (inf == INVALID_HANDLE_VALUE) {
    UnstLog("Could not find Pre/Post Execute section \n");
    return;
  }
  SetProgramFilesDirId(inf);
  RunExecuteLines(inf, "Uninstall", "PreExecute", state.fileList);
  SetupCloseInfFile(inf);
}

// The uninstall itself, run by the creation of the hidden main window.
void uninstallFromWindow(UninstallState& state) {
  // Fills the printer list that modelInstalled and DoUninstall go by, so it comes before both.
  FindModelPrinters(state);
  if (!modelInstalled(state)) {
    ShowMessage(state, state.texts().format(kNothingToRemove, {kModelName}),
                state.texts().format(IDS_CAPTION, {kModelName}), MB_ICONINFORMATION);
    return;
  }
  if (!ConfirmUninstall(state)) return;
  // A false result ends the run here, without the closing message or the restart dialog.
  if (!DoUninstall(state)) return;
  if (state.fullUninstall) ShowRestartDialog(state);
  else
    ShowMessage(state, state.texts().text(IDS_PRINTERS_REMOVED), state.texts().format(IDS_CAPTION, {kModelName}),
                MB_ICONINFORMATION);
}

LRESULT CALLBACK mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* state = static_cast<UninstallState*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      // This runs inside CreateWindowExA, before the loop in runWindow has started, so whatever
      // waits in here has to dispatch messages itself.
      uninstallFromWindow(*state);
      // Also reached when the uninstall was declined or broken off, so the loop gets its WM_QUIT
      // in those cases too.
      PostQuitMessage(0);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int runWindow(UninstallState& state) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = mainProcedure;
  windowClass.hInstance = state.instance;
  windowClass.hIcon = LoadIconA(state.instance, MAKEINTRESOURCEA(IDI_LARGE));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  // The last argument is what WM_CREATE picks up as its state. By the time this call returns, the
  // uninstall is over.
  HWND window = CreateWindowExA(0, kWindowClass, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, state.instance, &state);
  if (!window) return 0;
  ShowWindow(window, SW_HIDE);
  MSG message{};
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; asking for more than 0 ends the loop on
  // both.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DestroyWindow(window);
  return static_cast<int>(message.wParam);
}

}  // namespace

std::string ArgumentsOf(const std::string& commandLine) {
  std::size_t at = commandLine.find_first_not_of(" \t");
  if (at == std::string::npos) return {};
  if (commandLine[at] == '"') {
    const std::size_t close = commandLine.find('"', at + 1);
    at = close == std::string::npos ? commandLine.size() : close + 1;
  } else {
    at = commandLine.find_first_of(" \t", at);
    if (at == std::string::npos) at = commandLine.size();
  }
  const std::size_t start = commandLine.find_first_not_of(" \t", at);
  return start == std::string::npos ? std::string() : commandLine.substr(start);
}

// True means go on, also when no INF was found or it cannot be opened, as there is then no list of
// programs to look for. False means that a listed program is running and the user has been told.
bool PreUnCheck(UninstallState& state) {
  state.infList = ReadInfList();
  // The search is given the state, so the INF list is stored there first.
  state.printerInf = FindPrinterINF(state);
  UnstLog("PreUnCheck: Going to use printer INF <%s>\n", state.printerInf.c_str());
  if (state.printerInf.empty()) return true;
  HINF inf = SetupOpenInfFileA(state.printerInf.c_str(), "Printer", INF_STYLE_WIN4, nullptr);
  if (inf == INVALID_HANDLE_VALUE) return true;
  const ResourceTexts texts = state.texts();
  bool passed = true;
  INFCONTEXT line{};
  // Testing "passed" here ends the loop at the first running program: the user sees one message,
  // and the INF is still closed below.
  for (BOOL more = SetupFindFirstLineA(inf, "PreUninstallCheck", nullptr, &line); more && passed;
       more = SetupFindNextLine(&line, &line)) {
    // The first call asks for the length, which includes the final NUL; the second fetches the
    // text, and the NUL is then cut off.
    DWORD needed = 0;
    if (!SetupGetLineTextA(&line, nullptr, nullptr, nullptr, nullptr, 0, &needed)) continue;
    std::string text(needed, '\0');
    if (!SetupGetLineTextA(&line, nullptr, nullptr, nullptr, text.data(), needed, nullptr)) continue;
    text.resize(needed > 0 ? needed - 1 : 0);
    UnstLog("PreUnCheck: Got line from [PreUninstallCheck] section -> <%.400s>\n", text.c_str());
    const auto comma = text.find(',');
    if (comma == std::string::npos) continue;
    const std::string appId = text.substr(0, comma);
    UnstLog("PreUnCheck: Looking for AppID for <%.400s>\n", appId.c_str());
    UINT messageId = 0;
    for (const AppId& row : kAppIds) {
      UnstLog("PreUnCheck: Compare <%s>\n", row.name);
      if (platform::equalsIgnoreCase(appId, row.name)) {
        UnstLog("PreUnCheck: MATCH <%s>\n", row.name);
        messageId = row.message;
        break;
      }
    }
    // What follows the first comma names the program: in "IDS_FAX_PROGRAM_ACTIVE,x.exe" that is
    // "x.exe".
    if (!IsProgramRunning(text.substr(comma + 1))) continue;
    std::string message;
    if (messageId != 0) {
      UnstLog("PreUnCheck: App running id is %u\n", messageId);
      // The "%s" places are filled strictly in order, so a text that names the maker first needs
      // its arguments in that order. DoUninstall sets the language before it calls this check.
      const bool makerFirst = platform::equalsIgnoreCase(state.language, "japanese");
      // A library that lacks the program's own text falls back to the general one.
      const UINT id = texts.has(messageId) ? messageId : IDS_PROGRAM_RUNNING;
      message = makerFirst ? texts.format(id, {kMakerName, kModelName, kMakerName})
                           : texts.format(id, {kModelName, kMakerName, kMakerName});
    } else {
      message = texts.format(IDS_PROGRAM_RUNNING, {kModelName, kMakerName, kMakerName});
    }
    // DoUninstall returns on a failed check without closing the progress window, so it is closed
    // here.
    CloseProgressWindow(state);
    ShowMessage(state, message, texts.text(IDS_ERROR_CAPTION), MB_ICONHAND);
    passed = false;
  }
  SetupCloseInfFile(inf);
  return passed;
}

bool DoUninstall(UninstallState& state) {
  // A single printer leaves nothing to choose. A false from the selection ends the run before the
  // progress window appears.
  if (state.printers.size() > 1 && !SelectPrinters(state)) return false;
  ShowProgressWindow(state);
  SetStatus(state, IDS_STATUS_PREPARING);
  state.language = state.texts().text(IDS_LANGUAGE).substr(0, 255);
  if (state.language.empty()) state.language = "english";
  if (state.fullUninstall) {
    if (!PreUnCheck(state)) return false;
  } else {
    UnstLog("Printer object uninstall only: Skip running application check\n");
  }
  // Whole-number division gives 7 for a full uninstall and 33 for printers alone, whose three
  // steps come to 99. FinishProgress completes the bar in both cases.
  SetProgressStep(state, state.fullUninstall ? 100 / 13 : 100 / 3);
  SetStatus(state, IDS_STATUS_PREPARING);
  // Comes before the PreExecute lines, which are checked against the recorded files, and before
  // DeleteDriver, which takes away the driver's registry record.
  if (!InitFileListReg(state)) {
    CloseProgressWindow(state);
    return false;
  }
  StepProgress(state);
  if (state.fullUninstall) {
    SetStatus(state, IDS_STATUS_PREPARING);
    runPreExecuteLines(state);
    UninstallScannerBlock(state);
  } else {
    UnstLog("Printer object uninstall only: Skip scanner uninstall - another AIO copy presents\n");
  }
  // Programs run above may have put their windows in front. This raises the progress window
  // without moving or resizing it and paints it at once.
  if (state.progressWindow) {
    SetWindowPos(state.progressWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow(state.progressWindow);
  }
  // Settings go before the queues: their key is found by a name stored below the printer's own
  // registry key, which is lost with the queue.
  DeletePrinterSettings(state);
  StepProgress(state);
  SetStatus(state, IDS_STATUS_PRINTERS);
  DeletePrinterObjects(state);
  StepProgress(state);
  if (state.fullUninstall) {
    SetUninstallRanMarker();
    StepProgress(state);
    // Comes after the queues, because the spooler refuses to delete a driver that a queue still
    // uses.
    DeleteDriver();
    StepProgress(state);
    // The call takes a writable string, hence the copy. The two nulls mean this machine and its
    // own environment.
    std::string processor = kPrintProcessorName;
    DeletePrintProcessorA(nullptr, nullptr, processor.data());
    SetStatus(state, IDS_STATUS_REGISTRY);
    StepProgress(state);
    DeleteRegistryEntries(state);
    // Starts a program from the system folder, so it has to come before DeleteDriverFiles.
    unstQMX();
    StepProgress(state);
    startCompanion();
    StepProgress(state);
    SetStatus(state, IDS_STATUS_FILES);
    DeleteDriverFiles(state);
    StepProgress(state);
    UnstLog("Delete Shortcuts\n");
    DeleteShortcuts(state);
    StepProgress(state, 3);
    UnstLog("[UNSTDLG] DoUninstall: Call osUninstallUSB()\n");
    osUninstallUSB();
  }
  FinishProgress(state);
  state.fileList.clear();
  // The full bar stays in view for a moment.
  pauseWithMessages(1000);
  CloseProgressWindow(state);
  // True says that the sequence ran to its end; failures inside the removal steps do not change
  // it.
  return true;
}

int RunUninstaller(HINSTANCE instance, const std::string& commandLine) {
  UninstallState state;
  state.instance = instance;
  // Only the library beside the program, and only its resources.
  const std::string library = ownFolder() + kResourceLibrary;
  state.resources = LoadLibraryExA(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // Just the first two characters count: "-D", "-d" and also "-delete" start the uninstall. An
  // empty line does nothing and gives 0.
  const bool run = commandLine.size() >= 2 && commandLine[0] == '-' && (commandLine[1] == 'D' || commandLine[1] == 'd');
  const bool preview = platform::equalsIgnoreCase(commandLine, "dialogs");
  int exitCode = 0;
  if (!run && !preview) {
    exitCode = 0;
  } else if (!state.resources) {
    // This text is built in, because the others come from the library that failed to load.
    MessageBoxA(nullptr, (std::string("An error occurred while loading library: ") + kResourceLibrary).c_str(),
                kResourceErrorCaption, MB_ICONERROR);
    return -1;
  } else {
    if (std::atoi(state.texts().text(IDS_RIGHT_TO_LEFT).c_str()) != 0) state.messageStyle = MB_RIGHT | MB_RTLREADING;
    if (preview) {
      ShowPreview(state);
    } else if (!IsUserAdmin()) {
      ShowMessage(state, state.texts().text(IDS_NOT_ADMINISTRATOR), state.texts().text(IDS_ERROR_CAPTION), MB_ICONHAND);
      exitCode = -1;
    } else if (HasPendingJobs()) {
      // The exit code stays 0 here, unlike the -1 for a user without administrator rights.
      ShowMessage(state, state.texts().format(IDS_PENDING_JOBS, {kModelName}),
                  state.texts().format(IDS_PENDING_JOBS_CAPTION, {kModelName}), MB_ICONHAND);
    } else {
      exitCode = runWindow(state);
    }
  }
  if (state.resources) FreeLibrary(state.resources);
  return exitCode;
}

}  // namespace uninstall
