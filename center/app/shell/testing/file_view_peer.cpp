// The other program of the file view's tests, changing files of the root
// while the center shows them. Its first argument names what it does:
//   copy <from> <to>    CopyFileA (an existing target is refused)
//   rewrite <from> <to> writes the bytes of <from> into the existing <to>
//                       (the same file, emptied first)
//   move <from> <to>    MoveFileA (a rename within one folder, or a move)
//   delete <path>       DeleteFileA
// Exit code 0 when done, 1 when it failed, 2 for a bad command line.
#include "platform/files/files.h"

#include <string>
#include <vector>

namespace {

bool rewrite(const char* from, const char* to) {
  HANDLE source =
      CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (source == INVALID_HANDLE_VALUE) return false;
  std::vector<char> bytes(GetFileSize(source, nullptr));
  DWORD read = 0;
  const bool got = bytes.empty() || ReadFile(source, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(source);
  if (!got || read != bytes.size()) return false;
  HANDLE target = CreateFileA(to, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (target == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool put = WriteFile(target, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(target);
  return put && written == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string command = argv[1];
  if (command == "delete" && argc == 3) return DeleteFileA(argv[2]) ? 0 : 1;
  if (argc != 4) return 2;
  if (command == "copy") return CopyFileA(argv[2], argv[3], TRUE) ? 0 : 1;
  if (command == "rewrite") return rewrite(argv[2], argv[3]) ? 0 : 1;
  if (command == "move") return MoveFileA(argv[2], argv[3]) ? 0 : 1;
  return 2;
}
