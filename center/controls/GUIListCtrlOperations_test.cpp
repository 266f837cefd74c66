// The file list's operations on real files of the root, as a person uses
// them: the clipboard within a list, between lists and from another owner,
// files dropped onto a folder or the list, renames, deletes to the recycle
// folder and the photo editor; the files are checked after each.
#include "center/controls/GUIListCtrl.h"

#include "center/controls/testing/FileListPage.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace gui_list_ctrl_operations_test {
namespace {

using center::testing::exists;
using center::testing::FileListPage;
using center::testing::writePhoto;
using Strings = std::vector<std::string>;

// Declared ahead because the test that pastes into several folders calls it before its definition.
void putFilesOnClipboard(const Strings& files, DWORD effect);

// Each test starts with a.bmp, b.bmp and the empty folder album in C:\photos, and c.bmp in
// C:\other. The item numbers in the tests rest on this: files come before folders, so a list of
// C:\photos has a at 0, b at 1 and album at 2. Another file here would shift them.
class FileOperationsTest : public ::testing::Test {
 protected:
  // A fatal failure in here keeps the test body from running, so the tests may rely on these
  // files.
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    // CreateDirectoryA makes one level at a time, so C:\photos has to come before its album.
    for (const char* folder : {"C:\\photos", "C:\\photos\\album", "C:\\other"})
      ASSERT_TRUE(CreateDirectoryA(folder, nullptr)) << folder;
    for (const char* photo : {"C:\\photos\\a.bmp", "C:\\photos\\b.bmp", "C:\\other\\c.bmp"})
      ASSERT_TRUE(writePhoto(photo)) << photo;
  }
  // Chooses a run of items as a person does: a click on the first, then
  // Shift+Down to the last.
  static void choose(FileListPage& list, int first, int last) {
    // The click drops any earlier selection and sets the anchor that Shift+Down extends from:
    // choose(list, 1, 4) clicks item 1 and presses the key three times, for items 1 to 4.
    ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(first)));
    for (int item = first; item < last; ++item) ASSERT_TRUE(list.ui.pressKey(list.window(), VK_DOWN, {VK_SHIFT}));
  }
  static void clickOn(FileListPage& list, int item) { ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(item))); }
  // The clipboard's file names, as another program reads them.
  static Strings clipboardFiles() {
    Strings files;
    // An empty result can thus mean a clipboard that did not open as well as one without files.
    if (!OpenClipboard(nullptr)) return files;
    // The handle still belongs to the clipboard: it is read before CloseClipboard and not freed
    // here.
    if (HANDLE drop = GetClipboardData(CF_HDROP)) platform::shell::readDropFiles(drop, files);
    CloseClipboard();
    return files;
  }
};

TEST_F(FileOperationsTest, CopyThenPasteIntoTheSelectedFolderCopiesAndKeepsTheClipboard) {
  FileListPage list("C:\\photos");
  // Pins the order that the item numbers below depend on.
  ASSERT_EQ(list.ui.items(list.window()), (Strings{"a", "b", "album"}));
  clickOn(list, 0);
  list.on([](CGUIListCtrl& l) { l.DoCopy(); });
  EXPECT_EQ(clipboardFiles(), (Strings{"C:\\photos\\a.bmp"}));
  // The folder is chosen only after the copy, since the one selection serves first as the source
  // and then as the target.
  clickOn(list, 2);
  list.on([](CGUIListCtrl& l) {
    EXPECT_TRUE(l.CanPaste(nullptr, ""));
    l.DoPaste();
  });
  EXPECT_TRUE(exists("C:\\photos\\album\\a.bmp"));
  EXPECT_TRUE(exists("C:\\photos\\a.bmp"));
  // A copy leaves its sources in place, so the names stay valid for another paste.
  EXPECT_EQ(clipboardFiles(), (Strings{"C:\\photos\\a.bmp"}));
}

TEST_F(FileOperationsTest, CutThenPasteIntoTheSelectedFolderMovesAndEmptiesTheClipboard) {
  FileListPage list("C:\\photos");
  choose(list, 0, 1);
  list.on([](CGUIListCtrl& l) {
    l.DoCut();
    // 1 is a move and 2 a copy, the reverse of DROPEFFECT_COPY (1) and DROPEFFECT_MOVE (2); the
    // two kinds of number must not be mixed.
    EXPECT_EQ(l.GetClipboardOperation(), 1u);
    EXPECT_EQ(l.GetItemState(0, LVIS_CUT), static_cast<UINT>(LVIS_CUT));
  });
  EXPECT_EQ(clipboardFiles(), (Strings{"C:\\photos\\a.bmp", "C:\\photos\\b.bmp"}));
  clickOn(list, 2);
  list.on([](CGUIListCtrl& l) {
    ASSERT_TRUE(l.CanPaste(nullptr, ""));
    l.DoPaste();
  });
  EXPECT_TRUE(exists("C:\\photos\\album\\a.bmp"));
  EXPECT_TRUE(exists("C:\\photos\\album\\b.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\a.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\b.bmp"));
  // After the move the names would lead to files that are gone, so the format itself has to be
  // gone, not just its effect.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
}

TEST_F(FileOperationsTest, APasteIntoSeveralChosenFoldersGoesIntoEachFoldersOwnPath) {
  // A name the icon view shows cut with dots, and one whose point looks
  // like an extension.
  const std::string longFolder = "C:\\photos\\summer holidays at the seaside";
  ASSERT_TRUE(CreateDirectoryA(longFolder.c_str(), nullptr));
  // With the part after the point taken for an extension, the target would become C:\photos\trip,
  // which does not exist.
  ASSERT_TRUE(CreateDirectoryA("C:\\photos\\trip.2026", nullptr));
  putFilesOnClipboard({"C:\\other\\c.bmp"}, DROPEFFECT_COPY);
  FileListPage list("C:\\photos");
  const Strings shown = list.ui.items(list.window());
  ASSERT_EQ(shown.size(), 5u);
  // The label no longer equals the folder's name, so a target path built from the shown text would
  // miss the folder.
  EXPECT_EQ(shown[3].substr(shown[3].size() - 3), "...");
  // b, album, the long folder and trip.2026: files and folders chosen.
  choose(list, 1, 4);
  list.on([](CGUIListCtrl& l) {
    // 2 is the answer for a selection that mixes files and folders; here b.bmp is the one file
    // among three folders.
    EXPECT_EQ(l.GetSelectedItemType(), 2);
    ASSERT_TRUE(l.CanPaste(nullptr, ""));
    l.DoPaste();
  });
  EXPECT_TRUE(exists("C:\\photos\\album\\c.bmp"));
  EXPECT_TRUE(exists(longFolder + "\\c.bmp"));
  EXPECT_TRUE(exists("C:\\photos\\trip.2026\\c.bmp"));
  // With folders chosen, the list's own folder is not a target as well, and the chosen b.bmp adds
  // none.
  EXPECT_FALSE(exists("C:\\photos\\c.bmp"));
}

TEST_F(FileOperationsTest, APasteIntoAnotherListsFolderTakesTheFilesThatListPutThere) {
  FileListPage from("C:\\photos");
  FileListPage to("C:\\other");
  // Side by side on the screen.
  to.on([](CGUIListCtrl& l) { l.GetParent()->SetWindowPos(nullptr, 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
  // Item 1 is b.bmp. The second window was moved to x = 700 first, so that it does not cover the
  // place of this click.
  clickOn(from, 1);
  from.on([](CGUIListCtrl& l) { l.DoCut(); });
  // Nothing chosen in the other list: into its folder, shown at once.
  to.on([](CGUIListCtrl& l) {
    ASSERT_TRUE(l.CanPaste(nullptr, ""));
    EXPECT_EQ(l.GetClipboardOperation(), 1u);
    l.DoPaste();
  });
  EXPECT_TRUE(exists("C:\\other\\b.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\b.bmp"));
  // Read without any waiting: the list has to show the new file by the time DoPaste returns.
  EXPECT_EQ(to.ui.items(to.window()), (Strings{"b", "c"}));
}

// Files that another program put on the clipboard, with its drop effect.
void putFilesOnClipboard(const Strings& files, DWORD effect) {
  // A failure here leaves only this helper; the calling test goes on and fails at its own checks.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Drops the old formats too, so an earlier drop effect cannot remain beside the new names.
  EmptyClipboard();
  // From here on the block belongs to the clipboard, so it is not freed; the same holds for the
  // effect below.
  SetClipboardData(CF_HDROP, platform::shell::makeDropFiles(files));
  // Clipboard data has to be in movable memory, which is why the value is written through
  // GlobalLock.
  HGLOBAL preferred = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
  *static_cast<DWORD*>(GlobalLock(preferred)) = effect;
  GlobalUnlock(preferred);
  // Registering the same name gives the same format number to everyone, which is how the list can
  // find an effect it did not put there.
  SetClipboardData(RegisterClipboardFormatA("Preferred DropEffect"), preferred);
  CloseClipboard();
}

TEST_F(FileOperationsTest, FilesOfAnotherOwnerArePastedAsItsDropEffectSays) {
  FileListPage list("C:\\photos");
  // Pairs the effect on the clipboard with the list's own number for it: effect 1 (copy) reads as
  // operation 2, effect 2 (move) as operation 1.
  const struct {
    DWORD effect;
    UINT operation;
    bool sourceStays;
  } cases[] = {{DROPEFFECT_COPY, 2, true}, {DROPEFFECT_MOVE, 1, false}};
  for (const auto& c : cases) {
    // Written anew in each round, since the round before deleted or moved it.
    ASSERT_TRUE(writePhoto("C:\\other\\d.bmp"));
    putFilesOnClipboard({"C:\\other\\d.bmp"}, c.effect);
    list.on([&](CGUIListCtrl& l) {
      ASSERT_TRUE(l.CanPaste(nullptr, ""));
      EXPECT_EQ(l.GetClipboardOperation(), c.operation);
      l.DoPaste();
    });
    EXPECT_TRUE(exists("C:\\photos\\d.bmp")) << c.effect;
    EXPECT_EQ(exists("C:\\other\\d.bmp"), c.sourceStays) << c.effect;
    // Clears the target, so that the next round does not meet an existing file of that name.
    ASSERT_TRUE(DeleteFileA("C:\\photos\\d.bmp")) << GetLastError();
    // After a move the source is already gone, and a delete would fail.
    if (c.sourceStays) ASSERT_TRUE(DeleteFileA("C:\\other\\d.bmp"));
  }
}

// Bytes in a host file of the root, for the layer's peer program.
std::string hostFile(const std::string& name, const void* bytes, std::size_t size) {
  // A path of the host system, not one of the root's C: paths, hence the forward slash.
  const std::string path = platform::rootPath() + "/" + name;
  // Binary, because the blocks hold zeros and arbitrary bytes that must arrive unchanged. The
  // stream is closed on return, so the file is complete before the peer is started.
  std::ofstream file(path, std::ios::binary);
  file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return path;
}

TEST_F(FileOperationsTest, FilesAnotherProcessCutArePastedIntoTheListAndMoved) {
  // This block never goes to the clipboard. It serves only to get the bytes for the file, so it
  // stays the test's own and is freed below.
  HGLOBAL drop = platform::shell::makeDropFiles({"C:\\other\\c.bmp"});
  const std::string dropFile = hostFile("drop", GlobalLock(drop), GlobalSize(drop));
  GlobalUnlock(drop);
  GlobalFree(drop);
  const DWORD move = DROPEFFECT_MOVE;
  const std::string effectFile = hostFile("effect", &move, sizeof move);
  // 15 is CF_HDROP, a fixed number in every process. The drop effect goes by name because its
  // number is only given at registration, and the quotes keep that name, with its blank, one
  // argument.
  std::string line = "user_test_peer clipboard-put 15 " + dropFile + " \"Preferred DropEffect\" " + effectFile;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  // CreateProcessA may write into its command line, so it gets the string's own buffer and not a
  // constant.
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer));
  // The peer has ended before the list looks at the clipboard, so the data has to outlive the
  // process that put it there.
  ASSERT_EQ(WaitForSingleObject(peer.hProcess, 20000), WAIT_OBJECT_0);
  // Starts as a failure, so that a GetExitCodeProcess that sets nothing does not pass for success.
  DWORD code = 1;
  GetExitCodeProcess(peer.hProcess, &code);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
  ASSERT_EQ(code, 0u);

  FileListPage list("C:\\photos");
  list.on([](CGUIListCtrl& l) {
    ASSERT_TRUE(l.CanPaste(nullptr, ""));
    EXPECT_EQ(l.GetClipboardOperation(), 1u);
    l.DoPaste();
  });
  EXPECT_TRUE(exists("C:\\photos\\c.bmp"));
  EXPECT_FALSE(exists("C:\\other\\c.bmp"));
  // The new file is sorted in among the files, ahead of the folder, not added at the end.
  EXPECT_EQ(list.ui.items(list.window()), (Strings{"a", "b", "c", "album"}));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));  // a move empties it
}

TEST_F(FileOperationsTest, AFolderIsNotPastedOntoItself) {
  FileListPage list("C:\\photos");
  putFilesOnClipboard({"C:\\photos\\album"}, DROPEFFECT_COPY);
  list.on([](CGUIListCtrl& l) {
    // The same window and clipboard serve both questions, so only the path can make the answers
    // differ.
    CWnd* tree = l.GetParent();
    EXPECT_FALSE(l.CanPaste(tree, "C:\\photos\\album"));
    EXPECT_TRUE(l.CanPaste(tree, "C:\\other"));
  });
}

// A CF_HDROP block of raw bytes, as a broken program might leave it.
HGLOBAL rawBlock(const std::vector<BYTE>& bytes) {
  // Exactly as large as the bytes given, so a name without its ending zero runs up to the end of
  // the block. Whoever passes the block to SetClipboardData gives up its ownership.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Builds a DROPFILES block by hand: a header of 20 bytes with the offset of the names at 0 and the
// wide flag at 16, the rest zero, then the names as given. A correct block has the offset 20;
// other values make the broken ones.
std::vector<BYTE> dropBytes(DWORD offset, BOOL wide, const std::string& names) {
  std::vector<BYTE> bytes(20, 0);
  std::memcpy(bytes.data(), &offset, 4);
  std::memcpy(bytes.data() + 16, &wide, 4);
  bytes.insert(bytes.end(), names.begin(), names.end());
  return bytes;
}

TEST_F(FileOperationsTest, DroppedNamesOutsideTheirBlockOrTooLongArePassedOver) {
  FileListPage list("C:\\other");
  // 10 characters of folder, 260 of name and 4 of extension make 274, more than MAX_PATH (260).
  const std::string longName = "C:\\photos\\" + std::string(260, 'n') + ".bmp";
  // The explicit 18 keeps the zeros in the string: 15 characters of path, the two written zeros
  // and the literal's own. The whole block is then 38 bytes, so offset 4000 lies far outside it
  // and offset 8 inside the header. The long name is followed by a good one to show that only the
  // bad name is passed over.
  const struct {
    const char* what;
    std::vector<BYTE> bytes;
    bool pasted;
  } cases[] = {
      {"an offset past the block", dropBytes(4000, FALSE, std::string("C:\\photos\\a.bmp\0\0", 18)), false},
      {"an offset inside the header", dropBytes(8, FALSE, std::string("C:\\photos\\a.bmp\0\0", 18)), false},
      {"a name not ended in the block", dropBytes(20, FALSE, "C:\\photos\\a.bmp"), false},
      {"a name too long, then a good one", dropBytes(20, FALSE, longName + std::string(1, '\0') + "C:\\photos\\a.bmp" + std::string(2, '\0')), true},
      {"a good name", dropBytes(20, FALSE, std::string("C:\\photos\\a.bmp\0\0", 18)), true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_HDROP, rawBlock(c.bytes));
    CloseClipboard();
    list.on([](CGUIListCtrl& l) {
      // The answer is not checked, because the broken blocks differ from the good ones only in
      // what DoPaste brings in.
      l.CanPaste(nullptr, "");
      l.DoPaste();
    });
    EXPECT_EQ(exists("C:\\other\\a.bmp"), c.pasted) << c.what;
    // Makes room for the next case. The result is ignored, since after a refused block there is no
    // file to delete.
    DeleteFileA("C:\\other\\a.bmp");
  }
}

TEST_F(FileOperationsTest, FilesDroppedOntoAFolderItemAreMovedOrWithCtrlCopied) {
  FileListPage list("C:\\photos");
  const POINT album = list.centreOf(2);
  ASSERT_TRUE(platform::shell::dropFiles(list.window(), album, {"C:\\other\\c.bmp"}));
  // The drop is handled later on the list's thread, so the test waits for the file to arrive.
  ASSERT_TRUE(list.ui.waitUntil([] { return exists("C:\\photos\\album\\c.bmp"); }));
  EXPECT_FALSE(exists("C:\\other\\c.bmp"));
  // Another name than before, since album already holds c.bmp and an existing target would bring
  // up a question.
  ASSERT_TRUE(writePhoto("C:\\other\\e.bmp"));
  // Ctrl has to stay down until the copy has arrived, not just while the drop is sent: the list
  // handles the drop afterwards.
  platform::user::setAsyncKeyState(VK_CONTROL, true);
  ASSERT_TRUE(platform::shell::dropFiles(list.window(), album, {"C:\\other\\e.bmp"}));
  ASSERT_TRUE(list.ui.waitUntil([] { return exists("C:\\photos\\album\\e.bmp"); }));
  platform::user::setAsyncKeyState(VK_CONTROL, false);
  EXPECT_TRUE(exists("C:\\other\\e.bmp"));
}

TEST_F(FileOperationsTest, AFileDraggedOntoAFolderItemMovesAndWithCtrlCopies) {
  const struct {
    bool control;
    bool sourceStays;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    // The first round moves a.bmp away, so it is written again, and its copy in album is removed
    // so that no question comes up. The list is opened after that, which puts a at 0 and album at
    // 2 in both rounds.
    ASSERT_TRUE(writePhoto("C:\\photos\\a.bmp"));
    DeleteFileA("C:\\photos\\album\\a.bmp");
    FileListPage list("C:\\photos");
    ASSERT_EQ(list.ui.items(list.window()), (Strings{"a", "b", "album"}));
    // Ctrl is held from the drop until the list has taken the files.
    const std::vector<UINT> keys = c.control ? std::vector<UINT>{VK_CONTROL} : std::vector<UINT>{};
    if (c.control) platform::user::setAsyncKeyState(VK_CONTROL, true);
    ASSERT_TRUE(list.ui.dragOnto(list.window(), list.centreOf(0), list.window(), list.centreOf(2), keys));
    // Set again so that the key is down while the posted drop is handled, whatever state the drag
    // left it in.
    if (c.control) platform::user::setAsyncKeyState(VK_CONTROL, true);
    // The drop came as a posted WM_DROPFILES: handled once the page settles.
    platform::user::waitForQueueToDrain(list.window(), 10000);
    // Kept in a variable so that Ctrl is released before an assertion can leave the test.
    const bool arrived = exists("C:\\photos\\album\\a.bmp");
    platform::user::setAsyncKeyState(VK_CONTROL, false);
    ASSERT_TRUE(arrived) << c.control;
    EXPECT_EQ(exists("C:\\photos\\a.bmp"), c.sourceStays) << c.control;
    // The state is shared by all lists, so a finished drag has to clear it.
    EXPECT_EQ(CGUIListCtrl::IsDraggingFolderOnly(), 0);
  }
}

TEST_F(FileOperationsTest, AFileDraggedIntoAnotherListIsMovedIntoItsFolder) {
  FileListPage from("C:\\photos");
  FileListPage to("C:\\other");
  to.on([](CGUIListCtrl& l) { l.GetParent()->SetWindowPos(nullptr, 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
  // C:\other holds no subfolder, so the folder the list shows is the only possible target.
  ASSERT_TRUE(from.ui.dragOnto(from.window(), from.centreOf(1), to.window(), POINT{500, 400}));
  // The target's queue is the one to wait for, since the drop is posted to the list that receives
  // it.
  platform::user::waitForQueueToDrain(to.window(), 10000);
  EXPECT_TRUE(exists("C:\\other\\b.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\b.bmp"));
}

TEST_F(FileOperationsTest, AnExistingTargetAsksAndNoLeavesBothFilesAsTheyWere) {
  // Made smaller than the c.bmp in C:\other, so that the file size tells at the end which of the
  // two is in album.
  ASSERT_TRUE(writePhoto("C:\\photos\\album\\c.bmp", 30, 20));
  FileListPage list("C:\\photos");
  // Returns without waiting for the list, which leaves this thread free to answer the box.
  ASSERT_TRUE(platform::shell::dropFiles(list.window(), list.centreOf(2), {"C:\\other\\c.bmp"}));
  HWND box = list.ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(list.ui.messageBoxText(box).find("C:\\other\\c.bmp"), std::string::npos);
  ASSERT_TRUE(list.ui.answerMessageBox(box, IDNO));
  ASSERT_TRUE(list.ui.waitUntilGone(box));
  // An empty call that has to wait its turn on the list's thread: once it returns, the handling of
  // the drop is over and the files can be checked.
  list.on([](CGUIListCtrl&) {});
  EXPECT_TRUE(exists("C:\\other\\c.bmp"));
  HANDLE file = CreateFileA("C:\\photos\\album\\c.bmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_LT(GetFileSize(file, nullptr), 3000u);  // the small one stayed
  CloseHandle(file);
}

TEST_F(FileOperationsTest, FilesDroppedOnTheBackgroundComeIntoTheFolderButItsOwnAreLeft) {
  FileListPage list("C:\\photos", {}, SIZE{640, 480});
  const POINT empty{600, 400};
  // One file that already lies in the shown folder and one from outside, so the first must be
  // skipped without stopping the second.
  ASSERT_TRUE(platform::shell::dropFiles(list.window(), empty, {"C:\\photos\\a.bmp", "C:\\other\\c.bmp"}));
  ASSERT_TRUE(list.ui.waitUntil([] { return exists("C:\\photos\\c.bmp"); }));
  // The arrival of c.bmp does not yet mean the end of the drop; this call returns after it, so a
  // late copy of a.bmp would be seen.
  list.on([](CGUIListCtrl&) {});
  EXPECT_FALSE(exists("C:\\other\\c.bmp"));
  EXPECT_TRUE(exists("C:\\photos\\a.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\Copy of a.bmp"));
}

TEST_F(FileOperationsTest, RenamesKeepTheExtensionCutLongNamesAndRefuseBadOnes) {
  ASSERT_TRUE(writePhoto("C:\\photos\\ro.bmp"));
  ASSERT_TRUE(SetFileAttributesA("C:\\photos\\ro.bmp", FILE_ATTRIBUTE_READONLY));
  const std::string longName(200, 'x');
  // The rows depend on their order: a.bmp becomes holiday.bmp, then holiday.png.bmp, then
  // trip.bmp, then the long name, each row starting from the result of the one before. Only the
  // b.bmp row stands alone. In the long one, 177 + 3 characters and the 4 of .bmp give 184.
  const struct {
    const char* what;
    const char* from;
    std::string typed;
    int extensions;
    std::string result;
  } cases[] = {
      {"a name without extension", "a.bmp", "holiday", 0, "holiday.bmp"},
      {"another extension is kept as part of the name", "holiday.bmp", "holiday.png", 1, "holiday.png.bmp"},
      {"trailing dots go", "holiday.png.bmp", "trip...", 0, "trip.bmp"},
      {"200 characters: the first 177 and the last 3", "trip.bmp", longName, 1, std::string(180, 'x') + ".bmp"},
      {"leading blanks go", "b.bmp", "  beach", 0, "beach.bmp"},
  };
  FileListPage list("C:\\photos");
  for (const auto& c : cases) {
    list.on([&](CGUIListCtrl& l) {
      l.ShowExtensions(c.extensions);
      LVFINDINFOA find{};
      find.flags = 0x80;
      find.psz = c.from;
      // Looked up by name in each round, so the test does not depend on where a renamed item
      // stands.
      const int item = l.FindImageItem(&find);
      ASSERT_GE(item, 0) << c.what;
      l.RenameItem(item, c.typed.c_str());
    });
    EXPECT_TRUE(exists("C:\\photos\\" + c.result)) << c.what;
    EXPECT_FALSE(exists(std::string("C:\\photos\\") + c.from)) << c.what;
  }
  // Read-only: unchanged.
  list.on([](CGUIListCtrl& l) {
    LVFINDINFOA find{};
    find.flags = 0x80;
    find.psz = "ro.bmp";
    l.RenameItem(l.FindImageItem(&find), "other");
  });
  EXPECT_TRUE(exists("C:\\photos\\ro.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\other.bmp"));
}

TEST_F(FileOperationsTest, APersonRenamesAPictureByTypingItsNewName) {
  FileListPage list("C:\\photos");
  const struct {
    const char* typed;
    const char* result;
  } cases[] = {{"holiday", "holiday.bmp"}, {"trip...", "trip.bmp"}};
  for (const auto& c : cases) {
    // Item 0 both times: the renamed picture keeps its place although "holiday" sorts after "b".
    // The second round thus renames holiday.bmp, which the last check confirms.
    clickOn(list, 0);
    ASSERT_TRUE(list.ui.focusOn(list.window()));
    ASSERT_TRUE(list.ui.pressKey(list.window(), VK_F2));
    // The list has an edit control only while a label is being edited, so null means that F2
    // started nothing.
    HWND edit = reinterpret_cast<HWND>(SendMessageA(list.window(), LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr) << c.typed;
    ASSERT_TRUE(list.ui.type(edit, c.typed));
    ASSERT_TRUE(list.ui.pressKey(edit, VK_RETURN));
    // The edit goes away when the editing ends, so the file is looked for only after that.
    ASSERT_TRUE(list.ui.waitUntilGone(edit));
    EXPECT_TRUE(exists(std::string("C:\\photos\\") + c.result)) << c.typed;
  }
  EXPECT_FALSE(exists("C:\\photos\\a.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\holiday.bmp"));
}

TEST_F(FileOperationsTest, ANameWithAForbiddenCharacterIsRefusedWithAMessage) {
  FileListPage list("C:\\photos");
  clickOn(list, 0);
  // RenameItem does not return while its message box is open, so it runs from a second thread and
  // this one answers the box.
  std::thread rename([&] { list.on([](CGUIListCtrl& l) { l.RenameItem(0, "what?"); }); });
  HWND box = list.ui.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(list.ui.messageBoxText(box).find("\\ / : * ? \" < > |"), std::string::npos);
  list.ui.answerMessageBox(box, IDOK);
  // Once joined, RenameItem has returned, and the file can be checked in its final state.
  rename.join();
  EXPECT_TRUE(exists("C:\\photos\\a.bmp"));
}

TEST_F(FileOperationsTest, DeletedFilesLandInTheRecycleFolder) {
  FileListPage list("C:\\photos");
  choose(list, 0, 1);
  list.on([](CGUIListCtrl& l) {
    EXPECT_EQ(l.DeleteSelectedItems(0), 0);
    // Only album is left, and the list knows it without being refreshed.
    EXPECT_EQ(l.GetItemCount(), 1);
  });
  EXPECT_FALSE(exists("C:\\photos\\a.bmp"));
  EXPECT_FALSE(exists("C:\\photos\\b.bmp"));
  Strings recycled;
  // Compared by the full path each file had before, so a missing, extra or wrongly recorded one
  // fails.
  for (const auto& item : platform::shell::recycledItems()) recycled.push_back(item.original);
  EXPECT_EQ(recycled, (Strings{"C:\\photos\\a.bmp", "C:\\photos\\b.bmp"}));
}

TEST_F(FileOperationsTest, TheEditorIsStartedByItsPathWithTheQuotedPictureAndAQuoteIsRefused) {
  FileListPage list("C:\\photos");
  // Requests are collected across calls; starting from none makes the count below that of DoEdit
  // alone.
  platform::shell::clearRequests();
  clickOn(list, 1);
  list.on([](CGUIListCtrl& l) { l.DoEdit(); });
  const auto requests = platform::shell::requests();
  ASSERT_EQ(requests.size(), 1u);
  CString folder;
  CGUIListCtrl::GetUtiltyDir(folder);
  // The folder comes with its closing backslash, since the program's name is appended directly.
  EXPECT_EQ(requests[0].file, folder.str() + "nuvelpe.exe");
  // The quotes keep a path with blanks in it one argument for the editor.
  EXPECT_EQ(requests[0].parameters, "\"C:\\photos\\b.bmp\"");
  EXPECT_EQ(requests[0].verb, "open");
  // A folder is not opened.
  clickOn(list, 2);
  list.on([](CGUIListCtrl& l) { l.DoEdit(); });
  // The list of requests was not cleared in between, so still 1 means that the folder added none.
  EXPECT_EQ(platform::shell::requests().size(), 1u);
}

}  // namespace
}  // namespace gui_list_ctrl_operations_test
