/*
 * Drives LoadLibraryA, GetProcAddress, FreeLibrary and their relatives against a real library,
 * PNQTtest.so, and checks handles, last errors and load counts. The tests share one process, so
 * the loader's state and the pnqtTest counters carry over from one to the next. Counts are
 * therefore compared with a value read earlier in the same test, and each successful load is
 * paired with a FreeLibrary. An ASSERT that fails midway returns before those calls, so a module
 * left loaded can make later tests fail as well.
 */
#include "platform/modules/modules.h"

#include "platform/files/files.h"
#include "platform/modules/testing/TestCounter.h"
#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using Answer = int (*)();

// FARPROC is the system's generic type; going through void (*)() tells the
// compiler the cast to the real type is meant.
template <class Function>
Function procAs(FARPROC proc) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// Turns a failed call into text holding the last error, so one string comparison covers both
// outcomes: an unloaded handle gives "<error 126>", the number of ERROR_MOD_NOT_FOUND.
std::string moduleFileName(HMODULE module) {
  char buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameA(module, buffer, sizeof buffer);
  return n ? std::string(buffer, n) : "<error " + std::to_string(GetLastError()) + ">";
}

int loadedNow() { return pnqtTestLoads() - pnqtTestUnloads(); }

TEST(Modules, WindowsNamesFindTheLibraryWithoutCase) {
  // The names cover a changed case, a missing extension, the host's own extension, and full paths
  // with either kind of slash. "PNQTTEST", for instance, has no dot and becomes "PNQTTEST.so",
  // which the folder scan then matches to PNQTtest.so.
  const char* const names[] = {"PNQTtest.dll", "pnqttest.DLL", "PNQTTEST", "PNQTtest.so",
                               "C:\\Program Files\\PNQT\\PNQTtest.dll", "c:/program files/pnqt/pnqttest"};
  // This user is held through the whole loop, so the FreeLibrary in each round cannot unload the
  // library. Equal handles then mean the same loaded object, not a fresh one mapped at the old
  // address.
  HMODULE first = LoadLibraryA(names[0]);
  ASSERT_NE(first, nullptr) << GetLastError();
  for (const char* name : names) {
    HMODULE module = LoadLibraryA(name);
    EXPECT_EQ(module, first) << name;
    EXPECT_TRUE(FreeLibrary(module));
  }
  auto answer = procAs<Answer>(GetProcAddress(first, "pnqtTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_TRUE(FreeLibrary(first));
}

TEST(Modules, MissingModulesAndExports) {
  struct {
    const char* name;
    DWORD error;
  } const cases[] = {{"PNQTnone.dll", ERROR_MOD_NOT_FOUND},
                     {"C:\\plugins\\PNQTtest.dll", ERROR_MOD_NOT_FOUND},
                     {"C:\\..\\PNQTtest.dll", ERROR_MOD_NOT_FOUND},
                     {"", ERROR_MOD_NOT_FOUND},
                     {nullptr, ERROR_INVALID_PARAMETER}};
  // Null is refused before any lookup, hence its different error; the empty name gets as far as
  // resolve, which refuses it without searching a folder.
  for (const auto& c : cases) {
    EXPECT_EQ(LoadLibraryA(c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << (c.name ? c.name : "null");
  }
  HMODULE module = LoadLibraryA("PNQTtest.dll");
  ASSERT_NE(module, nullptr);
  // Unlike file names, export names are matched by case, so the upper-case spelling must fail. The
  // null entry is refused before GetProcAddress tests for an ordinal.
  const char* const missing[] = {"pnqtTestMissing", "PNQTTESTANSWER",
                                 // Exported by a library it depends on, not by itself.
                                 "pnqtTestLoads",
                                 // An ordinal.
                                 reinterpret_cast<const char*>(static_cast<UINT_PTR>(1)), nullptr};
  for (const char* name : missing) {
    EXPECT_EQ(GetProcAddress(module, name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }
  EXPECT_NE(GetProcAddress(module, "TransportInitialize"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, OrdinalsDeclaredByTheLibraryFindTheirExportsAndOthersAreRefused) {
  HMODULE module = LoadLibraryA("PNQTtest.dll");
  ASSERT_NE(module, nullptr);
  // Carries the number in the pointer itself. GetProcAddress compares the value with 0x10000 and
  // does not read it as a string below that.
  auto ordinal = [](UINT_PTR number) { return reinterpret_cast<LPCSTR>(number); };
  EXPECT_EQ(GetProcAddress(module, ordinal(2)), GetProcAddress(module, "pnqtTestAnswer"));
  // The comparison above would also hold if both lookups answered null, so the result is checked
  // on its own.
  ASSERT_NE(GetProcAddress(module, ordinal(2)), nullptr);
  EXPECT_EQ(procAs<Answer>(GetProcAddress(module, ordinal(2)))(), 42);
  EXPECT_EQ(GetProcAddress(module, ordinal(3)), GetProcAddress(module, "TransportInitialize"));
  // Undeclared numbers, and a declared one whose name the library lacks.
  for (UINT_PTR number : {UINT_PTR{0}, UINT_PTR{1}, UINT_PTR{4}, UINT_PTR{7}, UINT_PTR{0xFFFF}}) {
    // Clears the error left by the previous round, so that the code checked below must come from
    // this call.
    SetLastError(0);
    // Number 0 is refused without a search because it marks the end of the table; 0xFFFF is the
    // largest value still taken as an ordinal.
    EXPECT_EQ(GetProcAddress(module, ordinal(number)), nullptr) << number;
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << number;
  }
  // A module without a table of its own refuses every number.
  EXPECT_EQ(GetProcAddress(GetModuleHandleA(nullptr), ordinal(2)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, UnloadedWithTheLastFreeLibrary) {
  // The counts below need a start with no user left over from another test.
  ASSERT_EQ(GetModuleHandleA("PNQTtest.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  const int before = loadedNow();
  HMODULE a = LoadLibraryA("PNQTtest.dll");
  // This flag does not ask for a data file, so the call goes through LoadLibraryA and counts a
  // third kind of spelling as an ordinary user.
  HMODULE b = LoadLibraryExA("pnqttest", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  HMODULE c = LoadLibraryA("PNQTtest.DLL");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(b, a);
  EXPECT_EQ(c, a);
  EXPECT_EQ(loadedNow(), before + 1);  // constructors ran once
  // GetModuleHandleA finds it and does not count.
  EXPECT_EQ(GetModuleHandleA("pnqtTEST.dll"), a);
  // Exports and missing names looked up again answer the same while it stays.
  const FARPROC answer = GetProcAddress(a, "pnqtTestAnswer");
  ASSERT_NE(answer, nullptr);
  // The first round asks the loader for the missing name and the second is answered from the kept
  // null, which must set the last error just the same.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(GetProcAddress(a, "pnqtTestAnswer"), answer);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(a, "pnqtTestMissing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(loadedNow(), before + 1);
  EXPECT_EQ(GetModuleHandleA("PNQTtest"), a);
  EXPECT_EQ(GetProcAddress(a, "pnqtTestAnswer"), answer);
  EXPECT_TRUE(FreeLibrary(c));
  EXPECT_EQ(loadedNow(), before);  // the last user unloaded it
  EXPECT_EQ(GetModuleHandleA("PNQTtest.dll"), nullptr);
  // Nothing found while it was loaded answers for it now.
  for (const char* name : {"pnqtTestAnswer", "pnqtTestMissing"}) {
    SetLastError(0);
    // The handle is stale here. The unload changed the loader's count, which drops the kept
    // answers, so both names must report the missing module; a kept null for pnqtTestMissing would
    // give ERROR_PROC_NOT_FOUND instead.
    EXPECT_EQ(GetProcAddress(a, name), nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << name;
  }
  EXPECT_FALSE(FreeLibrary(a));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // Loaded again, it starts afresh.
  HMODULE again = LoadLibraryA("PNQTtest.dll");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(loadedNow(), before + 1);
  // Names found while it was loaded before find it as it is now.
  EXPECT_EQ(GetModuleHandleA("pnqtTEST.dll"), again);
  const auto answerAgain = procAs<Answer>(GetProcAddress(again, "pnqtTestAnswer"));
  ASSERT_NE(answerAgain, nullptr);
  // The library may come back at the old address or at another, so the export is checked by the
  // object that owns it rather than against the earlier pointer.
  Dl_info owner{};
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(answerAgain), &owner), 0);
  EXPECT_EQ(owner.dli_fbase, again);
  EXPECT_EQ(answerAgain(), 42);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(loadedNow(), before);
  EXPECT_EQ(GetModuleHandleA("PNQTtest"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Modules, TheEntryIsToldOfTheFirstLoadAndTheLastUnloadAndCanRefuseTheLoad) {
  const int attached = pnqtTestEntries(DLL_PROCESS_ATTACH);
  const int detached = pnqtTestEntries(DLL_PROCESS_DETACH);
  HMODULE a = LoadLibraryA("PNQTtest.dll");
  HMODULE b = LoadLibraryA("PNQTtest.dll");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(pnqtTestEntries(DLL_PROCESS_ATTACH), attached + 1);
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(pnqtTestEntries(DLL_PROCESS_DETACH), detached);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(pnqtTestEntries(DLL_PROCESS_DETACH), detached + 1);

  // Refused: the load fails and leaves nothing loaded.
  const int before = loadedNow();
  // DllMain now answers FALSE, upon which LoadLibraryA removes the user it had counted and closes
  // the handle.
  pnqtTestRefuseAttach(1);
  EXPECT_EQ(LoadLibraryA("PNQTtest.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  // Must be reached even when the checks above fail, or later loads would be refused too; that is
  // why they are EXPECT and not ASSERT.
  pnqtTestRefuseAttach(0);
  EXPECT_EQ(loadedNow(), before);
  EXPECT_EQ(GetModuleHandleA("PNQTtest.dll"), nullptr);
  EXPECT_EQ(pnqtTestEntries(DLL_PROCESS_DETACH), detached + 1);  // a refused load is not told it ends
}

TEST(Modules, ModuleHandlesFromAddressesCountUnlessAskedNotTo) {
  HMODULE module = LoadLibraryA("PNQTtest.dll");
  ASSERT_NE(module, nullptr);
  // Read with the library already loaded, so the final unload brings the count to before - 1. Its
  // users go 1, still 1 after the unchanged-refcount call, 2 after the next, then 1 and 0.
  const int before = loadedNow();
  auto answer = reinterpret_cast<LPCSTR>(GetProcAddress(module, "pnqtTestAnswer"));
  HMODULE found = nullptr;
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 answer, &found));
  EXPECT_EQ(found, module);
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, answer, &found));  // one more user
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(loadedNow(), before);
  EXPECT_TRUE(FreeLibrary(found));
  EXPECT_EQ(loadedNow(), before - 1);

  // The running program, by null and by an address inside it.
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                 reinterpret_cast<LPCSTR>(&moduleFileName), &found));
  EXPECT_EQ(found, program);
  EXPECT_TRUE(FreeLibrary(program));  // linked with the program: stays
  // And by its own name as the system's program image, in any case.
  const std::string name = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(GetModuleHandleA((name + ".exe").c_str()), program);
  EXPECT_EQ(GetModuleHandleA((name + ".EXE").c_str()), program);
  EXPECT_EQ(GetModuleHandleA((name + "x.exe").c_str()), nullptr);
  // `found` still holds the program's handle at this point, so the null checked next shows that a
  // failed call clears the output.
  EXPECT_FALSE(GetModuleHandleExA(0, "PNQTnone.dll", &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(GetModuleHandleExA(0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Modules, FileNamesAsTheSystemShowsThem) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(moduleFileName(nullptr), "C:\\Program Files\\PNQT\\" + program);
  EXPECT_EQ(moduleFileName(GetModuleHandleA(nullptr)), "C:\\Program Files\\PNQT\\" + program);
  HMODULE module = LoadLibraryA("pnqttest.dll");
  ASSERT_NE(module, nullptr);
  const std::string name = moduleFileName(module);
  // The name comes from the loaded file, not from the request: asked for as "pnqttest.dll", it is
  // shown with the file's own case and extension.
  EXPECT_EQ(name, "C:\\Program Files\\PNQT\\PNQTtest.so");
  // The prefix of a module is the four characters after the last backslash.
  EXPECT_EQ(name.substr(name.rfind('\\') + 1, 4), "PNQT");
  // The name leads back to the same module.
  EXPECT_EQ(LoadLibraryA(name.c_str()), module);
  // Gives back the user added by loading through the full name; the first one keeps the module
  // loaded for the buffer checks.
  EXPECT_TRUE(FreeLibrary(module));

  // Too small a buffer: cut, ended, the size answered, last error 122.
  char small[8];
  // The filler shows any write past the size passed. With size 5, four characters and a NUL fill
  // indexes 0 to 4, and index 5 must still be '#'.
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(GetModuleFileNameA(module, small, 5), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(small, "C:\\P");
  EXPECT_EQ(small[5], '#');
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(moduleFileName(module), "<error 126>");  // unloaded
  // An address on the stack belongs to no loaded object, so it names no module.
  EXPECT_EQ(moduleFileName(reinterpret_cast<HMODULE>(&small)), "<error 126>");
}

TEST(Modules, LibrariesInTheRootByWindowsPath) {
  const std::string plugins = platform::rootPath() + "/drive_c/plugins";
  std::filesystem::create_directories(plugins);
  // copy_file throws when the target exists, so the root must not already hold this copy.
  std::filesystem::copy_file(platform::testing::programFolder() + "/PNQTtest.so", plugins + "/PNQTcopy.so");
  {
    std::FILE* bad = std::fopen((plugins + "/broken.so").c_str(), "w");
    ASSERT_NE(bad, nullptr);
    std::fputs("not a library", bad);
    // Closing flushes the text to disk before the loader is asked to open the file.
    std::fclose(bad);
  }
  const int before = loadedNow();
  HMODULE copy = LoadLibraryA("C:\\PLUGINS\\pnqtcopy.dll");
  ASSERT_NE(copy, nullptr) << GetLastError();
  HMODULE original = LoadLibraryA("PNQTtest.dll");
  EXPECT_NE(copy, original);  // another file, another module
  // Both copies report to the same counters, which live in a library they depend on, so two
  // separate loads add 2.
  EXPECT_EQ(loadedNow(), before + 2);
  EXPECT_EQ(moduleFileName(copy), "C:\\plugins\\PNQTcopy.so");
  // The file exists, so the lookup succeeds and dlopen itself fails. Its message is not about a
  // file it cannot open, which selects ERROR_BAD_EXE_FORMAT over ERROR_MOD_NOT_FOUND.
  EXPECT_EQ(LoadLibraryA("C:\\plugins\\broken.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  EXPECT_TRUE(FreeLibrary(copy));
  EXPECT_TRUE(FreeLibrary(original));
  EXPECT_EQ(loadedNow(), before);
}

}  // namespace
