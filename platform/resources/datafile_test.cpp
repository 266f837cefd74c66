// Libraries loaded as data files: their resources through every call,
// none of their code run, their handles refused for code, released by
// FreeLibrary, and files that are no library refused.
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/modules/modules.h"
#include "platform/modules/testing/TestCounter.h"
#include "platform/resources/resources.h"
#include "platform/resources/testing/resource.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kMark[] = "PNQTmark.dll";

// A failed load gives length 0 and so an empty string. Texts of 64 bytes or more would come back
// cut.
std::string loadString(HINSTANCE module, UINT id) {
  char buffer[64] = {};
  const int length = LoadStringA(module, id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// A missing resource gives an empty vector, as one of no bytes would, so callers check for empty
// before they compare. The bytes are copied because the pointer leads into the module's own block,
// which goes when the module is released.
std::vector<BYTE> resourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

// Gives 0 by 0 when the bitmap cannot be loaded. Two failures would therefore compare equal, which
// is why the caller first checks that the width is above 0.
SIZE bitmapSize(HMODULE module, LPCSTR name) {
  HBITMAP bitmap = LoadBitmapA(module, name);
  BITMAP facts{};
  if (!bitmap || !GetObjectA(bitmap, sizeof facts, &facts)) return SIZE{0, 0};
  DeleteObject(bitmap);
  return SIZE{facts.bmWidth, facts.bmHeight};
}

// The ASSERT ends only this function, not the test that called it.
void writeFile(const char* path, const std::vector<BYTE>& bytes) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// A file that cannot be opened gives no bytes. The final resize keeps only what was really read.
std::vector<BYTE> readFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<BYTE> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

TEST(DataFile, ALibraryLoadedAsDataGivesItsResourcesAndRunsNothingOfIt) {
  // Both counts are taken before the first load and compared at the end, so code run at any step
  // between would show.
  const int loads = pnqtTestLoads();
  const int attaches = pnqtTestEntries(DLL_PROCESS_ATTACH);
  HMODULE data = LoadLibraryExA(kMark, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  // A data handle has its lowest bit set. Modules loaded as code start on a page boundary, so
  // their handles never do.
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(data) & 1, 1u);

  EXPECT_EQ(loadString(data, 5), "Skin five");
  const std::vector<BYTE> layout = resourceBytes(GetModuleHandleA(nullptr), "LAYOUT", "XML");
  ASSERT_FALSE(layout.empty());
  EXPECT_EQ(resourceBytes(data, MAKEINTRESOURCEA(9), RT_RCDATA), layout);
  const SIZE logo = bitmapSize(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_LOGO));
  const SIZE loaded = bitmapSize(data, MAKEINTRESOURCEA(300));
  EXPECT_GT(loaded.cx, 0);
  EXPECT_EQ(loaded.cx, logo.cx);
  EXPECT_EQ(loaded.cy, logo.cy);

  // Cleared so that the error checked next comes from this call and not from an earlier one.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(data, "pnqtMarkAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(GetModuleHandleA(kMark), nullptr);
  char name[MAX_PATH] = {};
  EXPECT_EQ(GetModuleFileNameA(data, name, sizeof name), 0u);

  // A second load is one more user of the same handle.
  EXPECT_EQ(LoadLibraryExA("pnqtmark", nullptr, LOAD_LIBRARY_AS_DATAFILE), data);
  // Two loads need two releases: after this one the resources still answer, and the next one takes
  // the block away. A third finds no such module.
  EXPECT_TRUE(FreeLibrary(data));
  EXPECT_EQ(loadString(data, 5), "Skin five");
  EXPECT_TRUE(FreeLibrary(data));
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(FindResourceA(data, MAKEINTRESOURCEA(9), RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  EXPECT_FALSE(FreeLibrary(data));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

  EXPECT_EQ(pnqtTestLoads(), loads);
  EXPECT_EQ(pnqtTestEntries(DLL_PROCESS_ATTACH), attaches);
}

TEST(DataFile, AModuleLoadedAsCodeAnswersItselfToALoadAsData) {
  HMODULE code = LoadLibraryA(kMark);
  ASSERT_NE(code, nullptr);
  // Counted after the load as code, so the load as data must add nothing.
  const int loads = pnqtTestLoads();
  HMODULE data = LoadLibraryExA(kMark, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  EXPECT_EQ(data, code);
  EXPECT_EQ(pnqtTestLoads(), loads);
  EXPECT_EQ(loadString(data, 5), "Skin five");
  EXPECT_NE(GetProcAddress(data, "pnqtMarkAnswer"), nullptr);
  // The module has two users now. The first release leaves the count of detaches as it is; the
  // second brings it to one more.
  const int detaches = pnqtTestEntries(DLL_PROCESS_DETACH);
  EXPECT_TRUE(FreeLibrary(data));
  EXPECT_EQ(pnqtTestEntries(DLL_PROCESS_DETACH), detaches);
  EXPECT_TRUE(FreeLibrary(code));
  EXPECT_EQ(pnqtTestEntries(DLL_PROCESS_DETACH), detaches + 1);
}

TEST(DataFile, FilesThatAreNoLibraryAreRefusedAndALibraryWithoutResourcesHasNone) {
  // Loaded as code just to learn its path, since GetModuleFileNameA gives none for a data handle.
  HMODULE code = LoadLibraryA(kMark);
  ASSERT_NE(code, nullptr);
  char path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(code, path, sizeof path), 0u);
  const std::vector<BYTE> library = readFile(path);
  FreeLibrary(code);
  // Also catches a failed read, which gives no bytes, before the cut below takes 100 off the end.
  ASSERT_GT(library.size(), 4096u);
  writeFile("C:\\notes.so", std::vector<BYTE>{'h', 'e', 'l', 'l', 'o'});
  // Cut inside the section headers, which lie at the file's end. "x.dll"
  // names the file x.so.
  writeFile("C:\\cut.so", std::vector<BYTE>(library.begin(), library.end() - 100));

  struct Case {
    const char* name;
    DWORD error;
  };
  // A name that leads to no file gives a different error from a file that is found but is no
  // library; a null name is refused as a parameter.
  for (const Case& each : {Case{"PNQTnothere.dll", ERROR_MOD_NOT_FOUND}, Case{"C:\\notes.dll", ERROR_BAD_EXE_FORMAT},
                           Case{"C:\\cut.dll", ERROR_BAD_EXE_FORMAT}, Case{nullptr, ERROR_INVALID_PARAMETER}}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryExA(each.name, nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr) << each.name;
    EXPECT_EQ(GetLastError(), each.error) << each.name;
  }

  HMODULE plain = LoadLibraryExA("PNQTtest.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(plain, nullptr);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(FindResourceA(plain, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
  // The load succeeds, but no block is attached. With a block that merely lacked strings, the
  // error would be ERROR_RESOURCE_TYPE_NOT_FOUND.
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  EXPECT_TRUE(FreeLibrary(plain));
}

}  // namespace
