// The registry shared by processes of one root: a peer's writes are read
// here, writers of two processes at once lose nothing, a database held by
// another process is waited for, and "regedit" imports files.
#include "platform/registry/RegistryWriteBatch.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"
#include "platform/registry/testing/RegistryTesting.h"
#include "platform/testing/ProgramRun.h"
#include "platform/testing/TempRoot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

extern char** environ;

namespace {

using platform::testing::createKey;
using platform::testing::openKey;
using platform::testing::queryBytes;
using platform::testing::queryDword;
using platform::testing::queryString;
using platform::testing::ScopedKey;
using platform::testing::subkeyNames;
using platform::testing::valueNames;

// A program of the build started directly (the kernel's process calls are
// not used here), with optional standard input and output descriptors and
// current folder.
class Child {
 public:
  Child(const std::string& program, const std::vector<std::string>& arguments, int input = -1, int output = -1,
        const std::string& folder = {}) {
    const std::string path = platform::testing::programFolder() + "/" + program;
    std::vector<std::string> all{path};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, 1);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    spawned_ = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (spawned_ && !waited_) wait();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool spawned() const { return spawned_; }

  // The exit status, or -1 when the program did not end normally.
  int wait() {
    if (!spawned_) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool spawned_ = false;
  bool waited_ = false;
};

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (read >= 0) close(read);
    read = -1;
  }
  void closeWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
};

TEST(RegistryProcesses, APeersWritesAreReadHere) {
  Child peer("registry_test_peer", {"set", "Software\\Peer", "Greeting", "from the peer"});
  ASSERT_TRUE(peer.spawned());
  ASSERT_EQ(peer.wait(), 0);
  ScopedKey key;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\peer", key, KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(queryString(key, "greeting"), "from the peer");
}

// Two processes (and this one) write the same key at the same time, one call
// per value, interleaved: every value and every subkey arrives, once.
TEST(RegistryProcesses, ConcurrentWritersLoseNothing) {
  constexpr int kCount = 150;
  Pipe start;
  ASSERT_GE(start.read, 0);
  Child first("registry_test_peer", {"fill", "Software\\Shared", "a", std::to_string(kCount)}, start.read);
  Child second("registry_test_peer", {"fill", "Software\\Shared", "b", std::to_string(kCount)}, start.read);
  ASSERT_TRUE(first.spawned());
  ASSERT_TRUE(second.spawned());
  start.closeRead();
  start.closeWrite();  // both peers start now

  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Shared", key), ERROR_SUCCESS);
  for (int i = 0; i < kCount; ++i)
    ASSERT_EQ(platform::testing::setDword(key, ("c" + std::to_string(i)).c_str(), static_cast<DWORD>(i)),
              ERROR_SUCCESS);
  ASSERT_EQ(first.wait(), 0);
  ASSERT_EQ(second.wait(), 0);

  const auto names = valueNames(key);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(4 * kCount));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (int i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(queryDword(key, ("a" + n).c_str()), static_cast<DWORD>(i));
    EXPECT_EQ(queryDword(key, ("b" + n).c_str()), static_cast<DWORD>(i));
    EXPECT_EQ(queryDword(key, ("c" + n).c_str()), static_cast<DWORD>(i));
    const std::string common = queryString(key, ("common" + n).c_str());
    EXPECT_TRUE(common == "a" || common == "b") << common;
  }
  EXPECT_EQ(subkeyNames(key).size(), static_cast<std::size_t>(kCount));
}

// While this process holds the write lock, a peer's write waits for it and
// then succeeds: a busy database is never reported as an error.
TEST(RegistryProcesses, AWriterWaitsForTheDatabaseHeldByAnother) {
  {
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Held", key), ERROR_SUCCESS);
  }
  Pipe output;
  ASSERT_GE(output.read, 0);
  std::optional<Child> peer;
  {
    platform::registry::Session session;
    platform::registry::WriteTransaction hold(session);
    ASSERT_EQ(hold.error(), ERROR_SUCCESS);
    ScopedKey key;
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Held", key), ERROR_SUCCESS);
    ASSERT_EQ(platform::testing::setString(key, "mine", "first"), ERROR_SUCCESS);

    peer.emplace("registry_test_peer", std::vector<std::string>{"announce-set", "Software\\Held", "theirs", "second"},
                 -1, output.write);
    ASSERT_TRUE(peer->spawned());
    output.closeWrite();
    char ready[16] = {};
    ASSERT_GT(read(output.read, ready, sizeof ready - 1), 0);
    EXPECT_STREQ(ready, "ready\n");
    ASSERT_EQ(hold.commit(), ERROR_SUCCESS);
  }
  ASSERT_EQ(peer->wait(), 0);
  ScopedKey key;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Held", key, KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"mine", "theirs"}));
}

// A key deleted by another process answers ERROR_KEY_DELETED here.
TEST(RegistryProcesses, AKeyDeletedByAnotherProcessIsReportedDeleted) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Doomed", key), ERROR_SUCCESS);
  const std::string file = platform::rootPath() + "/delete.reg";
  std::ofstream(file) << "REGEDIT4\n[-HKEY_LOCAL_MACHINE\\Software\\Doomed]\n";
  Child regedit("regedit", {"/s", file});
  ASSERT_EQ(regedit.wait(), 0);
  EXPECT_EQ(platform::testing::setDword(key, "v", 1), ERROR_KEY_DELETED);
}

// A path opened here is deleted and made again by other processes between
// the opens: each open finds the key that is there at that moment, never
// the one this process saw before.
TEST(RegistryProcesses, APathMadeAgainByAnotherProcessOpensTheNewKey) {
  const std::string file = platform::rootPath() + "/again.reg";
  for (int round = 0; round < 4; ++round) {
    const std::string text = "round " + std::to_string(round);
    Child peer("registry_test_peer", {"set", "Software\\Again\\Deep\\Key", "v", text});
    ASSERT_EQ(peer.wait(), 0);
    for (const char* spelling : {"Software\\Again\\Deep\\Key", "SOFTWARE\\again\\DEEP\\key"}) {
      ScopedKey key;
      ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, spelling, key, KEY_READ), ERROR_SUCCESS) << text;
      EXPECT_EQ(queryString(key, "v"), text) << spelling;
    }
    // Every other round the whole tree goes, else only the last key.
    std::ofstream(file) << "REGEDIT4\n[-HKEY_LOCAL_MACHINE\\Software\\Again" << (round % 2 ? "" : "\\Deep\\Key")
                        << "]\n";
    Child regedit("regedit", {"/s", file});
    ASSERT_EQ(regedit.wait(), 0);
    ScopedKey gone;
    EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Again\\Deep\\Key", gone, KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Again\\Deep", gone, KEY_READ),
              round % 2 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
  }
}

// A key and a value looked for here again and again while they are not
// there (as a handle no store holds is) are found as soon as another
// process has made them, and this process's own writes are seen at once.
TEST(RegistryProcesses, WhatWasMissingIsFoundOnceAnotherProcessMakesIt) {
  const auto lookFor = [](const char* path, const char* name) {
    LONG result = ERROR_SUCCESS;
    for (int again = 0; again < 3; ++again) {
      ScopedKey key;
      result = openKey(HKEY_LOCAL_MACHINE, path, key, KEY_READ);
      if (result == ERROR_SUCCESS) queryBytes(key, name, nullptr, &result);
    }
    return result;
  };
  struct Case {
    const char* path;  // made by the peer
    const char* name;
  };
  const Case cases[] = {
      {"Software\\Missing\\Store", "12287"},      // no key yet
      {"Software\\Missing\\Store", "12288"},      // the key exists, not the value
      {"Software\\Missing\\Store\\Deeper", "1"},  // below a key that exists
      {"SOFTWARE\\missing\\store\\DEEPER", "2"},  // another spelling
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookFor(c.path, c.name), ERROR_FILE_NOT_FOUND) << c.path << " " << c.name;
    Child peer("registry_test_peer", {"set", c.path, c.name, "record"});
    ASSERT_EQ(peer.wait(), 0);
    ScopedKey key;
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, c.path, key, KEY_READ), ERROR_SUCCESS) << c.path;
    EXPECT_EQ(queryString(key, c.name), "record") << c.path << " " << c.name;
  }
  // Written here after being missing, then deleted by a peer.
  EXPECT_EQ(lookFor("Software\\Missing\\Own", "v"), ERROR_FILE_NOT_FOUND);
  {
    ScopedKey own;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Missing\\Own", own), ERROR_SUCCESS);
    EXPECT_EQ(lookFor("Software\\Missing\\Own", "v"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(platform::testing::setString(own, "v", "mine"), ERROR_SUCCESS);
    EXPECT_EQ(lookFor("Software\\Missing\\Own", "v"), ERROR_SUCCESS);
  }
  const std::string file = platform::rootPath() + "/missing.reg";
  std::ofstream(file) << "REGEDIT4\n[-HKEY_LOCAL_MACHINE\\Software\\Missing]\n";
  Child regedit("regedit", {"/s", file});
  ASSERT_EQ(regedit.wait(), 0);
  EXPECT_EQ(lookFor("Software\\Missing\\Own", "v"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(lookFor("Software\\Missing\\Store", "12287"), ERROR_FILE_NOT_FOUND);
}

// A commit of this process keeps what it read before and its own changes,
// but never hides a peer's commit after it: each step writes here, then a
// peer writes, and the peer's value is what is read here.
TEST(RegistryProcesses, APeersCommitAfterOneOfThisProcessIsReadHere) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Mixed", key), ERROR_SUCCESS);
  ASSERT_EQ(platform::testing::setString(key, "read", "first"), ERROR_SUCCESS);
  struct Step {
    const char* write;      // written here, the value's name
    const char* peerWrites;  // then written by the peer as "theirs"
  };
  const Step steps[] = {
      {"read", "read"},    // the same value: cached here, then the peer's
      {"other", "read"},   // another value here, the cached one by the peer
      {"read", "absent"},  // a value read missing here before
      {"fresh", "fresh"},  // a value this process never read
  };
  LONG result = ERROR_SUCCESS;
  for (const Step& step : steps) {
    // Both read first, so that this process holds them.
    queryBytes(key, step.write, nullptr, &result);
    queryBytes(key, step.peerWrites, nullptr, &result);
    ASSERT_EQ(platform::testing::setString(key, step.write, "mine"), ERROR_SUCCESS);
    EXPECT_EQ(queryString(key, step.write), "mine") << step.write;
    Child peer("registry_test_peer", {"set", "Software\\Mixed", step.peerWrites, "theirs"});
    ASSERT_EQ(peer.wait(), 0);
    EXPECT_EQ(queryString(key, step.peerWrites), "theirs") << step.write << " then " << step.peerWrites;
    ScopedKey again;
    ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Mixed", again, KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(queryString(again, step.peerWrites), "theirs") << step.write << " then " << step.peerWrites;
  }
}

// The state number names what is committed: reads leave it, a commit of
// this process or of another moves it, and so does a switch of roots, to a
// number not given before. Inside a write of this process, or while a fault
// switch is set, it is not told.
TEST(RegistryProcesses, TheStateMovesWithEveryCommitOfAnyProcess) {
  ScopedKey key;
  ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\State", key), ERROR_SUCCESS);
  std::set<std::uint64_t> seen;
  const auto next = [&seen](const char* step) {
    const std::optional<std::uint64_t> state = platform::registryState();
    EXPECT_TRUE(state) << step;
    EXPECT_TRUE(state && seen.insert(*state).second) << step << ": a number given before";
    return state;
  };
  const std::optional<std::uint64_t> first = next("first");
  LONG result = ERROR_SUCCESS;
  queryBytes(key, "absent", nullptr, &result);
  EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(platform::registryState(), first);

  ASSERT_EQ(platform::testing::setString(key, "own", "mine"), ERROR_SUCCESS);
  next("own write");
  Child peer("registry_test_peer", {"set", "Software\\State", "theirs", "record"});
  ASSERT_EQ(peer.wait(), 0);
  const std::optional<std::uint64_t> theirs = next("the peer's write");
  EXPECT_EQ(platform::registryState(), theirs);

  {
    platform::RegistryWriteBatch batch;
    ASSERT_EQ(batch.error(), ERROR_SUCCESS);
    EXPECT_FALSE(platform::registryState());
    ASSERT_EQ(platform::testing::setString(key, "batch", "one"), ERROR_SUCCESS);
    EXPECT_FALSE(platform::registryState());
    ASSERT_EQ(batch.commit(), ERROR_SUCCESS);
  }
  next("the batch's commit");

  platform::failRegistryCalls(HKEY_LOCAL_MACHINE, "Software\\Elsewhere", 1, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(platform::registryState());
  platform::clearRegistryFaults();
  const std::optional<std::uint64_t> before = platform::registryState();
  EXPECT_TRUE(before && seen.count(*before) != 0);

  const std::string root = platform::rootPath();
  {
    platform::testing::TempRoot second;
    next("another root");
  }
  platform::setRootPath(root);
  next("back in the first root");
}

// The installer names the file by its Windows path in the system folder.
TEST(RegistryProcesses, RegeditImportsWhatTheInstallerGivesIt) {
  const std::string folder = platform::rootPath() + "/drive_c/WINDOWS/system32";
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/pnqt.loc";
  std::ofstream(file) << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\Runtime]\r\n"
                         "\"DefaultModelName\"=\"Model_1\"\r\n\"DefaultModelId\"=dword:00000102\r\n";
  Pipe output;
  Child regedit("regedit", {"/s", "/i", "c:\\windows\\System32\\PNQT.LOC"}, -1, output.write);
  output.closeWrite();
  ASSERT_EQ(regedit.wait(), 0);
  char printed[64] = {};
  EXPECT_EQ(read(output.read, printed, sizeof printed), 0) << "silent, yet printed: " << printed;

  ScopedKey key;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\Runtime", key, KEY_READ),
            ERROR_SUCCESS);
  EXPECT_EQ(queryString(key, "DefaultModelName"), "Model_1");
  EXPECT_EQ(queryDword(key, "DefaultModelId"), 0x102u);
}

// A person runs it on a file of the current folder; only what looks like a
// Windows path is looked for under the root.
TEST(RegistryProcesses, RegeditTakesRelativePathsFromTheCurrentFolder) {
  const std::string folder = platform::rootPath() + "/work";
  std::filesystem::create_directories(folder + "/sub");
  std::ofstream(folder + "/my.reg") << "REGEDIT4\n[HKEY_CURRENT_USER\\Here]\n";
  std::ofstream(folder + "/sub/their.reg") << "REGEDIT4\n[HKEY_CURRENT_USER\\Below]\n";
  std::filesystem::create_directories(platform::rootPath() + "/drive_c");
  std::ofstream(platform::rootPath() + "/drive_c/my.reg") << "REGEDIT4\n[HKEY_CURRENT_USER\\OnDriveC]\n";
  const struct {
    std::string argument;
    int status;
    const char* key;
  } cases[] = {
      {"my.reg", 0, "Here"},
      {"./sub/their.reg", 0, "Below"},
      {"C:\\my.reg", 0, "OnDriveC"},
      {"missing.reg", 1, nullptr},
  };
  for (const auto& c : cases) {
    Child regedit("regedit", {"/s", c.argument}, -1, -1, folder);
    EXPECT_EQ(regedit.wait(), c.status) << c.argument;
    ScopedKey key;
    if (c.key) {
      EXPECT_EQ(openKey(HKEY_CURRENT_USER, c.key, key), ERROR_SUCCESS) << c.argument;
    }
  }
}

TEST(RegistryProcesses, RegeditReportsAndRefusesBadFiles) {
  const std::string bad = platform::rootPath() + "/bad.reg";
  std::ofstream(bad) << "REGEDIT4\n[HKEY_CURRENT_USER\\Partial]\n\"x\"=dword:zz\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"/s", bad}, 1},
      {{bad}, 1},
      {{"/s", platform::rootPath() + "/missing.reg"}, 1},
      {{"/s", "C:\\Nowhere\\missing.reg"}, 1},
      {{"/s"}, 2},
  };
  for (const auto& c : cases) {
    Child regedit("regedit", c.arguments);
    EXPECT_EQ(regedit.wait(), c.status) << c.arguments.size();
  }
  ScopedKey key;
  EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Partial", key), ERROR_FILE_NOT_FOUND);

  // Without /s a success is told on the standard output.
  const std::string good = platform::rootPath() + "/good.reg";
  std::ofstream(good) << "REGEDIT4\n[HKEY_CURRENT_USER\\Told]\n";
  Pipe output;
  Child regedit("regedit", {good}, -1, output.write);
  output.closeWrite();
  ASSERT_EQ(regedit.wait(), 0);
  char printed[256] = {};
  ASSERT_GT(read(output.read, printed, sizeof printed - 1), 0);
  EXPECT_NE(std::string(printed).find("successfully"), std::string::npos) << printed;
}

}  // namespace

namespace {

TEST(RegistryProcesses, RegeditAnswersHelpAndRefusesUnknownOptionsWithItsUsage) {
  using platform::testing::CommandCase;
  const CommandCase cases[] = {
      {"regedit", {"--help"}, 0, CommandCase::kOut, "usage: regedit"},
      {"regedit",
       {"--no-such-option", "file.reg"},
       2,
       CommandCase::kErr,
       "unknown option --no-such-option\nusage: regedit"},
      {"regedit", {}, 2, CommandCase::kErr, "no file to import\nusage: regedit"},
      {"regedit", {"/s", "nowhere.reg"}, 1, CommandCase::kErr, "regedit: cannot import nowhere.reg: cannot open"},
  };
  for (const CommandCase& item : cases) platform::testing::expectCommand(item);
}

}  // namespace
