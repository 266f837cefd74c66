// Named objects: one namespace per root, lifetime by open handles, kinds.
#include "platform/kernel/kernel.h"

#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Creator = std::function<HANDLE(LPCSTR)>;

// Pairs the create and open calls of one kind behind the same signature, so the name tests can
// loop over the kinds and hold each to the same rules.
struct Kind {
  const char* name;
  Creator create;
  std::function<HANDLE(LPCSTR)> open;
};

const Kind kKinds[] = {
    {"event", [](LPCSTR n) { return CreateEventA(nullptr, TRUE, FALSE, n); },
     [](LPCSTR n) { return OpenEventA(EVENT_ALL_ACCESS, FALSE, n); }},
    {"mutex", [](LPCSTR n) { return CreateMutexA(nullptr, FALSE, n); },
     [](LPCSTR n) { return OpenMutexA(MUTEX_ALL_ACCESS, FALSE, n); }},
    {"semaphore", [](LPCSTR n) { return CreateSemaphoreA(nullptr, 1, 5, n); },
     [](LPCSTR n) { return OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, n); }},
    {"mapping", [](LPCSTR n) { return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, n); },
     [](LPCSTR n) { return OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, n); }},
};

TEST(KernelNames, CreateOpensAnExistingNameOfTheSameKind) {
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const std::string name = std::string("Object ") + kind.name;
    // The stale 1234 proves that a create which makes a new object resets the last error itself;
    // starting from 0, a create that left it untouched would pass too.
    SetLastError(1234);
    HANDLE first = kind.create(name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = kind.create(name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE opened = kind.open(name.c_str());
    ASSERT_NE(opened, nullptr);
    // The prefix is not part of the name: "Global\Object event" must reach the object made as
    // "Object event". An open never creates, so a non-null handle is proof enough; the create
    // below needs ERROR_ALREADY_EXISTS to show the same.
    HANDLE prefixed = kind.open(("Global\\" + name).c_str());
    EXPECT_NE(prefixed, nullptr);
    HANDLE local = kind.create(("Local\\" + name).c_str());
    EXPECT_NE(local, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    for (HANDLE h : {first, second, opened, prefixed, local}) CloseHandle(h);
  }
}

TEST(KernelNames, ANameOfAnotherKindFailsWithInvalidHandle) {
  for (const auto& owner : kKinds) {
    HANDLE held = owner.create("Shared name");
    ASSERT_NE(held, nullptr);
    for (const auto& other : kKinds) {
      // Compares addresses within the one array. The same kind would simply open the existing
      // object, so 4 owners with 3 others each leave 12 pairs that must fail.
      if (&other == &owner) continue;
      SCOPED_TRACE(std::string(owner.name) + " then " + other.name);
      SetLastError(0);
      EXPECT_EQ(other.create("Shared name"), nullptr);
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
      SetLastError(0);
      EXPECT_EQ(other.open("Shared name"), nullptr);
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // Frees the name for the next owner. Were the event still open, creating the mutex "Shared
    // name" on the next pass would fail the assertion above.
    CloseHandle(held);
  }
}

TEST(KernelNames, OpenOfAMissingNameFails) {
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    SetLastError(0);
    EXPECT_EQ(kind.open("Nobody made this"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }
  SetLastError(0);
  // A null name is valid for a create, which makes an unnamed object, but an open has nothing to
  // look for, hence a different error from that of a missing name.
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(KernelNames, NamesAreCaseSensitive) {
  HANDLE upper = CreateEventA(nullptr, TRUE, FALSE, "Case");
  HANDLE lower = CreateEventA(nullptr, TRUE, FALSE, "case");
  // Reads the result of the second create only; ERROR_ALREADY_EXISTS here would mean "case" had
  // opened "Case".
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  SetEvent(upper);
  EXPECT_EQ(WaitForSingleObject(lower, 0), WAIT_TIMEOUT);
  CloseHandle(upper);
  CloseHandle(lower);
}

TEST(KernelNames, BadNames) {
  // The second case has nothing left after its prefix and must fail, not turn into an unnamed
  // object as "" does. The third is one character over MAX_PATH (260).
  const struct {
    std::string name;
    DWORD error;
  } cases[] = {
      {"a\\b", ERROR_PATH_NOT_FOUND},
      {"Global\\", ERROR_PATH_NOT_FOUND},
      {std::string(261, 'x'), ERROR_FILENAME_EXCED_RANGE},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, c.name.c_str()), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

TEST(KernelNames, LongestName) {
  // Exactly MAX_PATH characters, the longest name accepted. The event starts signalled, so the
  // wait through the opened handle shows that both handles reach one object.
  const std::string name(MAX_PATH, 'n');
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, name.c_str());
  ASSERT_NE(event, nullptr);
  HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
  // A name that differs only in its last character is another object.
  std::string other = name;
  other.back() = 'm';
  SetLastError(0);
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, other.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  CloseHandle(event);
  CloseHandle(opened);
}

TEST(KernelNames, AnObjectLivesWhileAHandleIsOpen) {
  HANDLE first = CreateEventA(nullptr, TRUE, TRUE, "Lifetime");
  HANDLE second = OpenEventA(EVENT_ALL_ACCESS, FALSE, "Lifetime");
  CloseHandle(first);
  // Still there through the second handle, still signalled.
  HANDLE third = CreateEventA(nullptr, TRUE, FALSE, "Lifetime");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // This create asked for an unsignalled event; the signalled answer shows that its arguments were
  // ignored because the name existed.
  EXPECT_EQ(WaitForSingleObject(third, 0), WAIT_OBJECT_0);
  CloseHandle(second);
  CloseHandle(third);
  // Gone with its last handle: the name makes a fresh object.
  HANDLE fresh = CreateEventA(nullptr, TRUE, FALSE, "Lifetime");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_TIMEOUT);
  CloseHandle(fresh);
}

TEST(KernelNames, EachRootHasItsOwnNamespace) {
  HANDLE inFirst = CreateEventA(nullptr, TRUE, TRUE, "Per root");
  ASSERT_NE(inFirst, nullptr);
  {
    // From here until the end of the block, creates use this root's table, so the same name is
    // free again.
    platform::testing::TempRoot second;
    HANDLE inSecond = CreateEventA(nullptr, TRUE, FALSE, "Per root");
    ASSERT_NE(inSecond, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(inSecond, 0), WAIT_TIMEOUT);
    // Handles of the earlier root keep working.
    EXPECT_EQ(WaitForSingleObject(inFirst, 0), WAIT_OBJECT_0);
    // Objects of two roots cannot be waited on together.
    HANDLE both[] = {inFirst, inSecond};
    // inFirst is signalled, so a wait that checked the objects one by one could return
    // WAIT_OBJECT_0; the call must refuse the mix first.
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(inSecond);
  }
  CloseHandle(inFirst);
}

TEST(KernelTable, ATableOfAnotherBuildIsReplaced) {
  // A root last used by a build whose table had another layout.
  platform::testing::TempRoot root;
  // The old table has to be in place before the first kernel call in this root, since that call
  // would otherwise make a table of its own.
  const std::string folder = platform::rootPath() + "/kernel";
  std::filesystem::create_directories(folder);
  { std::ofstream(folder + "/objects") << std::string(100, 'x'); }
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "After another build");
  ASSERT_NE(event, nullptr) << GetLastError();
  HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, "After another build");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
  // The planted file was 100 bytes, so a larger one shows that the table was rebuilt.
  EXPECT_GT(std::filesystem::file_size(folder + "/objects"), 100u);
  CloseHandle(opened);
  CloseHandle(event);
}

TEST(KernelTable, FullTableFailsAndRecovers) {
  std::vector<HANDLE> events;
  HANDLE event = nullptr;
  while ((event = CreateEventA(nullptr, FALSE, FALSE, nullptr)) != nullptr) {
    events.push_back(event);
    // Stops the loop if creation never fails. With 8192 objects per root the table fills long
    // before this.
    ASSERT_LT(events.size(), 100000u);
  }
  // Still the error of the create that ended the loop, as no other kernel call came between.
  EXPECT_EQ(GetLastError(), ERROR_NO_SYSTEM_RESOURCES);
  EXPECT_GT(events.size(), 1000u);
  // Everything made so far still works; one closed slot is usable again.
  EXPECT_TRUE(SetEvent(events.back()));
  EXPECT_EQ(WaitForSingleObject(events.back(), 0), WAIT_OBJECT_0);
  CloseHandle(events.front());
  // Reuses the vector's first element, so the final loop closes the new handle and not the one
  // already closed. The event starts signalled, unlike the one it replaces, so the wait shows
  // fresh state.
  events.front() = CreateEventA(nullptr, FALSE, TRUE, "After the table was full");
  ASSERT_NE(events.front(), nullptr);
  EXPECT_EQ(WaitForSingleObject(events.front(), 0), WAIT_OBJECT_0);
  for (HANDLE h : events) CloseHandle(h);
}

TEST(KernelNames, TableAndMemoryFilesArePrivate) {
  // Created first because the checks need the kernel folder, the table and a memory file to exist.
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "Private");
  ASSERT_NE(mapping, nullptr);
  const std::string folder = platform::rootPath() + "/kernel";
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << entry.path();
    ++files;
  }
  // Guards the loop above, which would pass without checking anything in an empty folder. The
  // mapping stays open until here so that its memory file is among those listed.
  EXPECT_GE(files, 2);  // the table and the mapping's memory
  CloseHandle(mapping);
}

}  // namespace
