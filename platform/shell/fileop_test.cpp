/*
 * Runs SHFileOperationA against a small tree on drive C and checks the outcome: the result code,
 * the aborted flag, the file contents, the message boxes logged and the recycle folder. A table of
 * cases covers copy, move, delete and rename, and separate tests cover target lists, collisions,
 * refused requests, links leading out of the root and a box answered from another thread. Contents
 * are read on the host through hostOf, not through the file operation under test. The "messagebox"
 * setting must be made before the operation that asks, and the message box log grows during a
 * test, so later checks see earlier questions too.
 */
#include "platform/files/files.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The check is EXPECT, not ASSERT, because a fatal assertion needs a function returning void.
// After a failure the caller goes on with whatever path was filled in.
std::string hostOf(const std::string& windows) {
  std::string path;
  EXPECT_EQ(platform::toHostPath(windows, path), ERROR_SUCCESS) << windows;
  return path;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// operation sees the whole text. An existing file is cut to the new text; a missing parent folder
// is not made.
void putFile(const std::string& windows, const std::string& text) {
  std::ofstream(hostOf(windows), std::ios::binary) << text;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test goes on and
// fails at a later check.
void newFolder(const std::string& windows) { ASSERT_TRUE(CreateDirectoryA(windows.c_str(), nullptr)) << windows; }

// The text of a file, or "<none>" when it is not there.
std::string textOf(const std::string& windows) {
  std::ifstream in(hostOf(windows), std::ios::binary);
  if (!in) return "<none>";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Asks through the Windows call, so a file and a folder both count as there, and so does nothing
// whose attributes cannot be read.
bool isThere(const std::string& windows) { return GetFileAttributesA(windows.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The captions of the message boxes shown so far.
std::vector<std::string> captionsAsked() {
  std::vector<std::string> captions;
  std::ifstream log(platform::rootPath() + "/user/messageboxes.log");
  // The caption is the part of a log line before the first tab; a line without a tab is taken
  // whole. When there is no log yet the loop does not run, and the empty list means that nothing
  // was asked.
  std::string line;
  while (std::getline(log, line)) captions.push_back(line.substr(0, line.find('\t')));
  return captions;
}

// A double-NUL list of names.
std::string nameList(const std::vector<std::string>& names) {
  // The names {"a", "b"} become a, NUL, b, NUL, NUL. The string counts its NULs, so the list must
  // stay a std::string: a trip through a plain C string would cut it after the first name.
  std::string out;
  for (const auto& name : names) out += name + '\0';
  return out + '\0';
}

// The two name strings hold embedded NULs and are expected in the form nameList makes. An empty
// target string stands for no target at all.
struct Request {
  UINT func;
  std::string from;
  std::string to;
  FILEOP_FLAGS flags;
};

// Hands the request over and returns the raw result. The structure borrows pointers into the
// request's strings, so the request must live until the call returns; a temporary written in the
// argument does.
int runOperation(const Request& request, BOOL* aborted = nullptr) {
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = request.func;
  operation.pFrom = request.from.c_str();
  // The size is tested, not the first character: a target list is passed on even if it begins with
  // NUL, while a string of no characters becomes a null pTo, as the delete cases need.
  operation.pTo = request.to.empty() ? nullptr : request.to.c_str();
  operation.fFlags = request.flags;
  // 7 is neither TRUE nor FALSE, so a call that never writes the flag fails the comparison with
  // either value.
  operation.fAnyOperationsAborted = 7;
  const int result = SHFileOperationA(&operation);
  if (aborted) *aborted = operation.fAnyOperationsAborted;
  return result;
}

// C:\src holds a.txt ("alpha") and sub\b.txt ("beta"); C:\dst is empty.
void makeSourceTree() {
  // The order matters: CreateDirectoryA makes one level only, so C:\src comes before C:\src\sub,
  // and putFile needs its folder to be there.
  newFolder("C:\\src");
  newFolder("C:\\src\\sub");
  newFolder("C:\\dst");
  putFile("C:\\src\\a.txt", "alpha");
  putFile("C:\\src\\sub\\b.txt", "beta");
}

// One line of the table of the four operations: the request, what the
// person answers, and what must be true after.
struct OperationCase {
  // Also becomes the test's name, with other characters turned into underscores, so two names must
  // still differ after that change.
  const char* name;
  Request request;
  const char* existing;  // a target made beforehand ("" none), holding "old"
  const char* answer;    // the root's answer to every message box
  int result;
  // Compared as a whole, so an extra question, a missing one or a changed order fails the case.
  std::vector<std::string> questions;  // captions asked, in order
  std::vector<std::pair<std::string, std::string>> files;  // path, contents ("<none>": absent)
  // A folder sent to the recycle folder is one entry under its own path; the files in it are not
  // listed separately.
  std::vector<std::string> recycled;  // original paths in the recycle folder
  BOOL aborted;
};

// The rows fix how flags and answers combine. FOF_SILENT does not suppress questions, while
// FOF_NOCONFIRMATION does. Answering "no" to a replacement skips the file and returns 0 with the
// aborted flag set, but "cancel" there, or "no" to a delete, returns ERROR_CANCELLED. A rename
// onto a taken name is an error, not a question, and leaves the flag FALSE.
const OperationCase kOperations[] = {
    // ---- copy
    {"copy, no confirmation", {FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_NOCONFIRMATION}, "", "", 0,
     {}, {{"C:\\dst\\a.txt", "alpha"}, {"C:\\src\\a.txt", "alpha"}}, {}, FALSE},
    {"copy of a folder, silent", {FO_COPY, nameList({"C:\\src"}), nameList({"C:\\dst"}), FOF_SILENT}, "", "", 0, {},
     {{"C:\\dst\\src\\a.txt", "alpha"}, {"C:\\dst\\src\\sub\\b.txt", "beta"}, {"C:\\src\\sub\\b.txt", "beta"}}, {},
     FALSE},
    {"copy, undo", {FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION}, "",
     "", 0, {}, {{"C:\\dst\\a.txt", "alpha"}}, {}, FALSE},
    {"copy onto an existing file, silent, answered no", {FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_SILENT},
     "C:\\dst\\a.txt", "no", 0, {"Confirm File Replace"}, {{"C:\\dst\\a.txt", "old"}}, {}, TRUE},
    {"copy onto an existing file, answered yes", {FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst\\a.txt"}), 0},
     "C:\\dst\\a.txt", "yes", 0, {"Confirm File Replace"}, {{"C:\\dst\\a.txt", "alpha"}}, {}, FALSE},
    {"copy onto an existing file, no confirmation",
     {FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_NOCONFIRMATION}, "C:\\dst\\a.txt", "", 0, {},
     {{"C:\\dst\\a.txt", "alpha"}}, {}, FALSE},
    {"copy onto an existing file, cancelled", {FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), 0},
     "C:\\dst\\a.txt", "cancel", ERROR_CANCELLED, {"Confirm File Replace"}, {{"C:\\dst\\a.txt", "old"}}, {}, TRUE},
    // ---- move
    {"move, no confirmation", {FO_MOVE, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_NOCONFIRMATION}, "", "", 0,
     {}, {{"C:\\dst\\a.txt", "alpha"}, {"C:\\src\\a.txt", "<none>"}}, {}, FALSE},
    {"move of a folder, silent", {FO_MOVE, nameList({"C:\\src\\sub"}), nameList({"C:\\dst"}), FOF_SILENT}, "", "", 0, {},
     {{"C:\\dst\\sub\\b.txt", "beta"}, {"C:\\src\\sub\\b.txt", "<none>"}}, {}, FALSE},
    {"move, undo", {FO_MOVE, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst\\c.txt"}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION},
     "", "", 0, {}, {{"C:\\dst\\c.txt", "alpha"}, {"C:\\src\\a.txt", "<none>"}}, {}, FALSE},
    {"move onto an existing file, silent, answered yes", {FO_MOVE, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_SILENT},
     "C:\\dst\\a.txt", "yes", 0, {"Confirm File Replace"}, {{"C:\\dst\\a.txt", "alpha"}, {"C:\\src\\a.txt", "<none>"}},
     {}, FALSE},
    {"move onto an existing file, answered no", {FO_MOVE, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), 0},
     "C:\\dst\\a.txt", "no", 0, {"Confirm File Replace"}, {{"C:\\dst\\a.txt", "old"}, {"C:\\src\\a.txt", "alpha"}}, {},
     TRUE},
    {"move onto an existing file, no confirmation",
     {FO_MOVE, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR},
     "C:\\dst\\a.txt", "", 0, {}, {{"C:\\dst\\a.txt", "alpha"}, {"C:\\src\\a.txt", "<none>"}}, {}, FALSE},
    // ---- delete
    {"delete, no confirmation", {FO_DELETE, nameList({"C:\\src\\a.txt"}), "", FOF_NOCONFIRMATION}, "", "", 0, {},
     {{"C:\\src\\a.txt", "<none>"}, {"C:\\src\\sub\\b.txt", "beta"}}, {}, FALSE},
    {"delete, silent, still asked", {FO_DELETE, nameList({"C:\\src\\a.txt"}), "", FOF_SILENT}, "", "yes", 0,
     {"Confirm File Delete"}, {{"C:\\src\\a.txt", "<none>"}}, {}, FALSE},
    {"delete, answered no", {FO_DELETE, nameList({"C:\\src\\a.txt"}), "", FOF_SILENT}, "", "no", ERROR_CANCELLED,
     {"Confirm File Delete"}, {{"C:\\src\\a.txt", "alpha"}}, {}, TRUE},
    {"delete, undo", {FO_DELETE, nameList({"C:\\src\\a.txt", "C:\\src\\sub"}), "", FOF_ALLOWUNDO | FOF_NOCONFIRMATION}, "",
     "", 0, {}, {{"C:\\src\\a.txt", "<none>"}, {"C:\\src\\sub\\b.txt", "<none>"}}, {"C:\\src\\a.txt", "C:\\src\\sub"},
     FALSE},
    {"delete of a folder with its files, asked once", {FO_DELETE, nameList({"C:\\src"}), "", FOF_ALLOWUNDO}, "", "yes", 0,
     {"Confirm Folder Delete"}, {{"C:\\src\\a.txt", "<none>"}}, {"C:\\src"}, FALSE},
    {"delete of several, asked once", {FO_DELETE, nameList({"C:\\src\\a.txt", "C:\\src\\sub"}), "", 0}, "", "yes", 0,
     {"Confirm Multiple File Delete"}, {{"C:\\src\\a.txt", "<none>"}, {"C:\\src\\sub\\b.txt", "<none>"}}, {}, FALSE},
    // ---- rename
    {"rename, no confirmation", {FO_RENAME, nameList({"C:\\src\\a.txt"}), nameList({"C:\\src\\c.txt"}), FOF_NOCONFIRMATION},
     "", "", 0, {}, {{"C:\\src\\c.txt", "alpha"}, {"C:\\src\\a.txt", "<none>"}}, {}, FALSE},
    {"rename of a folder to a bare name, silent", {FO_RENAME, nameList({"C:\\src\\sub"}), nameList({"inner"}), FOF_SILENT}, "",
     "", 0, {}, {{"C:\\src\\inner\\b.txt", "beta"}}, {}, FALSE},
    {"rename, undo", {FO_RENAME, nameList({"C:\\src\\a.txt"}), nameList({"C:\\src\\A.TXT"}), FOF_ALLOWUNDO}, "", "", 0, {},
     {{"C:\\src\\A.TXT", "alpha"}}, {}, FALSE},
    {"rename onto an existing name", {FO_RENAME, nameList({"C:\\src\\a.txt"}), nameList({"C:\\src\\c.txt"}), FOF_SILENT},
     "C:\\src\\c.txt", "ok", ERROR_ALREADY_EXISTS, {"Error Renaming File or Folder"},
     {{"C:\\src\\c.txt", "old"}, {"C:\\src\\a.txt", "alpha"}}, {}, FALSE},
    {"rename onto an existing name, no error shown",
     {FO_RENAME, nameList({"C:\\src\\a.txt"}), nameList({"C:\\src\\c.txt"}), FOF_NOERRORUI | FOF_NOCONFIRMATION},
     "C:\\src\\c.txt", "", ERROR_ALREADY_EXISTS, {}, {{"C:\\src\\c.txt", "old"}}, {}, FALSE},
};

// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// OperationCase; otherwise a failure would print the case as raw bytes.
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

class FileOperationTable : public ::testing::TestWithParam<OperationCase> {};

// Each case builds the tree, places the existing target, sets the answer, and only then runs the
// request. The checks after it are non-fatal, so one run reports every difference of a case.
TEST_P(FileOperationTable, DoesWhatWasAskedAndAsksWhatItMust) {
  const OperationCase& c = GetParam();
  makeSourceTree();
  // Comes after makeSourceTree because the targets lie in C:\dst or C:\src, which must exist
  // first.
  if (*c.existing) putFile(c.existing, "old");
  // A question nobody expected is cancelled, and shows in the log.
  platform::setRootSetting("messagebox", *c.answer ? c.answer : "cancel");
  BOOL aborted = 7;
  EXPECT_EQ(runOperation(c.request, &aborted), c.result);
  EXPECT_EQ(aborted, c.aborted);
  EXPECT_EQ(captionsAsked(), c.questions);
  for (const auto& [path, text] : c.files) EXPECT_EQ(textOf(path), text) << path;
  std::vector<std::string> recycled;
  for (const auto& item : platform::shell::recycledItems()) {
    recycled.push_back(item.original);
    struct stat st {};
    // lstat looks at the entry itself, so a recycled link would count as present whatever it leads
    // to.
    EXPECT_EQ(::lstat(item.hostPath.c_str(), &st), 0) << item.hostPath;
  }
  EXPECT_EQ(recycled, c.recycled);
}

// Test names may hold only letters, digits and underscores, so "copy, undo" becomes "copy__undo":
// the comma and the space give one underscore each.
INSTANTIATE_TEST_SUITE_P(FourOperations, FileOperationTable, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<OperationCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(FileOperationTest, TheRecycledFileKeepsItsContents) {
  makeSourceTree();
  ASSERT_EQ(runOperation({FO_DELETE, nameList({"C:\\src\\a.txt"}), "", FOF_ALLOWUNDO | FOF_NOCONFIRMATION}), 0);
  const auto items = platform::shell::recycledItems();
  // Fatal, because items[0] below would be out of range if nothing had been recycled.
  ASSERT_EQ(items.size(), 1u);
  std::ifstream in(items[0].hostPath);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "alpha");
  // The file is stored under a new name that keeps the extension, so the original path has to come
  // from the item's record and not from the stored name.
  EXPECT_EQ(std::filesystem::path(items[0].hostPath).filename(), "Dc1.txt");
}

TEST(FileOperationTest, SeveralSourcesGoToTheirOwnTargetsOrIntoANewFolder) {
  makeSourceTree();
  // A second file beside a.txt lets the lists below hold two sources, and shows that the pattern
  // takes more than one file.
  putFile("C:\\src\\c.txt", "gamma");
  // One target each.
  ASSERT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\a.txt", "C:\\src\\c.txt"}), nameList({"C:\\dst\\1.txt", "C:\\dst\\2.txt"}),
                 FOF_MULTIDESTFILES | FOF_NOCONFIRMATION}),
            0);
  EXPECT_EQ(textOf("C:\\dst\\1.txt"), "alpha");
  EXPECT_EQ(textOf("C:\\dst\\2.txt"), "gamma");
  // Counts that do not match: nothing is done.
  EXPECT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\a.txt", "C:\\src\\c.txt"}), nameList({"C:\\x\\1", "C:\\x\\2", "C:\\x\\3"}),
                 FOF_MULTIDESTFILES | FOF_NOCONFIRMATION | FOF_NOERRORUI}),
            static_cast<int>(ERROR_INVALID_PARAMETER));
  // Two sources against three targets must be refused before any target folder is made, so C:\x
  // itself is absent.
  EXPECT_FALSE(isThere("C:\\x"));
  // A pattern of files only into a folder that does not exist: made after
  // the question.
  platform::setRootSetting("messagebox", "yes");
  ASSERT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\*.*"}), nameList({"C:\\new\\deep"}), FOF_FILESONLY}), 0);
  // Two levels, C:\new and C:\new\deep, are missing, yet one question covers both.
  EXPECT_EQ(captionsAsked(), std::vector<std::string>{"Confirm Folder Create"});
  EXPECT_EQ(textOf("C:\\new\\deep\\a.txt"), "alpha");
  EXPECT_EQ(textOf("C:\\new\\deep\\c.txt"), "gamma");
  // FOF_FILESONLY leaves out the folder sub although *.* matches it.
  EXPECT_FALSE(isThere("C:\\new\\deep\\sub"));
  // With FOF_NOCONFIRMMKDIR nothing is asked.
  ASSERT_EQ(runOperation({FO_MOVE, nameList({"C:\\src\\*"}), nameList({"C:\\moved"}), FOF_NOCONFIRMMKDIR}), 0);
  // The log still holds the one caption from the copy before, so a count of 1 means that the move
  // asked nothing.
  EXPECT_EQ(captionsAsked().size(), 1u);
  // Without FOF_FILESONLY the pattern takes folders as well, and sub arrives with its contents.
  EXPECT_EQ(textOf("C:\\moved\\sub\\b.txt"), "beta");
}

TEST(FileOperationTest, AFileCopiedOntoItselfBecomesACopyOfIt) {
  makeSourceTree();
  // The target is the source's own folder, so the file would land on itself and gets a new name.
  // The second copy names the file itself as the target and finds "Copy of a.txt" taken, which
  // leads to "Copy (2) of a.txt".
  ASSERT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\src"}), FOF_NOCONFIRMATION}), 0);
  ASSERT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\src\\a.txt"}), 0}), 0);
  EXPECT_EQ(textOf("C:\\src\\Copy of a.txt"), "alpha");
  EXPECT_EQ(textOf("C:\\src\\Copy (2) of a.txt"), "alpha");
  // RENAMEONCOLLISION names a colliding target instead of asking.
  putFile("C:\\dst\\a.txt", "old");
  ASSERT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_RENAMEONCOLLISION}), 0);
  EXPECT_EQ(textOf("C:\\dst\\a.txt"), "old");
  EXPECT_EQ(textOf("C:\\dst\\Copy of a.txt"), "alpha");
  // Covers the three copies together, including those made without FOF_NOCONFIRMATION: giving a
  // new name replaces the question.
  EXPECT_TRUE(captionsAsked().empty());
}

TEST(FileOperationTest, AFolderIsNeverCopiedOrMovedIntoItself) {
  makeSourceTree();
  // Both functions run on the same tree, so the move also relies on the refused copy having
  // changed nothing.
  for (UINT func : {FO_COPY, FO_MOVE}) {
    EXPECT_EQ(runOperation({func, nameList({"C:\\src"}), nameList({"C:\\src\\sub"}), FOF_NOCONFIRMATION | FOF_NOERRORUI}),
              static_cast<int>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(isThere("C:\\src\\sub\\src"));
  }
  EXPECT_EQ(textOf("C:\\src\\sub\\b.txt"), "beta");
}

TEST(FileOperationTest, ABadRequestIsRefusedWithItsError) {
  makeSourceTree();
  // The errors are told apart: a missing source is ERROR_FILE_NOT_FOUND, a path that is not on a
  // drive below the root is ERROR_PATH_NOT_FOUND, and a request of the wrong shape, such as a
  // rename into another folder, is ERROR_INVALID_PARAMETER.
  const struct {
    Request request;
    int result;
  } cases[] = {
      {{FO_COPY, nameList({"C:\\src\\missing.txt"}), nameList({"C:\\dst"}), FOF_NOERRORUI}, ERROR_FILE_NOT_FOUND},
      {{FO_COPY, nameList({"C:\\..\\..\\..\\etc\\passwd"}), nameList({"C:\\dst"}), FOF_NOERRORUI}, ERROR_PATH_NOT_FOUND},
      {{FO_COPY, nameList({"/etc/passwd"}), nameList({"C:\\dst"}), FOF_NOERRORUI}, ERROR_PATH_NOT_FOUND},
      {{FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"\\\\server\\share"}), FOF_NOERRORUI}, ERROR_PATH_NOT_FOUND},
      {{FO_DELETE, "\0\0", "", FOF_NOERRORUI}, ERROR_INVALID_PARAMETER},
      {{FO_RENAME, nameList({"C:\\src\\a.txt", "C:\\src\\sub"}), nameList({"x"}), FOF_NOERRORUI}, ERROR_INVALID_PARAMETER},
      {{FO_RENAME, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst\\a.txt"}), FOF_NOERRORUI}, ERROR_INVALID_PARAMETER},
      {{9, nameList({"C:\\src\\a.txt"}), "", FOF_NOERRORUI}, ERROR_INVALID_PARAMETER},
      {{FO_DELETE, nameList({"C:\\Program Files\\PNQT"}), "", FOF_NOERRORUI | FOF_NOCONFIRMATION}, ERROR_ACCESS_DENIED},
  };
  for (const auto& each : cases) {
    // The cases share one tree, so a refusal must leave it as it was. c_str() prints the first
    // name only, as the list holds NULs.
    EXPECT_EQ(runOperation(each.request), each.result) << each.request.from.c_str();
  }
  EXPECT_TRUE(captionsAsked().empty());
  EXPECT_EQ(textOf("C:\\src\\a.txt"), "alpha");
  EXPECT_EQ(textOf("C:\\dst\\a.txt"), "<none>");
  // Called directly, because runOperation always passes a structure.
  EXPECT_EQ(SHFileOperationA(nullptr), static_cast<int>(ERROR_INVALID_PARAMETER));
}

// A folder outside the root, with a link to it in drive C.
class OutsideLink : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/pnqt-outside-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer, and the pattern is the real path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    outside_ = pattern;
    std::ofstream(outside_ + "/secret.txt") << "secret";
    makeSourceTree();
    // The link is made with the host's call, after the tree, because its parent C:\src must exist.
    ASSERT_EQ(::symlink(outside_.c_str(), hostOf("C:\\src\\out").c_str()), 0);
  }
  // Runs even when the test body stopped at a fatal failure, so the folder outside the root does
  // not stay behind.
  void TearDown() override { std::filesystem::remove_all(outside_); }

  // A host path, not a Windows one: the tests look at it with std::filesystem directly.
  std::string outside_;
};

TEST_F(OutsideLink, NothingIsReadOrWrittenThroughALinkLeadingOut) {
  // Both kinds of box are turned off, since this test sets no answer for one.
  const FILEOP_FLAGS quiet = FOF_NOCONFIRMATION | FOF_NOERRORUI;
  EXPECT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\out\\secret.txt"}), nameList({"C:\\dst"}), quiet}),
            static_cast<int>(ERROR_ACCESS_DENIED));
  // The refusal must come before the target is created: an empty file here would fail the check
  // too.
  EXPECT_EQ(textOf("C:\\dst\\secret.txt"), "<none>");
  EXPECT_EQ(runOperation({FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\src\\out"}), quiet}),
            static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(runOperation({FO_DELETE, nameList({"C:\\src\\out\\secret.txt"}), "", quiet}), static_cast<int>(ERROR_ACCESS_DENIED));
  // The link named itself: copying does not enter it.
  EXPECT_EQ(runOperation({FO_COPY, nameList({"C:\\src"}), nameList({"C:\\dst"}), quiet}), static_cast<int>(ERROR_ACCESS_DENIED));
  // Looked up on the host, because a path through the link is refused on the Windows side.
  EXPECT_FALSE(std::filesystem::exists(outside_ + "/a.txt"));
  EXPECT_TRUE(std::filesystem::exists(outside_ + "/secret.txt"));
}

TEST_F(OutsideLink, ALinkIsDeletedAsALink) {
  // For good, inside a folder, and into the recycle folder.
  ASSERT_EQ(runOperation({FO_DELETE, nameList({"C:\\src"}), "", FOF_NOCONFIRMATION}), 0);
  // The whole tree goes, link included, while the file behind the link stays: deleting must remove
  // the link and not descend into it.
  EXPECT_FALSE(isThere("C:\\src"));
  EXPECT_TRUE(std::filesystem::exists(outside_ + "/secret.txt"));
  // C:\src went with the delete above, so the link gets a new folder; C:\dst is still there for
  // the move below.
  newFolder("C:\\box");
  ASSERT_EQ(::symlink(outside_.c_str(), hostOf("C:\\box\\out").c_str()), 0);
  ASSERT_EQ(runOperation({FO_DELETE, nameList({"C:\\box\\out"}), "", FOF_NOCONFIRMATION | FOF_ALLOWUNDO}), 0);
  EXPECT_FALSE(isThere("C:\\box\\out"));
  EXPECT_TRUE(std::filesystem::exists(outside_ + "/secret.txt"));
  // Moved as itself, it still leads where it led.
  ASSERT_EQ(::symlink(outside_.c_str(), hostOf("C:\\box\\out2").c_str()), 0);
  ASSERT_EQ(runOperation({FO_MOVE, nameList({"C:\\box\\out2"}), nameList({"C:\\dst"}), FOF_NOCONFIRMATION}), 0);
  // is_symlink does not follow the link, so this fails if the move had put a copy of the folder
  // there instead.
  EXPECT_TRUE(std::filesystem::is_symlink(hostOf("C:\\dst\\out2")));
  EXPECT_TRUE(std::filesystem::exists(outside_ + "/secret.txt"));
}

TEST(FileOperationTest, APersonAnswersTheReplaceQuestion) {
  makeSourceTree();
  putFile("C:\\dst\\a.txt", "old");
  int result = -1;
  BOOL aborted = 7;
  // The operation blocks until its box is answered, so it runs on a thread of its own while this
  // one plays the person. Both results are captured by reference and belong to the worker until it
  // ends.
  std::thread worker([&] { result = runOperation({FO_COPY, nameList({"C:\\src\\a.txt"}), nameList({"C:\\dst"}), FOF_SILENT}, &aborted); });
  platform::user::testing::UiDriver driver;
  HWND box = driver.waitForMessageBox();
  ASSERT_NE(box, nullptr);
  // The question must name the file it is about, in quotes.
  EXPECT_NE(driver.messageBoxText(box).find("'a.txt'"), std::string::npos);
  EXPECT_TRUE(driver.answerMessageBox(box, IDYES));
  // Joining comes before the reads below: it makes the worker's writes to result and aborted
  // visible here.
  worker.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(aborted, FALSE);
  EXPECT_EQ(textOf("C:\\dst\\a.txt"), "alpha");
}

}  // namespace
