// InitControlsDLL as the center and the TWAIN user interface call it while
// they start, each case in a process of its own with the controls' code in
// the program: the resource library is loaded once, from the controls'
// own folder only, and linked into the resource chain once however often
// the entry is called.
#include "center/controls/ControlsModule.h"
#include "platform/classlib/classlib.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kSizeText = 5003;  // "Letter (8.5 x 11 in)", only in the resource library

std::string besideTheProgram(const char* file) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + file;
}

#if defined(CONTROLS_LOADS_WITH_RESOURCES)

TEST(InitControlsDLLTest, LoadsTheResourceLibraryOnceAndLinksItOnceHoweverOftenItIsCalled) {
  const std::string library = besideTheProgram("pnqtactr.dll");
  ASSERT_EQ(GetModuleHandleA(library.c_str()), nullptr);
  CString text;
  EXPECT_FALSE(text.LoadString(kSizeText));

  EXPECT_NE(InitControlsDLL(), 0);
  const HMODULE loaded = center::controls::resourceModule();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetModuleHandleA(library.c_str()), loaded);
  EXPECT_NE(InitControlsDLL(), 0);
  EXPECT_NE(InitControlsDLL(), 0);
  EXPECT_EQ(center::controls::resourceModule(), loaded);
  EXPECT_EQ(classlib::chainLinksOf(loaded), 1);
  // The controls' texts come from the chain, in the ANSI page of the
  // center's roots.
  platform::setRootSetting("codepage", "936");
  ASSERT_TRUE(text.LoadString(kSizeText));
  EXPECT_EQ(text, "Letter (8.5 x 11 in)");

  // One user only: freed once, the library goes, and its link with it.
  ASSERT_TRUE(FreeLibrary(loaded));
  EXPECT_EQ(GetModuleHandleA(library.c_str()), nullptr);
  EXPECT_EQ(classlib::chainLinksOf(loaded), 0);
}

#elif defined(CONTROLS_LOADS_BARE)

TEST(InitControlsDLLTest, AnswersZeroWithoutTheResourceLibraryInItsOwnFolderAndSearchesNoFurther) {
  // The program folder of the layer, which a load by bare name would reach,
  // holds the real library; the program's own holds none.
  ASSERT_EQ(GetFileAttributesA(besideTheProgram("pnqtactr.dll").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(InitControlsDLL(), 0);
  EXPECT_EQ(InitControlsDLL(), 0);
  EXPECT_EQ(center::controls::resourceModule(), nullptr);
  EXPECT_EQ(GetModuleHandleA("pnqtactr.dll"), nullptr);
  CString text;
  EXPECT_FALSE(text.LoadString(kSizeText));
}

#elif defined(CONTROLS_LOADS_NO_ENTRY)

TEST(InitControlsDLLTest, AnswersZeroWhenTheResourceLibraryLacksItsEntryAndKeepsTheLibrary) {
  EXPECT_EQ(InitControlsDLL(), 0);
  const HMODULE loaded = center::controls::resourceModule();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetModuleHandleA(besideTheProgram("pnqtactr.dll").c_str()), loaded);
  EXPECT_EQ(classlib::chainLinksOf(loaded), 0);
  EXPECT_EQ(InitControlsDLL(), 0);
  EXPECT_EQ(center::controls::resourceModule(), loaded);
}

#endif

}  // namespace
