/*
 * The fixture owns an unshown window registered for shell change notices; its window procedure
 * turns each notice into plain text values and appends them to the fixture's vector through a
 * file-level pointer. The tests make changes through the file calls, the host's file system,
 * SHChangeNotify or a second process, then pump messages until an exactly equal notice is in the
 * vector. A registration therefore comes after the folders and files a test needs beforehand, so
 * that their making is not part of what it hears. To show that something is not told, a test waits
 * for a later marker or uses flushed announcements and looks at the queue.
 */
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Both numbers lie above WM_USER (1024), in the range a window class may use for itself, so they
// do not meet a system message. Two are needed so that one window can tell which of its two
// registrations a notice came through.
constexpr UINT kShellChange = 1034;
constexpr UINT kOtherChange = 1035;

// One notice as text, so it can be compared after its message has been handled. Equality takes in
// all four fields: the right event with the wrong second path is a different notice.
struct ChangeNotice {
  UINT message;
  LONG event;
  std::string path1;
  std::string path2;
  bool operator==(const ChangeNotice&) const = default;
};

// The window procedure is a plain function and can't reach the fixture, so this points to the
// running test's notices_. It is null outside SetUp to TearDown, and the procedure then keeps
// nothing.
std::vector<ChangeNotice>* heardNotices = nullptr;

// A null list or one without a file system path gives "". That is why the expected notices of
// events with one path carry "" as path2.
std::string noticePathOf(LPCITEMIDLIST list) {
  char path[MAX_PATH] = {};
  return list && SHGetPathFromIDListA(list, path) ? std::string(path) : std::string();
}

// wParam points to an array of two item lists and lParam is the event. This plain form holds
// because the registrations do not ask for SHCNRF_NewDelivery, under which the data would have to
// be locked first.
LRESULT CALLBACK changeListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == kShellChange || message == kOtherChange) && heardNotices) {
    // The lists are read while the message is handled, as a program does.
    const auto* lists = reinterpret_cast<LPITEMIDLIST*>(wParam);
    heardNotices->push_back({message, static_cast<LONG>(lParam), noticePathOf(lists[0]), noticePathOf(lists[1])});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A window of the test's thread that keeps the notices it hears.
class ChangeListener : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the window exists, since creating a window already calls its procedure.
    heardNotices = &notices_;
    WNDCLASSA type{};
    type.lpfnWndProc = changeListenerProc;
    type.lpszClassName = "ChangeListener";
    // The result is not looked at: TearDown leaves the class registered, so a later test in the
    // same process may find it there already. The check of the window below decides whether the
    // set-up worked.
    RegisterClassA(&type);
    window_ = CreateWindowExA(0, "ChangeListener", "listener", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  // The registrations end while their window still exists. The pointer is cleared after the window
  // is destroyed and before notices_ goes away with the fixture.
  void TearDown() override {
    for (ULONG id : ids_) SHChangeNotifyDeregister(id);
    DestroyWindow(window_);
    heardNotices = nullptr;
  }

  // Registers the window for one folder and keeps the id for TearDown. An empty folder means the
  // desktop, the root of the shell's tree, so with recursive set it covers the drives and all
  // below them.
  ULONG listen(const std::string& folder, BOOL recursive, int sources, UINT message = kShellChange) {
    LPITEMIDLIST list = nullptr;
    if (folder.empty()) {
      EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list), S_OK);
    } else {
      list = ILCreateFromPathA(folder.c_str());
    }
    EXPECT_NE(list, nullptr);
    const SHChangeNotifyEntry entry{list, recursive};
    // The mask holds the events the tests wait for and leaves out SHCNE_ASSOCCHANGED (0x08000000),
    // on which the test of unasked events relies.
    const ULONG id = SHChangeNotifyRegister(window_, sources, 0x231FF, message, 1, &entry);
    // Both ways of getting the list above hand it to the caller, so it is freed here.
    ILFree(list);
    EXPECT_NE(id, 0u);
    ids_.push_back(id);
    return id;
  }

  // Handles the window's messages until the notice came (10 s at most).
  bool waitFor(const ChangeNotice& wanted) {
    // One deadline for the whole wait: unrelated messages wake the loop but do not lengthen the 10
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      // The whole history is searched, not just what came last, so a notice that an earlier wait
      // already dispatched is found at once. The order of two waits thus proves nothing about the
      // order of the notices.
      for (const ChangeNotice& each : notices_)
        if (each == wanted) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      // The queue was emptied above, so this sleeps until new input or the deadline. The time left
      // is above 0 here, so the cast cannot turn a negative number into a very long wait.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
  }

  // Looks at dispatched notices only and pumps nothing itself; a false answer means something only
  // after a waitFor that has brought in the later ones.
  bool heardOf(const std::string& path) const {
    for (const ChangeNotice& each : notices_)
      if (each.path1 == path || each.path2 == path) return true;
    return false;
  }

  HWND window_ = nullptr;
  // Ids that TearDown still has to end. A test that ends one itself must take it out.
  std::vector<ULONG> ids_;
  // In order of arrival, and not emptied between the steps of a test.
  std::vector<ChangeNotice> notices_;
};

// Runs shell_test_peer with the arguments and answers its exit code.
DWORD runShellPeer(const std::string& arguments) {
  // A string of its own, because CreateProcessA takes a writable command line.
  std::string line = "shell_test_peer " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer)) return 99;
  WaitForSingleObject(peer.hProcess, 10000);
  // Each failure gives a code other than 0: 99 when the peer did not start, 98 when its code can't
  // be read, and STILL_ACTIVE (259) when it still runs after the 10 seconds.
  DWORD code = 98;
  GetExitCodeProcess(peer.hProcess, &code);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
  return code;
}

void touchFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // A failed assertion leaves only this helper; the calling test goes on, marked as failed.
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  CloseHandle(file);
}

TEST_F(ChangeListener, AFolderMadeByAnotherProcessBringsMkdir) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  listen("", TRUE, SHCNRF_InterruptLevel | SHCNRF_ShellLevel);
  ASSERT_EQ(runShellPeer("mkdir C:\\Scans\\New"), 0u);
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_MKDIR, "C:\\Scans\\New", ""}));
}

TEST_F(ChangeListener, ChangesInTheFolderAreToldAndDeeperOnesNotWithoutRecursion) {
  ASSERT_TRUE(CreateDirectoryA("C:\\watch", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\other", nullptr));
  // Made outside the watched folder and before listening, as the source of the shell copy further
  // down.
  touchFile("C:\\other\\x.txt");
  listen("C:\\watch", FALSE, SHCNRF_InterruptLevel);
  touchFile("C:\\watch\\a.txt");
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_CREATE, "C:\\watch\\a.txt", ""}));
  // A rename is one notice with the old and the new path, not a delete and a create. Folders,
  // below, have events of their own for the same steps.
  ASSERT_TRUE(MoveFileA("C:\\watch\\a.txt", "C:\\watch\\b.txt"));
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_RENAMEITEM, "C:\\watch\\a.txt", "C:\\watch\\b.txt"}));
  ASSERT_TRUE(DeleteFileA("C:\\watch\\b.txt"));
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_DELETE, "C:\\watch\\b.txt", ""}));
  ASSERT_TRUE(CreateDirectoryA("C:\\watch\\sub", nullptr));
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_MKDIR, "C:\\watch\\sub", ""}));
  ASSERT_TRUE(MoveFileA("C:\\watch\\sub", "C:\\watch\\sub2"));
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_RENAMEFOLDER, "C:\\watch\\sub", "C:\\watch\\sub2"}));
  // A file copied in by the shell is made there (the copy's own temporary
  // file is not seen).
  const std::string from = std::string("C:\\other\\x.txt") + '\0';
  // The shell's path lists end with two NULs: the one added here and the one that c_str() brings.
  const std::string to = std::string("C:\\watch") + '\0';
  SHFILEOPSTRUCTA copy{nullptr, FO_COPY, from.c_str(), to.c_str(), FOF_NOCONFIRMATION, FALSE, nullptr, nullptr};
  ASSERT_EQ(SHFileOperationA(&copy), 0);
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_CREATE, "C:\\watch\\x.txt", ""}));
  // Deeper: not told. The notices come in order, so once the later marker
  // is heardNotices, a notice of the deeper file would have been heardNotices before.
  touchFile("C:\\watch\\sub2\\deep.txt");
  // Made after the deep file in the same process, so its notice marks the point by which the deep
  // one would have been here.
  touchFile("C:\\watch\\marker.txt");
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_CREATE, "C:\\watch\\marker.txt", ""}));
  EXPECT_FALSE(heardOf("C:\\watch\\sub2\\deep.txt"));
  // notices_ still holds everything since the registration, so this also covers the time of the
  // shell's copy.
  for (const ChangeNotice& each : notices_) EXPECT_EQ(each.path1.find(".pnqt-"), std::string::npos) << each.path1;
}

TEST_F(ChangeListener, ADriveAddedAndAFileRewrittenAreTold) {
  // Made before listening, so that the later write is an update of a file that exists.
  touchFile("C:\\report.txt");
  listen("", TRUE, SHCNRF_InterruptLevel);
  // A drive is a folder of the root.
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_e").c_str(), 0700), 0);
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_DRIVEADD, "E:\\", ""}));
  ASSERT_TRUE(CreateDirectoryA("E:\\Photos", nullptr));
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_MKDIR, "E:\\Photos", ""}));
  // OPEN_EXISTING keeps the file and its name: the write must come as SHCNE_UPDATEITEM, not as a
  // file made anew.
  HANDLE file = CreateFileA("C:\\report.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
  CloseHandle(file);
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_UPDATEITEM, "C:\\report.txt", ""}));
  // A folder hidden is an update of it too.
  ASSERT_TRUE(SetFileAttributesA("E:\\Photos", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_UPDATEITEM, "E:\\Photos", ""}));
}

TEST_F(ChangeListener, AnnouncementsOfAnyProcessReachTheShellLevelOnly) {
  ASSERT_TRUE(CreateDirectoryA("C:\\watch", nullptr));
  // The same folder twice, told apart by source and by message number: announcements are expected
  // as kShellChange, changes of the file system as kOtherChange.
  listen("C:\\watch", TRUE, SHCNRF_ShellLevel, kShellChange);
  listen("C:\\watch", TRUE, SHCNRF_InterruptLevel, kOtherChange);
  ASSERT_EQ(runShellPeer("announce 1000 C:\\watch"), 0u);
  EXPECT_TRUE(waitFor({kShellChange, SHCNE_UPDATEDIR, "C:\\watch", ""}));
  ASSERT_TRUE(CreateDirectoryA("C:\\watch\\made", nullptr));
  EXPECT_TRUE(waitFor({kOtherChange, SHCNE_MKDIR, "C:\\watch\\made", ""}));
  // Both waits have passed, so both kinds are in the vector and neither branch is skipped for lack
  // of notices.
  for (const ChangeNotice& each : notices_) {
    if (each.message == kOtherChange) {
      EXPECT_EQ(each.event, SHCNE_MKDIR);
    }
    if (each.message == kShellChange) {
      EXPECT_EQ(each.event, SHCNE_UPDATEDIR);
    }
  }
  // An event not asked for is not posted, an announcement elsewhere neither.
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_PATHA | SHCNF_FLUSH, "C:\\watch", nullptr);
  // SHCNF_FLUSH returns after the notice has been delivered, so the empty queue seen right after
  // it is an answer and no wait is needed.
  SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA | SHCNF_FLUSH, "C:\\elsewhere", nullptr);
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, window_, kShellChange, kShellChange, PM_NOREMOVE));
}

TEST_F(ChangeListener, AFlushedAnnouncementIsPostedWhenTheCallReturns) {
  ASSERT_TRUE(CreateDirectoryA("C:\\watch", nullptr));
  listen("", TRUE, SHCNRF_ShellLevel);
  SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA | SHCNF_FLUSH, "C:\\watch\\new", nullptr);
  MSG message;
  // Peeks once without waiting, which is the point of the test. The announced folder does not
  // exist: the path is told as it was given.
  ASSERT_TRUE(PeekMessageA(&message, window_, kShellChange, kShellChange, PM_REMOVE));
  DispatchMessageA(&message);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (ChangeNotice{kShellChange, SHCNE_MKDIR, "C:\\watch\\new", ""}));
  // By item lists, a rename with both.
  LPITEMIDLIST from = ILCreateFromPathA("C:\\watch");
  // The registration is for the shell level only, so making this folder adds no notice between the
  // two announcements.
  ASSERT_TRUE(CreateDirectoryA("C:\\moved", nullptr));
  LPITEMIDLIST to = ILCreateFromPathA("C:\\moved");
  SHChangeNotify(SHCNE_RENAMEFOLDER, SHCNF_IDLIST | SHCNF_FLUSH, from, to);
  ILFree(from);
  ILFree(to);
  ASSERT_TRUE(PeekMessageA(&message, window_, kShellChange, kShellChange, PM_REMOVE));
  DispatchMessageA(&message);
  EXPECT_EQ(notices_.back(), (ChangeNotice{kShellChange, SHCNE_RENAMEFOLDER, "C:\\watch", "C:\\moved"}));
}

TEST_F(ChangeListener, ARegistrationEndsOnceAndBadOnesAreRefused) {
  const ULONG id = listen("", TRUE, SHCNRF_ShellLevel);
  EXPECT_TRUE(SHChangeNotifyDeregister(id));
  EXPECT_FALSE(SHChangeNotifyDeregister(id));
  // The id is already ended; without this TearDown would end it a third time.
  ids_.clear();
  LPITEMIDLIST desktop = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
  const SHChangeNotifyEntry entry{desktop, TRUE};
  // Each of the three calls has one bad argument: no window, no source, no entry. The error code
  // is read after the last, so it speaks for that one.
  EXPECT_EQ(SHChangeNotifyRegister(nullptr, SHCNRF_ShellLevel, SHCNE_ALLEVENTS, kShellChange, 1, &entry), 0u);
  EXPECT_EQ(SHChangeNotifyRegister(window_, 0, SHCNE_ALLEVENTS, kShellChange, 1, &entry), 0u);
  EXPECT_EQ(SHChangeNotifyRegister(window_, SHCNRF_ShellLevel, SHCNE_ALLEVENTS, kShellChange, 0, &entry), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ILFree(desktop);
  // Nothing is posted after the end.
  SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA | SHCNF_FLUSH, "C:\\x", nullptr);
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, window_, kShellChange, kShellChange, PM_NOREMOVE));
}

}  // namespace
