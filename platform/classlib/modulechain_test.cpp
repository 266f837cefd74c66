// The resource chain: resources found by id in whichever joined library
// holds them, in the documented order, and no longer once it left.
#include "platform/classlib/classlib.h"

#include "platform/classlib/testing/ids.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

namespace {

constexpr LPCSTR kChainBitmap = "#310";  // only in the chain library
constexpr UINT kChainString = 200;
constexpr UINT kChainDialog = 320, kChainDialogButton = 321;  // only in the chain library
constexpr UINT kChainDoubleByteString = 201;  // "厘米"

TEST(ResourceChainTest, FindsAResourceInTheLibraryThatHoldsItWhileItIsJoined) {
  const HINSTANCE program = GetModuleHandleA(nullptr);
  HMODULE library = LoadLibraryA("PNQTclasschain.dll");
  ASSERT_NE(library, nullptr);
  HMODULE language = LoadLibraryA("PNQTlang.dll");
  ASSERT_NE(language, nullptr);

  // Not joined: nowhere to be found, the answer is the current handle.
  EXPECT_EQ(AfxFindResourceHandle(kChainBitmap, RT_BITMAP), program);
  EXPECT_EQ(FindResourceA(AfxFindResourceHandle(kChainBitmap, RT_BITMAP), kChainBitmap, RT_BITMAP), nullptr);
  {
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, library));
    CDynLinkLibrary joined(state);
    struct Case {
      LPCSTR name;
      LPCSTR type;
      HINSTANCE current;  // the resource handle while looking
      HINSTANCE expected;
    };
    const Case cases[] = {
        {kChainBitmap, RT_BITMAP, program, library},
        {MAKEINTRESOURCEA(IDB_DOT), RT_BITMAP, program, program},
        // The program's own module is the last resort, after the chain.
        {MAKEINTRESOURCEA(IDB_DOT), RT_BITMAP, language, program},
        {MAKEINTRESOURCEA(kChainString / 16 + 1), RT_STRING, language, library},
        // The current handle comes first when it has the resource.
        {MAKEINTRESOURCEA(IDS_TITLE / 16 + 1), RT_STRING, language, language},
        {"#999", RT_BITMAP, language, language},
    };
    for (const Case& c : cases) {
      AfxSetResourceHandle(c.current);
      EXPECT_EQ(AfxFindResourceHandle(c.name, c.type), c.expected) << c.name;
    }
    AfxSetResourceHandle(program);
    // What a library's region or bitmap code does with the answer.
    HBITMAP bitmap = LoadBitmapA(AfxFindResourceHandle(kChainBitmap, RT_BITMAP), kChainBitmap);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    CString text;
    EXPECT_TRUE(text.LoadString(AfxFindResourceHandle(MAKEINTRESOURCEA(kChainString / 16 + 1), RT_STRING),
                                kChainString));
    EXPECT_EQ(text, "From the chain");
    // A dialog's template is found along the chain too.
    CDialog chained(kChainDialog);
    ASSERT_TRUE(chained.Create(kChainDialog));
    EXPECT_NE(chained.GetDlgItem(kChainDialogButton), nullptr);
    chained.DestroyWindow();
    // A string asked for by id alone is looked for along the chain too.
    CString byId;
    EXPECT_TRUE(byId.LoadString(kChainString));
    EXPECT_EQ(byId, "From the chain");
    // Found as well when it begins with a double-byte character.
    platform::setRootSetting("codepage", "936");
    CString doubleByte;
    EXPECT_TRUE(doubleByte.LoadString(kChainDoubleByteString));
    EXPECT_EQ(doubleByte, "\xC0\xE5\xC3\xD7");
    platform::setRootSetting("codepage", "1252");
  }
  // Left the chain with its object.
  EXPECT_EQ(AfxFindResourceHandle(kChainBitmap, RT_BITMAP), program);
  CString gone;
  EXPECT_FALSE(gone.LoadString(kChainString));
  FreeLibrary(language);
  FreeLibrary(library);
}

TEST(ResourceChainTest, EachLinkOfALibraryCountsUntilItLeaves) {
  HMODULE library = LoadLibraryA("PNQTclasschain.dll");
  ASSERT_NE(library, nullptr);
  AFX_EXTENSION_MODULE state;
  ASSERT_TRUE(AfxInitExtensionModule(state, library));
  EXPECT_EQ(classlib::chainLinksOf(library), 0);
  {
    CDynLinkLibrary first(state);
    EXPECT_EQ(classlib::chainLinksOf(library), 1);
    CDynLinkLibrary second(library, nullptr);
    EXPECT_EQ(classlib::chainLinksOf(library), 2);
  }
  EXPECT_EQ(classlib::chainLinksOf(library), 0);
  FreeLibrary(library);
}

}  // namespace
