// Starts the programs the center's windows and tasks hand work to: the
// help viewer on a topic of a help file in the printer driver's folder, an
// installation helper of the system folder, the photo printing program on
// a list of photos, the fax program and the center's edit-scan mode; finds
// a running process by file name and keeps a started program's window on
// top while the caller waits. Used by the center program, the task dialogs,
// the TWAIN user interface and the task framework. Every operation is
// static and none throws.
//
// Every program is started by its explicit path with its arguments quoted
// one by one, never through a shell or a search. A wait for a started
// program watches the process and the caller's message queue together, so
// the caller's windows keep working until the program ends.
#pragma once

#include "platform/classlib/classlib.h"

#include <string>
#include <vector>

enum PROCESS_TYPE : int {
  PROCESS_FAX = 0,
  PROCESS_EDIT_SCAN = 1,
};

class CLaunchUtil : public CObject {
 public:
  // What LaunchInterface answers when it started nothing.
  static constexpr int kNotStarted = -10000;

  static int LaunchHelp(int topic, const CString& helpFile);
  // A bare program name of the system folder, then its arguments; waits
  // until it ends. Whether it started.
  static int LaunchInstallHelper(const CString& command);
  // `photos`: a full path, or NUL-separated full paths ending with an
  // empty one (a file dialog's multiple selection). Waits until the
  // program ends; 1 when the list was written and the program started.
  static int LaunchGlyphen(const CString& photos);
  static int LaunchInterface(PROCESS_TYPE type, int waitMs, int onlyIfNotRunning);
  static int PreFaxSetup();
  static int PreLaunchEditScanDlg(CString& command);
  static void PostCreate(PROCESS_TYPE type, int started);
  static void UpdateRegForFax(unsigned long value);
  static int FindProcessByName(const CString& name);
  static void KeepWindowToTop(unsigned long pid);
  static BOOL CALLBACK EnumWindowProc(HWND window, LPARAM parameter);
  static void ProcessMessage();

 private:
  struct Command {
    std::string application;
    std::vector<std::string> arguments;
  };
  struct Started {
    bool started = false;
    HANDLE process = nullptr;
    DWORD processId = 0;
  };

  static int CompareProcessName(const char* path, const char* name);
  static int GetProcessName(unsigned long pid, CString& name);
  // 1 when the program started and was idle for input within `waitMs`.
  static int Create(const Command& command, int waitMs, bool* started = nullptr);
  static Started start(const Command& command);
  // Until the process ends, dispatching the caller's messages meanwhile.
  static void waitForEnd(const Started& process, bool keepOnTop);
  static int CreateIniFile(CString photos, CString& iniPath);
  static int ParsePathName(const CString& photos, CString& files, CString& folder);
  static Command faxCommand();
  static Command editScanCommand();
};
