// Application objects: the program's and each library's own, found through
// the module state that is current.
#include "platform/classlib/classlib.h"

#include "platform/classlib/testing/AppEvents.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AppExport = CWinApp* (*)();

AppExport exportOf(HMODULE library, LPCSTR name) {
  return reinterpret_cast<AppExport>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

TEST(ApplicationObjects, EachLibraryHasItsOwnStartedWhenLoadedAndEndedWhenUnloaded) {
  CWinApp program("Program");
  EXPECT_EQ(AfxGetApp(), &program);
  EXPECT_EQ(program.m_hInstance, GetModuleHandleA(nullptr));
  classlibAppEvents().clear();

  HMODULE library = LoadLibraryA("PNQTclassapp.dll");
  ASSERT_NE(library, nullptr) << GetLastError();
  EXPECT_EQ(classlibAppEvents(), (std::vector<std::string>{"InitInstance in its own state"}));

  AppExport guarded = exportOf(library, "ClassAppGuarded");
  AppExport unguarded = exportOf(library, "ClassAppUnguarded");
  ASSERT_NE(guarded, nullptr);
  ASSERT_NE(unguarded, nullptr);
  CWinApp* own = guarded();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &program);
  EXPECT_STREQ(own->m_pszAppName, "Library");
  EXPECT_EQ(own->m_hInstance, library);
  // Its help file is named after its own module, in its own folder.
  char file[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(library, file, sizeof file), 0u);
  std::string help = file;
  help = help.substr(0, help.rfind('.')) + ".HLP";
  ASSERT_NE(own->m_pszHelpFilePath, nullptr);
  EXPECT_EQ(std::string(own->m_pszHelpFilePath), help);
  // Without the switch, and back in the program, it is the program's.
  EXPECT_EQ(unguarded(), &program);
  EXPECT_EQ(AfxGetApp(), &program);
  // Its thread object in its exports is itself; the loading thread's stays.
  auto threadGuarded = reinterpret_cast<CWinThread* (*)()>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "ClassAppThreadGuarded")));
  ASSERT_NE(threadGuarded, nullptr);
  EXPECT_EQ(threadGuarded(), own);
  EXPECT_EQ(AfxGetThread(), &program);

  ASSERT_TRUE(FreeLibrary(library));
  EXPECT_EQ(classlibAppEvents(),
            (std::vector<std::string>{"InitInstance in its own state", "ExitInstance in its own state"}));
  EXPECT_EQ(AfxGetApp(), &program);
}

}  // namespace
