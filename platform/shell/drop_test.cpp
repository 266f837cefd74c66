// Dropped files reach only windows that accept them, with their point, and
// are read as the shell's calls read them; files cut in another process
// paste here through the clipboard; lists that are no lists count as none.
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs user_test_peer to its end; its exit code (-1 when it did not start
// or end in time).
int runPeer(const std::string& arguments) {
  std::string line = "user_test_peer " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer)) return -1;
  // Stays -1 when the wait runs out, because the exit code is read only after the process has
  // ended.
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(peer.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(peer.hProcess, &code);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
  return static_cast<int>(code);
}

// Copies the whole block by its size, so the bytes outlive it and can be written to a file for the
// peer.
std::vector<BYTE> bytesOf(HGLOBAL block) {
  std::vector<BYTE> bytes(GlobalSize(block));
  std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
  GlobalUnlock(block);
  return bytes;
}

// The way back: the bytes become a block of exactly their length, which the caller frees.
HGLOBAL blockOf(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// A host file of the root holding the bytes, for the peer to put.
std::string hostFile(const std::string& name, const std::vector<BYTE>& bytes) {
  const std::string path = platform::rootPath() + "/" + name;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The path is in the host's form, for the peer's command line. The stream closes as the function
  // returns, so the bytes are in the file before the peer starts.
  return path;
}

// Goes through the public call alone, first for the count and then for each name, as a program
// would. The drop stays the caller's to free.
std::vector<std::string> filesOf(HDROP drop) {
  std::vector<std::string> files;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char name[MAX_PATH] = {};
    DragQueryFileA(drop, i, name, MAX_PATH);
    files.push_back(name);
  }
  return files;
}

TEST(DroppedFiles, AWindowThatAcceptsFilesReadsThemAndTheirPoint) {
  HWND window =
      CreateWindowExA(0, "STATIC", "Target", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // Refused before anything is posted, so the message taken from the queue below belongs to the
  // accepted drop.
  EXPECT_FALSE(platform::shell::dropFiles(window, POINT{5, 6}, {"C:\\a.txt"}));
  DragAcceptFiles(window, TRUE);
  ASSERT_TRUE(platform::shell::dropFiles(window, POINT{5, 6}, {"C:\\a.txt", "C:\\Long name.doc"}));
  MSG message{};
  // dropFiles posts to this thread's own window, so one look without waiting must find the
  // message.
  ASSERT_TRUE(PeekMessageA(&message, window, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  auto drop = reinterpret_cast<HDROP>(message.wParam);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
  // C:\Long name.doc has 16 characters, the NUL not counted.
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 16u);
  char name[8] = {};
  EXPECT_EQ(DragQueryFileA(drop, 1, name, sizeof name), 7u);  // cut and terminated
  EXPECT_STREQ(name, "C:\\Long");
  // Two files have the indexes 0 and 1; 2 is past the end and gives 0.
  EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u);
  POINT point{};
  EXPECT_TRUE(DragQueryPoint(drop, &point));
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 6);
  // The window that got the message owns the block.
  DragFinish(drop);
  DragAcceptFiles(window, FALSE);
  EXPECT_FALSE(platform::shell::dropFiles(window, POINT{5, 6}, {"C:\\a.txt"}));
  DestroyWindow(window);
}

TEST(DroppedFiles, WideAndAnsiListsReadAlike) {
  // The second name has a byte above 127, which in the wide list must pass through the code page
  // to a wide character and back unchanged.
  const std::vector<std::string> files{"C:\\Photos\\a.jpg", "C:\\Photos\\caf\xe9.png"};
  for (bool wide : {true, false}) {
    HGLOBAL block = platform::shell::makeDropFiles(files, POINT{3, 4}, true, wide);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(filesOf(reinterpret_cast<HDROP>(block)), files) << wide;
    POINT point{};
    EXPECT_FALSE(DragQueryPoint(reinterpret_cast<HDROP>(block), &point));  // dropped on the frame
    // The point is filled in although the call above answered FALSE.
    EXPECT_EQ(point.y, 4);
    DragFinish(reinterpret_cast<HDROP>(block));
  }
}

// Blocks as another process may hand them over; each is refused as a whole.
TEST(DroppedFiles, AListNotEndedWithinItsBlockOrWithTooLongANameCountsAsNoFiles) {
  // A block's first bytes with a chosen offset and width, right or wrong; the names are put behind
  // it.
  auto header = [](DWORD offset, BOOL wide) {
    std::vector<BYTE> bytes(sizeof(DROPFILES));
    DROPFILES drop{};
    drop.pFiles = offset;
    drop.fWide = wide;
    std::memcpy(bytes.data(), &drop, sizeof drop);
    return bytes;
  };
  // Takes the bytes by value, so that each case gets a list of its own.
  auto with = [](std::vector<BYTE> bytes, const std::string& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  // The strings with NULs inside carry their length, as a literal alone would stop at the first
  // one: C:\a.txt, a NUL and C:\b.txt are 8 + 1 + 8 = 17 bytes. In that case the first name is
  // whole, yet it must not be reported. In the wide case "a" and one NUL make a character, and the
  // third byte is half of the next.
  const Case cases[] = {
      {"shorter than its header", std::vector<BYTE>(12, 0)},
      {"names beyond the block", with(header(4096, FALSE), std::string("a\0\0", 3))},
      {"names inside the header", with(header(4, FALSE), std::string("a\0\0", 3))},
      {"no second NUL", with(header(20, FALSE), std::string("C:\\a.txt\0C:\\b.txt", 17))},
      {"no NUL at all", with(header(20, FALSE), "C:\\a.txt")},
      {"a name of MAX_PATH characters", with(header(20, FALSE), std::string(MAX_PATH, 'x') + std::string(2, '\0'))},
      {"a wide list cut in a character", with(header(20, TRUE), std::string("a\0\0", 3))},
  };
  for (const Case& c : cases) {
    HGLOBAL block = blockOf(c.bytes);
    EXPECT_EQ(DragQueryFileA(reinterpret_cast<HDROP>(block), 0xFFFFFFFFu, nullptr, 0), 0u) << c.what;
    // Filled beforehand to show that a refused list writes nothing into the caller's buffer, not
    // even a NUL.
    char name[MAX_PATH] = "unchanged";
    EXPECT_EQ(DragQueryFileA(reinterpret_cast<HDROP>(block), 0, name, sizeof name), 0u) << c.what;
    EXPECT_STREQ(name, "unchanged") << c.what;
    GlobalFree(block);
  }
  // A name of MAX_PATH - 1 characters is still one.
  HGLOBAL longest = blockOf(with(header(20, FALSE), std::string(MAX_PATH - 1, 'x') + std::string(2, '\0')));
  // 259 characters and the two NULs: the longest name that fits a buffer of MAX_PATH with its end.
  EXPECT_EQ(DragQueryFileA(reinterpret_cast<HDROP>(longest), 0xFFFFFFFFu, nullptr, 0), 1u);
  GlobalFree(longest);
  EXPECT_EQ(DragQueryFileA(nullptr, 0xFFFFFFFFu, nullptr, 0), 0u);
}

TEST(ClipboardFiles, FilesCutInAnotherProcessPasteHere) {
  ASSERT_TRUE(CreateDirectoryA("C:\\From", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\To", nullptr));
  for (const char* name : {"C:\\From\\one.jpg", "C:\\From\\two.jpg"}) {
    std::string host;
    // The stream below opens host files, so the drive path is first turned into the host's.
    ASSERT_EQ(platform::toHostPath(name, host), ERROR_SUCCESS);
    std::ofstream(host) << name;
  }
  // The other process cuts: the files as CF_HDROP (wide, as the system's
  // lists are) and "Preferred DropEffect" 2 (move).
  HGLOBAL cut = platform::shell::makeDropFiles({"C:\\From\\one.jpg", "C:\\From\\two.jpg"});
  // The bytes are copied out so that the block can go: the peer gets them through a file and makes
  // its own block.
  const std::vector<BYTE> list = bytesOf(cut);
  GlobalFree(cut);
  // 15 is CF_HDROP, given as a number on the command line. The effect's four bytes are the DWORD 2
  // with its low byte first.
  ASSERT_EQ(runPeer("clipboard-put 15 " + hostFile("list", list) + " \"Preferred DropEffect\" " +
                    hostFile("effect", {2, 0, 0, 0})),
            0);

  // This process pastes, as a file list does.
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto drop = reinterpret_cast<HDROP>(GetClipboardData(CF_HDROP));
  // The names are copied while the clipboard is open. The data stays the clipboard's, so there is
  // no DragFinish for it.
  const std::vector<std::string> files = filesOf(drop);
  HANDLE effectBlock = GetClipboardData(RegisterClipboardFormatA("Preferred DropEffect"));
  ASSERT_NE(effectBlock, nullptr);
  DWORD effect = 0;
  std::memcpy(&effect, GlobalLock(effectBlock), sizeof effect);
  GlobalUnlock(effectBlock);
  ASSERT_TRUE(CloseClipboard());
  ASSERT_EQ(files, (std::vector<std::string>{"C:\\From\\one.jpg", "C:\\From\\two.jpg"}));
  ASSERT_EQ(effect, 2u);
  std::string from;
  // Each name with its NUL, then one more after the loop, as pFrom wants its list. Without the
  // last one the end would rest on the string's own terminator.
  for (const std::string& file : files) from += file + '\0';
  from += '\0';
  SHFILEOPSTRUCTA move{};
  move.wFunc = FO_MOVE;
  move.pFrom = from.c_str();
  // The NUL written out and the literal's own make the two that end pTo. One folder takes both
  // files, since no flag asks for a target for each.
  const char to[] = "C:\\To\0";
  move.pTo = to;
  move.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  ASSERT_EQ(SHFileOperationA(&move), 0);
  EXPECT_NE(GetFileAttributesA("C:\\To\\one.jpg"), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA("C:\\To\\two.jpg"), INVALID_FILE_ATTRIBUTES);
  // Gone from its old place: the effect was a move, not a copy.
  EXPECT_EQ(GetFileAttributesA("C:\\From\\one.jpg"), INVALID_FILE_ATTRIBUTES);
}

TEST(ClipboardFiles, AMalformedListFromAnotherProcessIsRefusedWhole) {
  std::vector<BYTE> bytes(sizeof(DROPFILES));
  DROPFILES header{};
  header.pFiles = 20;
  std::memcpy(bytes.data(), &header, sizeof header);
  // Offset and header are right here; only the NULs are missing, so it is the reading of the names
  // that must refuse.
  const std::string unended = "C:\\a.jpg";  // and the block ends
  bytes.insert(bytes.end(), unended.begin(), unended.end());
  ASSERT_EQ(runPeer("clipboard-put 15 " + hostFile("list", bytes)), 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto drop = reinterpret_cast<HDROP>(GetClipboardData(CF_HDROP));
  // The handle arrives although the list is bad. The clipboard passes the bytes on, and it is the
  // query that finds no files in them.
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
  EXPECT_TRUE(CloseClipboard());
}

}  // namespace
