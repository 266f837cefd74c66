// The other program of the file view's tests, changing files of the root
// while the center shows them. Its first argument names what it does:
//   copy <from> <to>    CopyFileA (an existing target is refused)
//   move <from> <to>    MoveFileA (a rename within one folder, or a move)
//   delete <path>       DeleteFileA
// Exit code 0 when done, 1 when it failed, 2 for a bad command line.
#include "platform/files/files.h"

#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string command = argv[1];
  if (command == "delete" && argc == 3) return DeleteFileA(argv[2]) ? 0 : 1;
  if (argc != 4) return 2;
  if (command == "copy") return CopyFileA(argv[2], argv[3], TRUE) ? 0 : 1;
  if (command == "move") return MoveFileA(argv[2], argv[3]) ? 0 : 1;
  return 2;
}
