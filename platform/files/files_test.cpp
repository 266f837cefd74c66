/*
 * Runs the Win32 file calls of the platform layer against real files and checks the result, the
 * last error and what is left behind. Tests plant files with writeText or CreateDirectoryA, act on
 * them through handles, and read them back, so that a refused call is also shown to have changed
 * nothing. Sharing between processes goes through a Peer, and pending I/O goes through a
 * FakeDevice that the tests reach by lastDevice. Several tests create the same names with calls
 * that fail on an existing one, so they count on starting from a root without leftovers. The last
 * error is read right after the call it belongs to, before another call can replace it.
 */
#include "platform/files/files.h"

#include "platform/files/io.h"
#include "platform/files/testing/CdDrive.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/files/testing/RemovableDrive.h"
#include "platform/kernel/kernel.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using platform::testing::OutsideFolder;
using platform::testing::plantLink;
using platform::testing::readText;
using platform::testing::writeText;

namespace {

// Passes no security attributes, so the handle is not inheritable, and no template file. It does
// nothing after CreateFileA, so a caller can read the last error straight after it. With the
// default flags the handle is a plain one; the overlapped, delete-on-close and pending tests give
// their own.
HANDLE open(const char* path, DWORD access, DWORD share, DWORD creation, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileA(path, access, share, nullptr, creation, flags, nullptr);
}

// Closes a handle at the end of a test.
struct Closer {
  // Closed on leaving the scope, also when a failed ASSERT returns early from the test. A test
  // that calls CloseHandle on a handle itself must not give it to a Closer too, or it is closed
  // twice.
  HANDLE handle;
  ~Closer() {
    // A failed open gives INVALID_HANDLE_VALUE, so a Closer may take a handle before anything has
    // checked it.
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

// Five dispositions, each with the file missing and present, make the ten rows. The last error
// matters on success too: CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file but report
// ERROR_ALREADY_EXISTS, which is how a caller learns that the file was there.
TEST(CreateFile, DispositionTable) {
  struct Case {
    DWORD creation;
    bool existsBefore;
    bool succeeds;
    DWORD lastError;
    const char* contentAfter;  // "old" kept, "" truncated or new
  };
  const Case cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.creation << (c.existsBefore ? " existing" : " missing"));
    // The result is ignored, since before the first row there is nothing to delete. It removes
    // what the row before left, so that existsBefore alone decides the start.
    DeleteFileA("C:\\f.txt");
    if (c.existsBefore) {
      ASSERT_TRUE(writeText("C:\\f.txt", "old"));
    }
    // A value no row expects. The rows with ERROR_SUCCESS thereby prove that a successful open
    // resets the last error and does not merely leave it alone.
    SetLastError(12345);
    HANDLE file = open("C:\\f.txt", GENERIC_READ | GENERIC_WRITE, 0, c.creation);
    // Kept before the checks and CloseHandle, which may set the last error themselves.
    const DWORD error = GetLastError();
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.succeeds);
    EXPECT_EQ(error, c.lastError);
    if (file != INVALID_HANDLE_VALUE) {
      // The handle shares nothing, so leaving it open would make the DeleteFileA of the next row
      // fail with a sharing violation.
      EXPECT_TRUE(CloseHandle(file));
    }
    // A null contentAfter stands for no file at all: OPEN_EXISTING and TRUNCATE_EXISTING on a
    // missing name must not create one while failing.
    if (c.contentAfter) {
      EXPECT_EQ(readText("C:\\f.txt"), c.contentAfter);
    } else {
      EXPECT_EQ(GetFileAttributesA("C:\\f.txt"), INVALID_FILE_ATTRIBUTES);
    }
  }
}

// The errors tell where a path breaks: a missing folder, or a file used as a folder, gives
// ERROR_PATH_NOT_FOUND, while an unknown device name gives ERROR_FILE_NOT_FOUND. Folders and the
// drive root exist but are not opened as files, hence ERROR_ACCESS_DENIED. Creation values 0 and 6
// lie just outside the valid 1 to 5.
TEST(CreateFile, RefusedRequests) {
  ASSERT_TRUE(CreateDirectoryA("C:\\dir", nullptr));
  ASSERT_TRUE(writeText("C:\\f.txt", "keep"));
  struct {
    const char* path;
    DWORD access;
    DWORD creation;
    DWORD error;
  } const cases[] = {
      {"C:\\missing\\f.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {"C:\\missing\\f.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {"C:\\f.txt\\x", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {"C:\\dir", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"C:\\", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {"C:\\f.txt", GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
      {"C:\\f.txt", GENERIC_READ, 6, ERROR_INVALID_PARAMETER},
      {"C:\\f.txt", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
      {nullptr, GENERIC_READ, OPEN_EXISTING, ERROR_INVALID_PARAMETER},
      {"\\\\.\\NoSuchDevice", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(open(c.path, c.access, 0, c.creation), INVALID_HANDLE_VALUE) << (c.path ? c.path : "null");
    EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "null");
  }
  // The TRUNCATE_EXISTING row asks for read access only. It must be refused before the file is
  // cut, and the kept content shows that.
  EXPECT_EQ(readText("C:\\f.txt"), "keep");
}

// One handle goes through the whole test, and each step starts from the pointer the step before
// left. Moving or removing a step changes the positions expected further down.
TEST(FileIo, ReadWriteSeekAndSize) {
  HANDLE file = open("C:\\io.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  Closer closer{file};
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);

  char buffer[32] = {};
  // The write left the pointer at 11, behind its last byte, so it has to go back to 0 before the
  // text can be read.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  ASSERT_TRUE(ReadFile(file, buffer, 5, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "hello");
  // Five back from the end at 11 is 6, where "world" begins. The read below asks for 32 bytes and
  // gets the 5 that are left, which is a success.
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "world");
  // At the end a plain read succeeds with nothing.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(done, 0u);

  // From 11, twenty back would be -9. The move is refused and the pointer stays at 11, as the move
  // by zero below shows.
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 11u);  // unmoved
  // 7 is none of the three move methods FILE_BEGIN, FILE_CURRENT and FILE_END.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // A position past 4 GiB through the high part; the low part may be
  // anything, so success is told by the last error.
  LONG high = 1;
  // A high part of 1 and a low part of 0 make position 4294967296, whose low half is 0. The preset
  // 99 proves that a successful move sets ERROR_SUCCESS, without which a caller could not tell a
  // low half of 0xFFFFFFFF from a failure.
  SetLastError(99);
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(high, 1);
  LARGE_INTEGER position{};
  LARGE_INTEGER move{};
  move.QuadPart = 5;
  // Brings the pointer back from 4 GiB to 5. SetEndOfFile cuts or extends at the pointer, so
  // without this move the file would grow to 4 GiB instead of shrinking.
  ASSERT_TRUE(SetFilePointerEx(file, move, &position, FILE_BEGIN));
  EXPECT_EQ(position.QuadPart, 5);

  // Cuts the 11 bytes down to the 5 before the pointer.
  ASSERT_TRUE(SetEndOfFile(file));
  // Starts at 7 so that the 0 expected below can only come from GetFileSize writing it.
  DWORD sizeHigh = 7;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 5u);
  EXPECT_EQ(sizeHigh, 0u);
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 5);
  EXPECT_TRUE(FlushFileBuffers(file));
  // A null buffer with bytes to read is ERROR_NOACCESS. With a good buffer but neither a place for
  // the count nor an OVERLAPPED, the call could not report how much it read, and the error is
  // ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(ReadFile(file, nullptr, 4, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOACCESS);
  EXPECT_FALSE(ReadFile(file, buffer, 4, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// FILE_APPEND_DATA without plain write access sends each write to the current end of the file,
// whatever the handle's pointer says.
TEST(FileIo, AppendOnlyHandlesWriteAtTheEndWhateverTheirPointers) {
  ASSERT_TRUE(writeText("C:\\append.log", "first\n"));
  // Two writers opened before either writes: with plain write access the
  // second would write over the first at their common position.
  HANDLE a = open("C:\\append.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
  // Both handles share writing; otherwise the second open would be refused as long as the first is
  // there.
  HANDLE b = open("C:\\append.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  Closer closeA{a};
  Closer closeB{b};
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(a, "second\n", 7, &done, nullptr));
  // Puts the pointer of b on the first line. "third\n" is 6 bytes, as long as "first\n", so a
  // write that went by the pointer would replace that line exactly.
  EXPECT_EQ(SetFilePointer(b, 0, nullptr, FILE_BEGIN), 0u);
  ASSERT_TRUE(WriteFile(b, "third\n", 6, &done, nullptr));
  // The last write through a ended at 13, but the file has grown to 19 since. The line must land
  // at 19, behind what b wrote.
  ASSERT_TRUE(WriteFile(a, "fourth\n", 7, &done, nullptr));
  EXPECT_EQ(readText("C:\\append.log"), "first\nsecond\nthird\nfourth\n");
  // Append-only is no read access.
  char buffer[4];
  EXPECT_FALSE(ReadFile(a, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// OPEN_ALWAYS has to look for the file and make it if it is missing. When several threads find it
// missing at once, one creates it and the others must open that file instead of failing because it
// now exists.
TEST(CreateFile, OpenAlwaysOnAFileAnotherThreadIsMakingOpensIt) {
  constexpr int kRounds = 40;
  constexpr int kThreads = 4;
  for (int round = 0; round < kRounds; ++round) {
    // A new name for each round, because the race exists only while the file is missing.
    const std::string name = "C:\\race" + std::to_string(round) + ".log";
    std::mutex lock;
    std::condition_variable go;
    // The gate of the round, guarded by lock. Threads wait for it so that their opens start close
    // together and not one by one as the threads are created.
    bool started = false;
    int failures = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      // Captures the locals of the round by reference, which holds because the threads are joined
      // before the round ends.
      threads.emplace_back([&] {
        {
          // This scope gives the lock back before the open. Holding it longer would run the opens
          // one after another and there would be no race.
          std::unique_lock wait(lock);
          // The predicate covers a thread that gets here after notify_all, which then does not
          // wait at all, as well as a wakeup without a notification.
          go.wait(wait, [&] { return started; });
        }
        // Both share flags are needed: the handles overlap, and without them an open could fail
        // over sharing, which is not what is tested here.
        HANDLE file = open(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
        // Taken only after the open, to guard the failures counter.
        std::lock_guard guard(lock);
        if (file == INVALID_HANDLE_VALUE) ++failures;
        else CloseHandle(file);
      });
    }
    {
      // Set under the mutex so that the change cannot fall between a thread's check of the
      // predicate and the start of its wait, which would leave that thread asleep.
      std::lock_guard guard(lock);
      started = true;
    }
    go.notify_all();
    // After the joins no thread touches failures, so it can be read without the lock.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0) << name;
  }
}

TEST(FileIo, AccessOfTheHandleIsEnforced) {
  ASSERT_TRUE(writeText("C:\\a.txt", "abc"));
  char buffer[4];
  DWORD done = 0;
  // Both handles share reading and writing, so no sharing conflict arises and the refusals below
  // come from the access each handle was opened with.
  HANDLE reader = open("C:\\a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  HANDLE writer = open("C:\\a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  Closer closeReader{reader}, closeWriter{writer};
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The reader's pointer is at 0, so SetEndOfFile would have emptied the file had it been let
  // through.
  EXPECT_EQ(readText("C:\\a.txt"), "abc");
}

TEST(FileIo, BadHandles) {
  DWORD done = 0;
  char buffer[4];
  ASSERT_TRUE(writeText("C:\\a.txt", "abc"));
  HANDLE file = open("C:\\a.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  // Closed on purpose: the value serves below as a handle that was good once. Opening something
  // between here and the loop could bring the same value back into use.
  ASSERT_TRUE(CloseHandle(file));
  // The four kinds of bad handle: null, the failure value, one already closed, and one made up.
  const HANDLE bad[] = {nullptr, INVALID_HANDLE_VALUE, file, reinterpret_cast<HANDLE>(0x12340)};
  for (HANDLE handle : bad) {
    EXPECT_FALSE(ReadFile(handle, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(WriteFile(handle, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // GetFileSize has no BOOL to fail with, so the failure shows as INVALID_FILE_SIZE together
    // with the last error.
    EXPECT_EQ(GetFileSize(handle, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A file handle is no search handle.
  HANDLE other = open("C:\\a.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  // The refusal must leave the file handle open, which the successful CloseHandle below confirms.
  EXPECT_FALSE(FindClose(other));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(CloseHandle(other));
}

// Every call of the file family refuses a handle that names another kind of
// object, and leaves that object as it was.
TEST(FileIo, HandlesOfOtherKindsAreNoFiles) {
  // The event starts unsignalled with manual reset and the mutex starts unowned, so that the
  // checks after the loop can tell whether a file call disturbed them.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_TRUE(writeText("C:\\k.txt", "abc"));
  WIN32_FIND_DATAA found{};
  // The pattern is one full name, so the only match is handed out here and the search is already
  // at its end.
  HANDLE search = FindFirstFileA("C:\\k.txt", &found);
  ASSERT_TRUE(event && mutex && search != INVALID_HANDLE_VALUE);
  for (HANDLE handle : {event, mutex, search}) {
    char buffer[4] = {};
    DWORD done = 7;
    OVERLAPPED overlapped{};
    LARGE_INTEGER size{};
    // Each lambda turns its call into true for success, because SetFilePointer reports failure by
    // a special value and the others by FALSE. That lets one loop check them all. They refer to
    // the locals of this iteration and are not used beyond it.
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"ReadFile", [&] { return ReadFile(handle, buffer, 1, &done, nullptr) != FALSE; }},
        {"WriteFile", [&] { return WriteFile(handle, buffer, 1, &done, nullptr) != FALSE; }},
        {"DeviceIoControl",
         [&] { return DeviceIoControl(handle, 0, nullptr, 0, nullptr, 0, &done, nullptr) != FALSE; }},
        {"CancelIo", [&] { return CancelIo(handle) != FALSE; }},
        {"GetOverlappedResult", [&] { return GetOverlappedResult(handle, &overlapped, &done, FALSE) != FALSE; }},
        {"SetFilePointer", [&] { return SetFilePointer(handle, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER; }},
        {"SetEndOfFile", [&] { return SetEndOfFile(handle) != FALSE; }},
        {"GetFileSizeEx", [&] { return GetFileSizeEx(handle, &size) != FALSE; }},
        {"FlushFileBuffers", [&] { return FlushFileBuffers(handle) != FALSE; }},
    };
    for (const auto& [name, call] : calls) {
      // Cleared before each call, so the ERROR_INVALID_HANDLE that the call before left cannot
      // pass for this one's.
      SetLastError(0);
      EXPECT_FALSE(call()) << name;
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << name;
    }
  }
  // From here on the three objects are used as what they are: the event can be signalled, the
  // mutex taken and released, and the search still answers that it has no more names.
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(FindNextFileA(search, &found));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  EXPECT_TRUE(CloseHandle(mutex));
  EXPECT_TRUE(CloseHandle(event));
}

// On a file opened with FILE_FLAG_OVERLAPPED, each operation takes its position from the
// OVERLAPPED, and its result is ready in there when the call returns.
TEST(FileIo, OverlappedFileOperationsCompleteAtOnce) {
  ASSERT_TRUE(writeText("C:\\o.bin", "0123456789"));
  HANDLE file = open("C:\\o.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_OVERLAPPED);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  Closer closer{file};
  char buffer[16] = {};
  DWORD done = 0;
  EXPECT_FALSE(ReadFile(file, buffer, 4, &done, nullptr));  // an overlapped handle needs an OVERLAPPED
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  OVERLAPPED overlapped{};
  overlapped.Offset = 6;
  // From offset 6 of 10 bytes only 4 are left, though 16 are asked for. The count pointer may be
  // null because the OVERLAPPED carries the count.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, nullptr, &overlapped));
  EXPECT_EQ(std::string(buffer, 4), "6789");
  // Internal holds the status, 0 for success, and InternalHigh the bytes moved.
  // GetOverlappedResult gives the same 4 without having to wait.
  EXPECT_EQ(overlapped.Internal, 0u);
  EXPECT_EQ(overlapped.InternalHigh, 4u);
  ASSERT_TRUE(GetOverlappedResult(file, &overlapped, &done, FALSE));
  EXPECT_EQ(done, 4u);

  overlapped = {};
  // Offset 10 is exactly the end. Where a plain read succeeds with zero bytes, one with an
  // OVERLAPPED fails with ERROR_HANDLE_EOF, and GetOverlappedResult repeats that error afterwards.
  overlapped.Offset = 10;
  EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, &done, &overlapped));
  EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
  EXPECT_FALSE(GetOverlappedResult(file, &overlapped, &done, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);

  // The event of a completed operation is signalled.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  overlapped = {};
  overlapped.hEvent = event;
  ASSERT_TRUE(ReadFile(file, buffer, 2, nullptr, &overlapped));
  // The timeout of 0 does not wait, so the event must have been signalled before ReadFile
  // returned.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);

  // All ones as the offset appends.
  overlapped = {};
  overlapped.Offset = overlapped.OffsetHigh = 0xFFFFFFFFu;
  ASSERT_TRUE(WriteFile(file, "AB", 2, &done, &overlapped));
  overlapped = {};
  // Offset 2 replaces the character "2" and leaves the length alone. Together with the "AB"
  // written at 10, the file ends as 12 bytes.
  overlapped.Offset = 2;
  ASSERT_TRUE(WriteFile(file, "x", 1, &done, &overlapped));
  EXPECT_EQ(readText("C:\\o.bin"), "01x3456789AB");
}

// Without FILE_FLAG_OVERLAPPED the offset says where to start, and the handle's own pointer
// follows: starting at 2 and reading 2 bytes leaves it at 4.
TEST(FileIo, AnOverlappedCallOnAPlainHandleMovesThePointer) {
  ASSERT_TRUE(writeText("C:\\p.bin", "abcdef"));
  HANDLE file = open("C:\\p.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  Closer closer{file};
  OVERLAPPED overlapped{};
  overlapped.Offset = 2;
  char buffer[2];
  DWORD done = 0;
  ASSERT_TRUE(ReadFile(file, buffer, 2, &done, &overlapped));
  EXPECT_EQ(std::string(buffer, 2), "cd");
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 4u);
}

TEST(FileSharing, ConflictingOpensAndDeletes) {
  ASSERT_TRUE(writeText("C:\\s.txt", "shared"));
  // Share mode 0 admits no other open of the file, whatever the other one asks for.
  HANDLE exclusive = open("C:\\s.txt", GENERIC_READ, 0, OPEN_EXISTING);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  // Another spelling of the same name still conflicts, so sharing is kept for the file and not for
  // the text of the path.
  EXPECT_EQ(open("C:\\S.TXT", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // A refused CREATE_ALWAYS must not have cut the file.
  EXPECT_EQ(open("C:\\s.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFileA("C:\\s.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFileA("C:\\s.txt", "C:\\t.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  ASSERT_TRUE(CloseHandle(exclusive));
  EXPECT_EQ(readText("C:\\s.txt"), "shared");

  // Both readers share reading and deletion but not writing. The second therefore gets in, and the
  // open for writing is refused although it is generous in what it shares itself.
  HANDLE reader = open("C:\\s.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  HANDLE second = open("C:\\s.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_EQ(open("C:\\s.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  // Works while both handles are open, because each of them shares deletion. A single one without
  // FILE_SHARE_DELETE would block it, as the exclusive handle did above.
  EXPECT_TRUE(DeleteFileA("C:\\s.txt"));  // shared for deletion
  CloseHandle(reader);
  CloseHandle(second);
}

// The files module's peer process, ended (and waited for) by the test at
// the latest when this goes.
class Peer {
 public:
  explicit Peer(const std::string& arguments) {
    // Kept in a local string because CreateProcessA takes a writable command line. With no
    // application name given, the first word names the program.
    std::string line = "files_test_peer " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Handles are not inherited, so the peer holds only the files it opens itself. A failed start
    // is kept in started_ and not reported here.
    started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                              &startup, &info_);
  }
  ~Peer() {
    // Without a started process there are no handles in info_ to wait for or close.
    if (!started_) return;
    // Waiting makes sure the peer has let go of its files before the test goes on. The limit of 30
    // s keeps a stuck peer from hanging the run; a peer that still waits for an event holds up the
    // test for that long at most.
    WaitForSingleObject(info_.hProcess, 30000);
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
  // A copy would close the same two handles a second time.
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool started() const { return started_ != FALSE; }
  // The exit code once it ended (at most 30 s), else STILL_ACTIVE.
  DWORD exitCode() {
    WaitForSingleObject(info_.hProcess, 30000);
    // Preset so that an exit code that cannot be read gives STILL_ACTIVE and not 0, which tests
    // take for success.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  // Zeroed until CreateProcessA fills it; its handles count only while started_ is set.
  PROCESS_INFORMATION info_{};
  BOOL started_ = FALSE;
};

TEST(FileSharingAcrossProcesses, AHandleOfAnotherProcessHoldsItsSharingUntilThatProcessEnds) {
  ASSERT_TRUE(writeText("C:\\held.txt", "held"));
  // The two names are repeated in the peer's command line and must match it. Manual reset keeps an
  // event signalled however late the other side comes to wait for it.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "files peer ready");
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "files peer go");
  // Declared before the peer and so destroyed after it: the events stay open until the peer has
  // been waited for.
  Closer readyCloser{ready}, goCloser{go};
  // The other process reads and lets others read only.
  Peer holder("hold C:\\held.txt 0x80000000 1 \"files peer ready\" \"files peer go\"");
  ASSERT_TRUE(holder.started());
  // The peer signals once it holds the file. Without this wait the opens below could come first
  // and succeed.
  ASSERT_EQ(WaitForSingleObject(ready, 30000), WAIT_OBJECT_0);

  // Two conditions decide: the holder must share the access asked for, and the new open must share
  // the reading the holder does. The holder shares reading only, so GENERIC_WRITE and DELETE fail
  // however much they share, and reading with only FILE_SHARE_WRITE fails on the second condition.
  const struct {
    DWORD access;
    DWORD share;
    bool opens;
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
      {GENERIC_READ, FILE_SHARE_WRITE, false},  // denies the reading the other does
      {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::to_string(each.access) + " shared " + std::to_string(each.share));
    HANDLE file = open("C:\\held.txt", each.access, each.share, OPEN_EXISTING);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, each.opens);
    if (file == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    else CloseHandle(file);
  }
  // Deleting and moving need each open handle to share deletion, also those of another process.
  EXPECT_FALSE(DeleteFileA("C:\\held.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFileA("C:\\held.txt", "C:\\moved.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

  // It ends without closing its handle: the file is free.
  ASSERT_TRUE(SetEvent(go));
  // Waits for the process to end, so the open below cannot run while the peer still has the file.
  EXPECT_EQ(holder.exitCode(), 0u);
  // Share mode 0 with write access succeeds only when no other handle to the file is left, which
  // makes this a strict test that it is free.
  HANDLE writer = open("C:\\held.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  CloseHandle(writer);
  EXPECT_TRUE(DeleteFileA("C:\\held.txt"));
}

// The mirror of the test above: the handle is held here and the peers ask. A peer's exit code is 0
// when its open worked and otherwise the error of that open.
TEST(FileSharingAcrossProcesses, AnotherProcessIsRefusedWhatAHandleHereDenies) {
  ASSERT_TRUE(writeText("C:\\mine.txt", "mine"));
  HANDLE mine = open("C:\\mine.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(mine, INVALID_HANDLE_VALUE);
  {
    Peer reader("open C:\\mine.txt 0x80000000 3");  // reads, lets others read and write
    // exitCode waits for the end of the peer, so each one is gone before the next starts and they
    // cannot conflict with one another.
    EXPECT_EQ(reader.exitCode(), 0u);
    // Asks for GENERIC_WRITE, which the handle here does not share.
    Peer writer("open C:\\mine.txt 0x40000000 3");
    EXPECT_EQ(writer.exitCode(), ERROR_SHARING_VIOLATION);
    Peer strict("open C:\\mine.txt 0x80000000 1");  // would deny the writing done here
    EXPECT_EQ(strict.exitCode(), ERROR_SHARING_VIOLATION);
  }
  ASSERT_TRUE(CloseHandle(mine));
  // With the handle here closed, even an exclusive open for writing goes through.
  Peer writer("open C:\\mine.txt 0x40000000 0");
  EXPECT_EQ(writer.exitCode(), 0u);
}

TEST(FileSharing, DeleteOnClose) {
  HANDLE file = open("C:\\gone.tmp", GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE duplicate = nullptr;
  // The duplicate belongs to the same open file, so closing the first handle must not delete it
  // yet. The deletion comes with the last handle.
  ASSERT_TRUE(
      DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS));
  CloseHandle(file);
  EXPECT_NE(GetFileAttributesA("C:\\gone.tmp"), INVALID_FILE_ATTRIBUTES);  // one handle still open
  CloseHandle(duplicate);
  EXPECT_EQ(GetFileAttributesA("C:\\gone.tmp"), INVALID_FILE_ATTRIBUTES);
}

TEST(Attributes, ReadOnlyIsKeptAndHonoured) {
  ASSERT_TRUE(CreateDirectoryA("C:\\d", nullptr));
  ASSERT_TRUE(writeText("C:\\d\\r.txt", "ro"));
  // A folder answers its directory bit alone. A file without marks answers FILE_ATTRIBUTE_NORMAL,
  // which stands for having none, and is found in any case.
  EXPECT_EQ(GetFileAttributesA("C:\\d"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("c:\\D\\R.TXT"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA("C:\\d\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesA("C:\\none\\none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  ASSERT_TRUE(SetFileAttributesA("C:\\d\\r.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA("C:\\d\\r.txt"), FILE_ATTRIBUTE_READONLY);
  // The mark is enforced when the file is opened for writing, not at the first write.
  EXPECT_EQ(open("C:\\d\\r.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Asks for read access only, but CREATE_ALWAYS would empty the file, so the mark refuses it as
  // well.
  EXPECT_EQ(open("C:\\d\\r.txt", GENERIC_READ, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFileA("C:\\d\\r.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(readText("C:\\d\\r.txt"), "ro");
  ASSERT_TRUE(CopyFileA("C:\\d\\r.txt", "C:\\d\\copy.txt", TRUE));
  EXPECT_EQ(GetFileAttributesA("C:\\d\\copy.txt"), FILE_ATTRIBUTE_READONLY);  // copied with the file
  // Setting FILE_ATTRIBUTE_NORMAL takes the mark away, and the deletion refused above then works.
  ASSERT_TRUE(SetFileAttributesA("C:\\d\\r.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA("C:\\d\\r.txt"));
  EXPECT_FALSE(SetFileAttributesA("C:\\d\\r.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Attributes, HiddenIsKeptForFilesAndFoldersAndFoundByFinding) {
  ASSERT_TRUE(CreateDirectoryA("C:\\h", nullptr));
  ASSERT_TRUE(writeText("C:\\h\\secret.txt", "s"));
  ASSERT_TRUE(CreateDirectoryA("C:\\h\\inner", nullptr));
  ASSERT_TRUE(SetFileAttributesA("C:\\h\\secret.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA("C:\\h\\inner", FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesA("C:\\h\\secret.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributesA("C:\\h\\inner"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
  WIN32_FIND_DATAA data;
  // The pattern also finds "." and "..", which are not hidden, so the count of 2 is the file and
  // the inner folder.
  HANDLE find = FindFirstFileA("C:\\h\\*.*", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  int hidden = 0;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ++hidden;
  } while (FindNextFileA(find, &data));
  FindClose(find);
  EXPECT_EQ(hidden, 2);
  // Cleared again.
  ASSERT_TRUE(SetFileAttributesA("C:\\h\\secret.txt", FILE_ATTRIBUTE_NORMAL));
  // Clears the marks of a folder but not its nature: the directory bit is still reported and
  // cannot be set or cleared this way.
  ASSERT_TRUE(SetFileAttributesA("C:\\h\\inner", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA("C:\\h\\secret.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA("C:\\h\\inner"), FILE_ATTRIBUTE_DIRECTORY);
}

// A folder's read-only mark is kept and found as a file's is, alone or with
// the hidden one, and guards nothing: files are still made and written in
// the folder, and the folder is renamed with its mark.
TEST(Attributes, AFoldersReadOnlyMarkIsKeptAndLeavesTheFolderUsable) {
  ASSERT_TRUE(CreateDirectoryA("C:\\r", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\r\\kept", nullptr));
  // The rows run on the same folder in turn, so each must also clear what the one before set: the
  // row with HIDDEN alone has to drop READONLY. ARCHIVE is accepted but not kept for a folder, so
  // READONLY with ARCHIVE reads back as DIRECTORY with READONLY.
  const struct {
    DWORD set;
    DWORD reported;
  } cases[] = {
      {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY},
      {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
       FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
      {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
      {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY},
      {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ASSERT_TRUE(SetFileAttributesA("C:\\r\\kept", c.set));
    EXPECT_EQ(GetFileAttributesA("C:\\r\\kept"), c.reported);
    WIN32_FIND_DATAA data;
    // A pattern without wildcards finds the folder itself and not its contents, so the search is
    // checked against the same value as the direct query.
    HANDLE find = FindFirstFileA("C:\\r\\kept", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, c.reported);
    FindClose(find);
  }

  ASSERT_TRUE(SetFileAttributesA("C:\\r\\kept", FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(writeText("C:\\r\\kept\\inside.txt", "in"));
  // The folder's mark does not pass to a file made in it, nor to a folder, as is checked below.
  EXPECT_EQ(GetFileAttributesA("C:\\r\\kept\\inside.txt"), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(CreateDirectoryA("C:\\r\\kept\\deeper", nullptr));
  EXPECT_EQ(GetFileAttributesA("C:\\r\\kept\\deeper"), FILE_ATTRIBUTE_DIRECTORY);  // not handed down
  EXPECT_TRUE(DeleteFileA("C:\\r\\kept\\inside.txt"));
  ASSERT_TRUE(MoveFileA("C:\\r\\kept", "C:\\r\\renamed"));
  // The mark moves with the folder to its new name.
  EXPECT_EQ(GetFileAttributesA("C:\\r\\renamed"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributesA("C:\\r\\kept"), INVALID_FILE_ATTRIBUTES);
  // The program's folder takes no mark either.
  EXPECT_FALSE(SetFileAttributesA("C:\\Program Files\\PNQT", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Collects the names in the order the search gives them. The error is that of FindFirstFileA when
// nothing was found, otherwise the one that ended the search, so the caller can tell a missing
// match from a missing folder and from a normal end.
std::vector<std::string> findAll(const char* pattern, DWORD& error) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return names;
  }
  // FindFirstFileA has already delivered the first entry, so it is stored before the next one is
  // asked for.
  do names.push_back(data.cFileName);
  while (FindNextFileA(find, &data));
  // Taken before FindClose, which may change the last error.
  error = GetLastError();
  EXPECT_TRUE(FindClose(find));
  return names;
}

TEST(Find, PatternsWithoutCase) {
  ASSERT_TRUE(CreateDirectoryA("C:\\f", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\f\\Sub", nullptr));
  // Each file holds its own path as content, which gives it a known size for the check of
  // gamma.log below.
  for (const char* name : {"C:\\f\\Alpha.txt", "C:\\f\\beta.TXT", "C:\\f\\gamma.log", "C:\\f\\README"})
    ASSERT_TRUE(writeText(name, name));
  using Names = std::vector<std::string>;
  // The names are compared in order: the dot entries first, then the rest sorted without case, so
  // "beta.TXT" comes before "README". "*.*" also matches names without a dot, and "*." matches
  // only those. A path that ends in a backslash names nothing to find, and a file in place of a
  // folder makes the path itself bad.
  struct {
    const char* pattern;
    Names names;
    DWORD error;  // after the last name, or of FindFirstFileA
  } const cases[] = {
      {"C:\\f\\*.txt", {"Alpha.txt", "beta.TXT"}, ERROR_NO_MORE_FILES},
      {"C:\\f\\*", {".", "..", "Alpha.txt", "beta.TXT", "gamma.log", "README", "Sub"}, ERROR_NO_MORE_FILES},
      {"c:/F/*.*", {".", "..", "Alpha.txt", "beta.TXT", "gamma.log", "README", "Sub"}, ERROR_NO_MORE_FILES},
      {"C:\\f\\?ETA.*", {"beta.TXT"}, ERROR_NO_MORE_FILES},
      {"C:\\f\\*a*.*g", {"gamma.log"}, ERROR_NO_MORE_FILES},
      {"C:\\f\\*.", {".", "..", "README", "Sub"}, ERROR_NO_MORE_FILES},
      {"C:\\f\\ALPHA.TXT", {"Alpha.txt"}, ERROR_NO_MORE_FILES},
      {"C:\\f\\*.none", {}, ERROR_FILE_NOT_FOUND},
      {"C:\\f\\", {}, ERROR_FILE_NOT_FOUND},
      {"C:\\nodir\\*", {}, ERROR_PATH_NOT_FOUND},
      {"C:\\f\\Alpha.txt\\*", {}, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    DWORD error = 0;
    EXPECT_EQ(findAll(c.pattern, error), c.names) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA("C:\\f\\gamma.log", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // The content was the path itself, so the size is its 14 characters.
  EXPECT_EQ(data.nFileSizeLow, std::strlen("C:\\f\\gamma.log"));
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(find);
  find = FindFirstFileA("C:\\f\\sub", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  // Asked for as "sub", the entry comes back in the spelling it was created with.
  EXPECT_STREQ(data.cFileName, "Sub");
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(find);
  // A drive root has no "." and "..".
  DWORD error = 0;
  const auto rootNames = findAll("C:\\*", error);
  EXPECT_EQ(std::count(rootNames.begin(), rootNames.end(), "."), 0);
  EXPECT_EQ(std::count(rootNames.begin(), rootNames.end(), "WINDOWS"), 1);
}

TEST(CopyMoveDelete, Copy) {
  ASSERT_TRUE(writeText("C:\\src.txt", "source"));
  ASSERT_TRUE(writeText("C:\\dst.txt", "target"));
  // TRUE as the last argument refuses an existing target. "DST.txt" and "dst.txt" are the same
  // file, so this is refused too.
  EXPECT_FALSE(CopyFileA("C:\\src.txt", "C:\\DST.txt", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(readText("C:\\dst.txt"), "target");
  // Overwrites the content but keeps the stored name: the listing at the end still shows
  // "dst.txt".
  ASSERT_TRUE(CopyFileA("C:\\SRC.TXT", "C:\\DST.txt", FALSE));
  EXPECT_EQ(readText("C:\\dst.txt"), "source");
  ASSERT_TRUE(CopyFileA("C:\\src.txt", "C:\\new.txt", TRUE));
  EXPECT_EQ(readText("C:\\new.txt"), "source");
  // Onto itself: refused, the file intact.
  EXPECT_FALSE(CopyFileA("C:\\src.txt", "c:\\Src.Txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(readText("C:\\src.txt"), "source");
  EXPECT_FALSE(CopyFileA("C:\\none.txt", "C:\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(CopyFileA("C:\\src.txt", "C:\\nodir\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(CopyFileA(nullptr, "C:\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // No scratch file is left behind.
  DWORD error = 0;
  // The exact list also shows that the refused copies did not create "x.txt" as a target.
  EXPECT_EQ(findAll("C:\\*.txt", error), (std::vector<std::string>{"dst.txt", "new.txt", "src.txt"}));
}

TEST(CopyMoveDelete, Move) {
  ASSERT_TRUE(writeText("C:\\a.txt", "a"));
  ASSERT_TRUE(writeText("C:\\b.txt", "b"));
  // Without the replace flag an existing target is refused. The error is ERROR_ALREADY_EXISTS,
  // where CopyFileA gives ERROR_FILE_EXISTS for the like case.
  EXPECT_FALSE(MoveFileA("C:\\a.txt", "C:\\B.TXT"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(MoveFileExA("C:\\a.txt", "C:\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(readText("C:\\b.txt"), "a");
  EXPECT_EQ(GetFileAttributesA("C:\\a.txt"), INVALID_FILE_ATTRIBUTES);
  // A change of case only renames in place.
  ASSERT_TRUE(MoveFileA("C:\\b.txt", "C:\\Upper.TXT") && MoveFileA("C:\\upper.txt", "C:\\UPPER.TXT"));
  DWORD error = 0;
  // Compares the stored spelling, so it shows that the second move really changed the case and
  // that no second file came of it.
  EXPECT_EQ(findAll("C:\\*.txt", error), std::vector<std::string>{"UPPER.TXT"});
  EXPECT_FALSE(MoveFileA("C:\\none.txt", "C:\\x.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Folders move with their contents.
  ASSERT_TRUE(CreateDirectoryA("C:\\dir", nullptr));
  ASSERT_TRUE(writeText("C:\\dir\\in.txt", "in"));
  ASSERT_TRUE(MoveFileA("C:\\dir", "C:\\moved"));
  EXPECT_EQ(readText("C:\\moved\\in.txt"), "in");
  // Replacing is for files: an existing folder is not replaced by a file even with the flag.
  EXPECT_FALSE(MoveFileExA("C:\\UPPER.TXT", "C:\\moved", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(CopyMoveDelete, TheWindows9xLineHasNoDeletionAtRestartByMoveFileEx) {
  ASSERT_TRUE(writeText("C:\\locked9x.dll", "in use"));
  // The same call is answered by the "os" setting in force when it is made, so the test can switch
  // between the two lines without a new start.
  platform::setRootSetting("os", "98");
  EXPECT_FALSE(MoveFileExA("C:\\locked9x.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  EXPECT_EQ(GetLastError(), ERROR_CALL_NOT_IMPLEMENTED);
  // The refused call must not have recorded anything, or the count of 1 at the end would be 2.
  EXPECT_TRUE(platform::pendingFileMoves().empty());
  platform::setRootSetting("os", "xp");
  EXPECT_TRUE(MoveFileExA("C:\\locked9x.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  EXPECT_EQ(platform::pendingFileMoves().size(), 1u);
}

TEST(CopyMoveDelete, ARestartReplaysTheRecordedMovesAndTheRenameLinesOfWinInit) {
  ASSERT_TRUE(CreateDirectoryA("C:\\gone", nullptr));
  ASSERT_TRUE(writeText("C:\\gone\\locked.dll", "in use"));
  ASSERT_TRUE(CreateDirectoryA("C:\\kept", nullptr));
  ASSERT_TRUE(writeText("C:\\kept\\other.txt", "other"));
  ASSERT_TRUE(writeText("C:\\new.dll", "new"));
  ASSERT_TRUE(writeText("C:\\old9x.dll", "old"));
  ASSERT_TRUE(writeText("C:\\moved9x.dll", "moved"));
  // Oldest first: the file goes before its folder.
  ASSERT_TRUE(MoveFileExA("C:\\gone\\locked.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  ASSERT_TRUE(MoveFileExA("C:\\gone", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  // This folder still holds a file when the restart comes, so its removal fails and the content
  // stays.
  ASSERT_TRUE(MoveFileExA("C:\\kept", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  ASSERT_TRUE(MoveFileExA("C:\\new.dll", "C:\\installed.dll", MOVEFILE_DELAY_UNTIL_REBOOT));
  // Recording does not ask whether the file exists; the entry simply has nothing to act on at the
  // restart.
  ASSERT_TRUE(MoveFileExA("C:\\missing.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  // A line of the rename section is target=source, and NUL as the target deletes the source. The
  // file and the section are written here in another case than they are read with below.
  ASSERT_TRUE(
      writeText("C:\\WINDOWS\\WinInit.Ini",
                "[Settings]\r\nkeep=1\r\n[rename]\r\nNUL=C:\\old9x.dll\r\nC:\\target9x.dll=C:\\moved9x.dll\r\n"));

  // Counts the operations that worked: locked.dll deleted, then its folder, and new.dll moved make
  // three, and the two lines of the rename section make five. The folder "kept" and the missing
  // file do not count.
  EXPECT_EQ(platform::replayRestartFileOperations(), 5);
  EXPECT_EQ(GetFileAttributesA("C:\\gone"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(readText("C:\\kept\\other.txt"), "other");
  EXPECT_EQ(readText("C:\\installed.dll"), "new");
  EXPECT_EQ(GetFileAttributesA("C:\\old9x.dll"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(readText("C:\\target9x.dll"), "moved");
  // The entries that failed are dropped along with the ones that worked, so they are not tried
  // again at the next restart.
  EXPECT_TRUE(platform::pendingFileMoves().empty());
  char value[16];
  // 4 is the length of the default "none", so the NUL line is gone. The value read below shows
  // that the other section of the same file was left alone.
  EXPECT_EQ(GetPrivateProfileStringA("Rename", "NUL", "none", value, sizeof value, "C:\\WINDOWS\\WinInit.Ini"), 4u);
  EXPECT_EQ(GetPrivateProfileIntA("Settings", "keep", 0, "C:\\WINDOWS\\WinInit.Ini"), 1u);
  // A second restart has nothing left to do.
  EXPECT_EQ(platform::replayRestartFileOperations(), 0);
}

TEST(CopyMoveDelete, MovesAtRestartAreRecordedOnly) {
  ASSERT_TRUE(writeText("C:\\old.dll", "old"));
  EXPECT_TRUE(platform::pendingFileMoves().empty());
  // The source is given with a small drive letter and a forward slash and is recorded as
  // "C:\\old.dll", so a replay does not depend on how the caller wrote it.
  ASSERT_TRUE(MoveFileExA("c:/old.dll", "C:\\WINDOWS\\system32\\new.dll",
                          MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
  ASSERT_TRUE(MoveFileExA("C:\\old.dll", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  // The file stays where it is until the restart, which is also why the same source can be
  // recorded a second time.
  EXPECT_EQ(readText("C:\\old.dll"), "old");
  const auto moves = platform::pendingFileMoves();
  // Both entries are kept in the order of the calls and not merged, although they name the same
  // source.
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].source, "C:\\old.dll");
  EXPECT_EQ(moves[0].destination, "C:\\WINDOWS\\system32\\new.dll");
  EXPECT_TRUE(moves[0].replaceExisting);
  EXPECT_EQ(moves[1].destination, "");
  EXPECT_FALSE(moves[1].replaceExisting);
  // This path climbs above the drive root and so names no place. It is refused at once, unlike a
  // merely missing file, which can be recorded.
  EXPECT_FALSE(MoveFileExA("C:\\..\\x", nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(CopyMoveDelete, DeleteAndFolders) {
  ASSERT_TRUE(CreateDirectoryA("C:\\d", nullptr));
  EXPECT_FALSE(CreateDirectoryA("C:\\D", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryA("C:\\none\\d", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(writeText("C:\\d\\f.txt", "f"));
  // Both functions take one path and return a BOOL, so a function pointer lets them share the
  // table. The error tells the wrong kind of target apart: RemoveDirectoryA on a file gives
  // ERROR_DIRECTORY, and DeleteFileA on a folder gives ERROR_ACCESS_DENIED.
  struct {
    BOOL (*call)(LPCSTR);
    const char* path;
    DWORD error;
  } const refused[] = {
      {RemoveDirectoryA, "C:\\d", ERROR_DIR_NOT_EMPTY},      {RemoveDirectoryA, "C:\\none", ERROR_FILE_NOT_FOUND},
      {RemoveDirectoryA, "C:\\d\\f.txt", ERROR_DIRECTORY},   {RemoveDirectoryA, "C:\\", ERROR_ACCESS_DENIED},
      {DeleteFileA, "C:\\d", ERROR_ACCESS_DENIED},           {DeleteFileA, "C:\\d\\none", ERROR_FILE_NOT_FOUND},
      {DeleteFileA, "C:\\none\\none", ERROR_PATH_NOT_FOUND}, {DeleteFileA, nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(c.call(c.path)) << (c.path ? c.path : "null");
    EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "null");
  }
  // Empties the folder, so that the refusals below come from its being the current directory and
  // not from its contents.
  EXPECT_TRUE(DeleteFileA("C:\\D\\F.TXT"));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\d"));
  // The current directory is in use, however it is named.
  for (const char* current : {"C:\\d", "C:\\D\\", "."}) {
    EXPECT_FALSE(RemoveDirectoryA(current)) << current;
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << current;
  }
  // The current directory belongs to the whole process. It has to leave the folder before the
  // folder can be removed.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\d"));
  EXPECT_EQ(GetFileAttributesA("C:\\d"), INVALID_FILE_ATTRIBUTES);
}

TEST(TempNames, GeneratedAndGiven) {
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
  char first[MAX_PATH];
  char second[MAX_PATH];
  // Number 0 asks the call to choose a number and to create the file, which keeps a second call
  // from getting the same name. Only the first three characters of the prefix are used, so "pnqtx"
  // becomes "pnq".
  const UINT one = GetTempFileNameA(folder, "pnqtx", 0, first);
  const UINT two = GetTempFileNameA(folder, "pnqtx", 0, second);
  ASSERT_NE(one, 0u);
  ASSERT_NE(two, 0u);
  EXPECT_NE(one, two);
  const std::string name = first;
  const std::string stem = "C:\\WINDOWS\\Temp\\pnq";
  ASSERT_EQ(name.substr(0, stem.size()), stem);
  ASSERT_EQ(name.substr(name.size() - 4), ".TMP");
  // What remains between the stem and ".TMP" is the number in hexadecimal, and it must be the one
  // the call returned.
  const std::string hex = name.substr(stem.size(), name.size() - stem.size() - 4);
  EXPECT_EQ(std::stoul(hex, nullptr, 16), one) << name;
  // stoul would also take small letters and stop quietly at a bad character, so the digits are
  // checked on their own.
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
  EXPECT_EQ(GetFileAttributesA(first), FILE_ATTRIBUTE_NORMAL);  // made, empty
  EXPECT_EQ(readText(second), "");

  char given[MAX_PATH];
  // A number given by the caller is returned whole, but only its low 16 bits go into the name:
  // 0x1234ABCD becomes "ABCD".
  EXPECT_EQ(GetTempFileNameA("C:\\WINDOWS\\Temp", "ab", 0x1234ABCD, given), 0x1234ABCDu);
  EXPECT_STREQ(given, "C:\\WINDOWS\\Temp\\abABCD.TMP");
  EXPECT_EQ(GetFileAttributesA(given), INVALID_FILE_ATTRIBUTES);  // not made

  // A file would have to be created here, so the missing folder makes the call fail with 0.
  EXPECT_EQ(GetTempFileNameA("C:\\nowhere", "x", 0, given), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetTempFileNameA(nullptr, "x", 0, given), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// ------------------------------------------------------------------ links

// Host links below the root: to a folder outside it that holds files, to a
// read-only file there, and to nothing.
class Links : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(outside.write("kept.txt", "kept", true));
    ASSERT_TRUE(outside.write("sub/deep.txt", "deep"));
    ASSERT_TRUE(CreateDirectoryA("C:\\d", nullptr));
    plant();
    // Taken last, when the outside folder is complete. The tests compare against it to show that
    // nothing done to a link reached its target.
    before = outside.listing();
  }

  // Each link afresh.
  void plant() {
    // Tests remove links as they go, so this can be called again to get the full set back.
    for (const auto& [name, target] : links()) {
      std::string host;
      // The old link is removed by its host path, so setting up does not rely on the Win32 calls
      // being tested.
      ASSERT_EQ(platform::toHostPath("C:\\d\\" + name, host), ERROR_SUCCESS);
      std::error_code ignored;
      // Removes a link itself and never what it points to. The error is ignored because the first
      // time there is no link yet.
      std::filesystem::remove(host, ignored);
      ASSERT_TRUE(plantLink("C:\\d\\" + name, target)) << name;
    }
  }

  // The link names below C:\d with their targets on the host. "nothing" leads to a name that SetUp
  // does not create.
  std::map<std::string, std::string> links() const {
    return {{"folder", outside.path()}, {"file", outside.path() + "/kept.txt"}, {"nothing", outside.path() + "/none"}};
  }

  OutsideFolder outside;
  std::string before;
};

TEST_F(Links, AreQueriedAndListedAsReparsePointsWithTheirOwnAttributes) {
  // The attributes belong to the link and not to its target. Only a link to a folder has the
  // directory bit as well, and one that leads nowhere is still listed and queried without an
  // error.
  const std::map<std::string, DWORD> expected = {
      {"folder", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
      {"file", FILE_ATTRIBUTE_REPARSE_POINT},  // not the target's READONLY
      {"nothing", FILE_ATTRIBUTE_REPARSE_POINT},
  };
  std::map<std::string, DWORD> listed;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA("C:\\d\\*", &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    // None of the link names starts with a dot, so this skips just "." and "..".
    if (found.cFileName[0] == '.') continue;
    listed[found.cFileName] = found.dwFileAttributes;
    EXPECT_EQ(found.nFileSizeLow, 0u) << found.cFileName;  // a link holds no data
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // Comparing whole maps finds a missing link as well as an entry that should not be there, in any
  // order.
  EXPECT_EQ(listed, expected);
  for (const auto& [name, attributes] : expected) {
    const std::string path = "C:\\d\\" + name;
    EXPECT_EQ(GetFileAttributesA(path.c_str()), attributes) << name;
    // Searching for the exact name must describe the link as well, just as the listing and the
    // direct query do.
    HANDLE one = FindFirstFileA(path.c_str(), &found);
    ASSERT_NE(one, INVALID_HANDLE_VALUE) << name;
    EXPECT_EQ(found.dwFileAttributes, attributes) << name;
    FindClose(one);
  }
  // Paths through a link reach what it leads to.
  EXPECT_EQ(readText("C:\\d\\folder\\sub\\deep.txt"), "deep");
  EXPECT_EQ(readText("C:\\d\\file"), "kept");
}

TEST_F(Links, RemovingOrChangingALinkLeavesWhatItLeadsTo) {
  // A link is removed by the call that fits its kind: RemoveDirectoryA takes only one to a folder,
  // and DeleteFileA takes those to a file or to nothing. The wrong call fails as it does for a
  // real file or folder.
  struct {
    BOOL (*call)(LPCSTR);
    const char* name;
    DWORD error;  // ERROR_SUCCESS: the link is gone
  } const cases[] = {
      {RemoveDirectoryA, "folder", ERROR_SUCCESS},    {RemoveDirectoryA, "file", ERROR_DIRECTORY},
      {RemoveDirectoryA, "nothing", ERROR_DIRECTORY}, {DeleteFileA, "folder", ERROR_ACCESS_DENIED},
      {DeleteFileA, "file", ERROR_SUCCESS},           {DeleteFileA, "nothing", ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.call == DeleteFileA ? "DeleteFileA " : "RemoveDirectoryA ") << c.name);
    // The row before may have removed its link, and each row needs it to be there.
    plant();
    const std::string path = std::string("C:\\d\\") + c.name;
    // Noted before the call, so that a refused row can show the link unchanged.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(c.call(path.c_str()) != FALSE, c.error == ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), c.error == ERROR_SUCCESS ? INVALID_FILE_ATTRIBUTES : attributes);
    // This would differ if a removal had gone through the link to the folder or file behind it.
    EXPECT_EQ(outside.listing(), before);
  }
  plant();
  for (const char* name : {"folder", "file", "nothing"}) {
    const std::string path = std::string("C:\\d\\") + name;
    // The file behind one link is read-only, so NORMAL would lift its mark if the call followed
    // the link. READONLY in turn would mark the folder outside.
    for (DWORD attributes : {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY}) {
      EXPECT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << name;
      EXPECT_EQ(outside.listing(), before) << name;
    }
  }
}

// ---------------------------------------------------------------- devices

// A device as the devices module would serve it: reads answer a counter,
// a control code echoes, and a read with an OVERLAPPED stays pending until
// the test completes it from another thread.
class FakeDevice : public platform::IoObject {
 public:
  // With an OVERLAPPED it only notes where the result belongs, so both the structure and the
  // buffer must stay valid until completePending or cancel. Without one it answers at once with up
  // to 3 bytes of "dev": a buffer of 8 gets 3 and one of 2 gets 2.
  DWORD read(void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped) override {
    if (overlapped) {
      std::lock_guard guard(lock);
      pending = overlapped;
      pendingBuffer = static_cast<char*>(buffer);
      return ERROR_IO_PENDING;
    }
    transferred = std::min<DWORD>(size, 3);
    std::memcpy(buffer, "dev", transferred);
    return ERROR_SUCCESS;
  }
  // Knows one control code and copies the input to the output. Room is checked before copying, so
  // a short output buffer gets nothing, and the returned count is set only on success.
  DWORD deviceIoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD& returned,
                        OVERLAPPED*) override {
    if (code != 0x220004) return ERROR_INVALID_FUNCTION;
    if (outSize < inSize) return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(out, in, inSize);
    returned = inSize;
    return ERROR_SUCCESS;
  }
  // Completes the waiting read as aborted with 0 bytes; with none waiting it still succeeds.
  // Clearing pending under the lock keeps the same read from being completed twice.
  DWORD cancel() override {
    std::lock_guard guard(lock);
    if (pending) platform::completeOverlapped(pending, ERROR_OPERATION_ABORTED, 0);
    pending = nullptr;
    return ERROR_SUCCESS;
  }
  // Needs a read to be pending, and data must fit the buffer of that read, since its size is not
  // kept. The bytes are copied before the completion is announced, because the waiting thread may
  // use the buffer from that moment on.
  void completePending(const char* data) {
    std::lock_guard guard(lock);
    std::memcpy(pendingBuffer, data, std::strlen(data));
    platform::completeOverlapped(pending, ERROR_SUCCESS, static_cast<DWORD>(std::strlen(data)));
    pending = nullptr;
  }

  // Guards the two pointers below, as the thread that completes a read is not the one that started
  // it.
  std::mutex lock;
  OVERLAPPED* pending = nullptr;
  char* pendingBuffer = nullptr;
};

// The device opened last, so that a test can reach the object behind its handle. It shares
// ownership with the handle, so a test resets it when done to let the device go.
std::shared_ptr<FakeDevice> lastDevice;

// Compares without case, as for file names, and so the test can open the device as "testdevice".
// The function itself is also what unregisterPathOpener is given to find the entry again.
bool claimsTestDevice(const std::string& path) { return platform::equalsIgnoreCase(path, "\\\\.\\TestDevice"); }

// Makes a new device for each open and ignores the path, access, share and creation. The
// overlapped mode is set before the handle exists, so no call can reach the device without it.
HANDLE openTestDevice(const std::string&, DWORD, DWORD, DWORD, DWORD flags) {
  lastDevice = std::make_shared<FakeDevice>();
  lastDevice->setOverlapped(flags & FILE_FLAG_OVERLAPPED);
  return platform::insertHandle(lastDevice);
}

TEST(Devices, RegisteredOpenersServeDevicePaths) {
  platform::registerPathOpener(claimsTestDevice, openTestDevice);
  // The registered opener does not claim this name, so it fails as an unknown device does.
  EXPECT_EQ(open("\\\\.\\OtherDevice", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE device = open("\\\\.\\testdevice", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  char buffer[8] = {};
  DWORD done = 0;
  ASSERT_TRUE(ReadFile(device, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "dev");
  // The cast is needed because the call takes its input as a plain void pointer; the device only
  // reads from it.
  ASSERT_TRUE(DeviceIoControl(device, 0x220004, const_cast<char*>("ping"), 4, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "ping");
  EXPECT_FALSE(DeviceIoControl(device, 0x220008, nullptr, 0, nullptr, 0, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
  EXPECT_FALSE(WriteFile(device, "x", 1, &done, nullptr));  // the default: not supported
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(SetFilePointer(device, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  CloseHandle(device);
  // Registration outlasts the test, so it is undone here. The open below shows that the path is
  // unknown again.
  platform::unregisterPathOpener(claimsTestDevice);
  EXPECT_EQ(open("\\\\.\\TestDevice", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  lastDevice.reset();
}

TEST(Devices, PendingOperationsCompleteLaterOrAreCancelled) {
  platform::registerPathOpener(claimsTestDevice, openTestDevice);
  HANDLE device = open("\\\\.\\TestDevice", GENERIC_READ, 0, OPEN_EXISTING, FILE_FLAG_OVERLAPPED);
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  char buffer[8] = {};
  DWORD done = 0;
  OVERLAPPED overlapped{};
  // The device answers ERROR_IO_PENDING, which the caller sees as FALSE with that last error. It
  // means started and not failed.
  EXPECT_FALSE(ReadFile(device, buffer, sizeof buffer, nullptr, &overlapped));
  EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  // FALSE asks without waiting, so an unfinished read gives ERROR_IO_INCOMPLETE.
  EXPECT_FALSE(GetOverlappedResult(device, &overlapped, &done, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
  std::thread completer([] { lastDevice->completePending("late"); });
  // Joined before asking again, so that the result is there and a call that does not wait can
  // succeed.
  completer.join();
  ASSERT_TRUE(GetOverlappedResult(device, &overlapped, &done, FALSE));
  EXPECT_EQ(std::string(buffer, done), "late");

  // Waiting for a completion from another thread, through the event.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  overlapped = {};
  overlapped.hEvent = event;
  EXPECT_FALSE(ReadFile(device, buffer, sizeof buffer, nullptr, &overlapped));
  EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  // This thread may complete the read before or after the wait below begins, and the wait must
  // return either way.
  std::thread later([] { lastDevice->completePending("ev"); });
  ASSERT_TRUE(GetOverlappedResult(device, &overlapped, &done, TRUE));
  later.join();
  EXPECT_EQ(std::string(buffer, done), "ev");
  // The event has manual reset, so it is still signalled after the wait above has used it.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);

  overlapped = {};
  EXPECT_FALSE(ReadFile(device, buffer, sizeof buffer, nullptr, &overlapped));
  // Ends up in FakeDevice::cancel, which completes the read on the spot. The abort is therefore
  // visible below without waiting.
  ASSERT_TRUE(CancelIo(device));
  EXPECT_FALSE(GetOverlappedResult(device, &overlapped, &done, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  CloseHandle(device);
  platform::unregisterPathOpener(claimsTestDevice);
  lastDevice.reset();
}

TEST(Devices, DevicePathsAreToldFromLongFilePaths) {
  // A device path starts with two slashes, a dot or question mark, and another slash, in either
  // direction. A drive letter after the question mark makes it a long file path instead. A share
  // has a server name in that place, and "\\\\." lacks the slash that ends the prefix.
  struct {
    const char* path;
    bool device;
  } const cases[] = {{"\\\\.\\COM1", true}, {"\\\\?\\usb#vid_1a2b&pid_3c4d#1#{a5dcbf10}", true},
                     {"//./pipe/x", true},  {"\\\\?\\C:\\x", false},
                     {"C:\\x", false},      {"\\\\server\\share", false},
                     {"\\\\.", false}};
  for (const auto& c : cases) EXPECT_EQ(platform::isDevicePath(c.path), c.device) << c.path;
}

}  // namespace

TEST(Drives, TheRootsDriveFoldersAreTheDrivesWithTheKindsTheSettingsGive) {
  // A folder of this name in the root on the host is what makes drive D exist; no other
  // registration is needed.
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_d").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((platform::rootPath() + "/drive_e").c_str(), 0700), 0);
  // The letters are given in both cases on purpose, since the setting must be read without regard
  // to case.
  platform::setRootSetting("drivetypes", "d=cdrom,E=removable");
  // Each drive is the bit of its letter counted from A as 0: C, D and E are bits 2, 3 and 4,
  // together 28.
  EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3) | (1u << 4));
  char list[32];
  const DWORD length = GetLogicalDriveStringsA(sizeof list, list);
  // Three drives of four characters each, "C:\\" with its null, make 12. The null that ends the
  // whole list is not counted.
  ASSERT_EQ(length, 12u);
  // Built with an explicit length because the text contains nulls. One more than the returned
  // length is compared, to include the closing null.
  EXPECT_EQ(std::string(list, length + 1), std::string("C:\\\0D:\\\0E:\\\0\0", 13));
  // With too little room the call returns the size it needs, now including the closing null: 13.
  EXPECT_EQ(GetLogicalDriveStringsA(5, list), 13u);
  // A root is accepted without its backslash and in either case. A letter without a folder, or a
  // share, has no root directory here.
  const struct {
    const char* root;
    UINT type;
  } cases[] = {{"C:\\", DRIVE_FIXED},
               {"d:\\", DRIVE_CDROM},
               {"E:", DRIVE_REMOVABLE},
               {"F:\\", DRIVE_NO_ROOT_DIR},
               {"\\\\server\\share\\", DRIVE_NO_ROOT_DIR}};
  for (const auto& each : cases) EXPECT_EQ(GetDriveTypeA(each.root), each.type) << each.root;
}

TEST(Drives, ADriveWhoseMediumIsOutStaysADriveThatHoldsNothingReachable) {
  platform::testing::RemovableDrive drive('e');
  // Made while the medium is in, so that its return at the end can be seen.
  ASSERT_TRUE(CreateDirectoryA("E:\\DCIM", nullptr));
  drive.takeOut();
  EXPECT_EQ(platform::rootSetting("ejected"), "e");
  EXPECT_EQ(GetDriveTypeA("E:\\"), DRIVE_REMOVABLE);
  // Bit 4 is drive E: taking out the medium does not take away the drive letter.
  EXPECT_NE(GetLogicalDrives() & (1u << 4), 0u);
  // The root, an existing folder and a missing one all give ERROR_NOT_READY, so nothing about the
  // contents can be learned while the medium is out.
  for (const char* path : {"E:\\", "E:\\DCIM", "e:\\DCIM\\new"}) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY) << path;
  }
  WIN32_FIND_DATAA found{};
  EXPECT_EQ(FindFirstFileA("E:\\*.*", &found), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CreateDirectoryA("E:\\New", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  // Drive C keeps its files whatever the setting says; the medium back in,
  // the files are there again.
  platform::setRootSetting("ejected", "c,e");
  EXPECT_NE(GetFileAttributesA("C:\\"), INVALID_FILE_ATTRIBUTES);
  drive.putBack();
  // Putting the medium back takes only this drive's letter out of the setting and leaves the other
  // one.
  EXPECT_EQ(platform::rootSetting("ejected"), "c");
  EXPECT_NE(GetFileAttributesA("E:\\DCIM"), INVALID_FILE_ATTRIBUTES);
}

namespace {

// What one GetVolumeInformationA call gave. The two texts are filled only when ok is set, so a
// failed call leaves them empty.
struct Volume {
  BOOL ok = FALSE;
  DWORD error = 0;
  std::string name;
  std::string fileSystem;
  DWORD serial = 0;
};

// The default sizes are those of the local buffers. A caller may pass smaller ones to provoke an
// error but never larger ones, as the call would then be told of room that is not there.
Volume volumeOf(const char* root, DWORD nameSize = 64, DWORD fileSystemSize = 16) {
  Volume result;
  // The preset text shows up in the result if a successful call fails to write the name.
  char name[64] = "unchanged";
  char fileSystem[16] = "unchanged";
  DWORD longest = 0;
  DWORD flags = 0;
  result.ok = GetVolumeInformationA(root, name, nameSize, &result.serial, &longest, &flags, fileSystem, fileSystemSize);
  result.error = GetLastError();
  if (result.ok) {
    result.name = name;
    result.fileSystem = fileSystem;
  }
  return result;
}

}  // namespace

TEST(Drives, ACdDriveIsNotReadyUntilADiscIsInsertedAndShowsThatDiscsNameAndFiles) {
  platform::testing::CdDrive cd('d');
  {
    // Puts a file on the disc by way of its host folder, before the disc is in the drive.
    std::FILE* file = std::fopen((cd.discFolder("PNQT_CD1") + "/setup.ini").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_CDROM);
  Volume empty = volumeOf("D:\\");
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.error, ERROR_NOT_READY);
  EXPECT_EQ(GetFileAttributesA("D:\\setup.ini"), INVALID_FILE_ATTRIBUTES);

  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  Volume first = volumeOf("d:\\");
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.name, "PNQT_CD1");
  EXPECT_EQ(first.fileSystem, "CDFS");
  EXPECT_NE(GetFileAttributesA("D:\\setup.ini"), INVALID_FILE_ATTRIBUTES);

  // Changes discs without ejecting first. The name, the serial number and the files must all be
  // those of the new disc, with nothing left of the first.
  ASSERT_TRUE(cd.insert("PNQT_CD2"));
  Volume second = volumeOf("D:\\");
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(second.name, "PNQT_CD2");
  EXPECT_NE(second.serial, first.serial);
  EXPECT_EQ(GetFileAttributesA("D:\\setup.ini"), INVALID_FILE_ATTRIBUTES);

  cd.eject();
  EXPECT_EQ(volumeOf("D:\\").error, ERROR_NOT_READY);
  ASSERT_TRUE(cd.insert("PNQT_CD1"));
  // The serial number belongs to the disc and not to the insertion: the first disc has its old one
  // again after another disc and an empty drive in between.
  EXPECT_EQ(volumeOf("D:\\").serial, first.serial);
}

TEST(Drives, VolumeInformationRefusesBadRootsAndShortBuffers) {
  Volume fixed = volumeOf("C:\\");
  ASSERT_TRUE(fixed.ok);
  EXPECT_EQ(fixed.name, "");
  EXPECT_EQ(fixed.fileSystem, "NTFS");
  // The root must be complete: "C:" lacks its backslash and "C:\\x\\" is a folder, so both are
  // invalid names, while the well-formed root of a missing drive is a path not found. The last row
  // gives 4 characters for "NTFS", which needs 5 with its null.
  const struct {
    const char* root;
    DWORD nameSize;
    DWORD fileSystemSize;
    DWORD error;
  } cases[] = {
      {"Q:\\", 64, 16, ERROR_PATH_NOT_FOUND},  {"C:", 64, 16, ERROR_INVALID_NAME},
      {"C:\\x\\", 64, 16, ERROR_INVALID_NAME}, {"", 64, 16, ERROR_INVALID_NAME},
      {"C:\\", 64, 4, ERROR_BAD_LENGTH},
  };
  for (const auto& c : cases) {
    Volume result = volumeOf(c.root, c.nameSize, c.fileSystemSize);
    EXPECT_FALSE(result.ok) << c.root;
    EXPECT_EQ(result.error, c.error) << c.root;
  }
  EXPECT_FALSE(GetVolumeInformationA(nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
}

TEST(Drives, TheErrorModeAnswersTheModeBefore) {
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  // Each call returns the mode it replaces, so this one both checks the mode set above and puts
  // the first one back.
  EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS);
}

namespace {

TEST(ShortPaths, AnExistingPathIsItsOwnShortFormAndAMissingOneFails) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Program Files Long", nullptr));
  HANDLE file = CreateFileA("C:\\Program Files Long\\Photo Editor.exe", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // Lets the row with a bare file name be found relative to this folder.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Program Files Long"));
  struct Case {
    const char* path;
    DWORD error;
  };
  const Case cases[] = {
      {"C:\\Program Files Long\\Photo Editor.exe", 0},
      {"c:/program files long/PHOTO EDITOR.EXE", 0},
      {"Photo Editor.exe", 0},
      {"C:\\Program Files Long", 0},
      {"C:\\Program Files Long\\Missing.exe", ERROR_FILE_NOT_FOUND},
      {"C:\\No Folder\\Photo Editor.exe", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& each : cases) {
    char buffer[MAX_PATH] = {};
    // Cleared so that an error expected by a failing row cannot be left over from the row before.
    SetLastError(0);
    const DWORD length = GetShortPathNameA(each.path, buffer, sizeof buffer);
    if (each.error) {
      EXPECT_EQ(length, 0u) << each.path;
      EXPECT_EQ(GetLastError(), each.error) << each.path;
      continue;
    }
    // The path comes back exactly as it was given, neither made absolute nor corrected in case or
    // slashes. The length leaves out the null: 16 for "Photo Editor.exe".
    EXPECT_EQ(length, std::strlen(each.path)) << each.path;
    EXPECT_STREQ(buffer, each.path);
    char small[4] = {};
    // With too small a buffer the return value is the size needed with the null, so 17 for the
    // same name. A caller tells the two apart by comparing the value with the size it gave.
    EXPECT_EQ(GetShortPathNameA(each.path, small, sizeof small), std::strlen(each.path) + 1);
  }
  EXPECT_EQ(GetShortPathNameA(nullptr, nullptr, 0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
