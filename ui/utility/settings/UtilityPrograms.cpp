/*
 * Builds a program from option values and runs it while the calling thread keeps handling its
 * window messages. The wait wakes for the process's end or for input, and control alternates
 * between the two until one of the exits is taken.
 */
#include "ui/utility/settings/UtilityPrograms.h"

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace utility {

util::ProductProgram NamedProgram(const std::string& folder, const CString& fileName, const CString& argumentText) {
  util::ProductProgram program;
  program.application = util::productProgramPath(folder, std::string(static_cast<LPCSTR>(fileName)));
  program.arguments = util::argumentsOf(static_cast<LPCSTR>(argumentText));
  return program;
}

int RunAndWait(const util::ProductProgram& program, const std::function<bool()>& stillWanted) {
  HANDLE process = nullptr;
  if (!util::startProductProgram(program, &process)) return -1;
  int result = -1;
  for (;;) {
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) {
      DWORD code = 0;
      if (::GetExitCodeProcess(process, &code)) result = static_cast<int>(code);
      break;
    }
    // With one handle, index 0 is the process and index 1 is input; any other value means the wait
    // failed, and the result stays -1.
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG message;
    bool quit = false;
    // The cap brings control back to `stillWanted` even under a steady stream of messages.
    for (int taken = 0; taken < 20 && !quit && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++taken) {
      // The thread's own loop must still see its end.
      if (message.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(message.wParam));
        quit = true;
        break;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
    if (quit || !stillWanted()) break;
  }
  ::CloseHandle(process);
  return result;
}

}  // namespace utility
