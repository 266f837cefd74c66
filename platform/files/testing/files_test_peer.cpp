// The other process of the files module's cross-process tests. It is
// started with CreateProcessA and does one thing, named by its first
// argument (numbers in C notation, so 0x80000000 is GENERIC_READ):
//   open <path> <access> <share>               opens the existing file and
//                                              closes it: 0, or the error
//                                              of the open
//   hold <path> <access> <share> <ready> <go>  opens the existing file,
//                                              sets the named event <ready>,
//                                              waits for the named event
//                                              <go>, then ends without
//                                              closing the handle
// Any other failure answers 100 + a step number.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 5) return 100;
  const std::string command = argv[1];
  const DWORD access = std::strtoul(argv[3], nullptr, 0);
  const DWORD share = std::strtoul(argv[4], nullptr, 0);
  HANDLE file = CreateFileA(argv[2], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (command == "open") {
    if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    CloseHandle(file);
    return 0;
  }
  if (command != "hold" || argc < 7) return 101;
  if (file == INVALID_HANDLE_VALUE) return 102;
  HANDLE ready = OpenEventA(EVENT_ALL_ACCESS, FALSE, argv[5]);
  HANDLE go = OpenEventA(EVENT_ALL_ACCESS, FALSE, argv[6]);
  if (!ready || !go || !SetEvent(ready)) return 103;
  if (WaitForSingleObject(go, 30000) != WAIT_OBJECT_0) return 104;
  return 0;  // the file still open: the process's end closes it
}
