// What the 3D effect tasks share: the names of the effect's files, the
// album pages saved as temporary pictures (never beside the caller's
// picture), and the 3D progress window on a thread of its own, which two
// tasks at once each close for themselves.
#include "center/tasks/ThreeDTaskBase.h"

#include "center/tasks/ThreeDTask.h"
#include "center/testing/TaskTest.h"
#include "center/testing/ThreeDTesting.h"
#include "center/util/FileUtilFunc.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using center::testing::AlbumPages;
using center::testing::fileExists;
using center::testing::filesLike;
using center::testing::namesOf;
using center::testing::temporaryFolder;

// A base with the effect and path a test gives.
class Effect : public CThreeDTaskBase {
 public:
  Effect(int kind, const char* basePath, CFilledTemplateList* pages = nullptr) {
    m_nEffectKind = kind;
    m_strBasePath = basePath;
    m_pPages = pages;
  }
};

int dpiOf(const std::string& path) {
  std::string host;
  platform::DibImage image;
  if (platform::toHostPath(path, host) != 0 || platform::readImageFile(host, &image) != 0) return -1;
  return static_cast<int>(std::lround(image.header.biXPelsPerMeter * 0.0254));
}

using ThreeDTaskBaseTest = center::testing::ThreeDTest;

// The suffix goes before the extension of the file name, the preview
// frames' base is the path without it; a "." of a folder is no extension.
TEST(ThreeDTaskBaseNamesTest, TheSuffixGoesBeforeTheFileNamesExtension) {
  const struct {
    const char* base;
    const char* page0;
    const char* page1;
    const char* print;
    const char* output;
  } cases[] = {
      {"C:\\Album\\page.jpg", "C:\\Album\\page~0.jpg", "C:\\Album\\page~1.jpg", "C:\\Album\\pagetemp.jpg",
       "C:\\Album\\page"},
      {"C:\\Album\\page.jpeg", "C:\\Album\\page~0.jpeg", "C:\\Album\\page~1.jpeg", "C:\\Album\\pagetemp.jpeg",
       "C:\\Album\\page"},
      {"C:\\Album\\page.x.bmp", "C:\\Album\\page.x~0.bmp", "C:\\Album\\page.x~1.bmp", "C:\\Album\\page.xtemp.bmp",
       "C:\\Album\\page.x"},
      {"C:\\my.album\\page", "C:\\my.album\\page~0", "C:\\my.album\\page~1", "C:\\my.album\\pagetemp",
       "C:\\my.album\\page"},
      {"page.jpg", "page~0.jpg", "page~1.jpg", "pagetemp.jpg", "page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    const Effect effect(0, c.base);
    CString name;
    EXPECT_EQ(effect.MakeTempName(name, "~0"), 1);
    EXPECT_STREQ(name, c.page0);
    effect.MakeTempName(name, "~1");
    EXPECT_STREQ(name, c.page1);
    effect.MakeTempName(name, "temp");
    EXPECT_STREQ(name, c.print);
    EXPECT_STREQ(effect.MakeOutputBase(), c.output);
  }
  const Effect empty(0, "");
  CString name("old");
  EXPECT_EQ(empty.MakeTempName(name, ""), 0);
}

TEST(ThreeDTaskBaseNamesTest, NumberedNamesRunFromZeroToOneBelowTheCount) {
  const Effect effect(0, "C:\\Album\\page.jpg");
  CStringList names;
  names.AddTail("stale");
  EXPECT_EQ(effect.MakeNumberedNames(names, 12), 1);
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) expected.push_back("C:\\Album\\page" + std::to_string(i) + ".jpg");
  EXPECT_EQ(namesOf(names), expected);
  EXPECT_EQ(effect.MakeNumberedNames(names, 0), 0);
  EXPECT_TRUE(names.IsEmpty());
}

TEST(ThreeDTaskBaseNamesTest, APairIsTheFirstTwoOfMoreThanOne) {
  const struct {
    std::vector<const char*> files;
    int answer;
    const char* first;
    const char* second;
  } cases[] = {
      {{}, 0, "", ""},
      {{"a"}, 0, "", ""},
      {{"a", "b"}, 1, "a", "b"},
      {{"a", "b", "c"}, 1, "a", "b"},
  };
  for (const auto& c : cases) {
    CStringList files;
    for (const char* file : c.files) files.AddTail(file);
    CString first;
    CString second;
    EXPECT_EQ(CThreeDTaskBase::GetPairNames(files, first, second), c.answer) << c.files.size();
    EXPECT_STREQ(first, c.first);
    EXPECT_STREQ(second, c.second);
  }
}

// Each page becomes a new picture of the temporary folder at the kind's
// resolution; a file of the old names beside the caller's picture is left
// alone, and the list keeps no page (each page freed once).
TEST_F(ThreeDTaskBaseTest, PagesAreSavedAsNewTemporaryPicturesAtTheKindsResolution) {
  ASSERT_TRUE(platform::testing::writeText("C:\\Album\\page~0.jpg", "the user's own"));
  for (const auto& c : {std::pair{AIO_THREE_D_3D_PREVIEW, 75}, std::pair{AIO_THREE_D_3D_PRINT, 200}}) {
    SCOPED_TRACE(c.first);
    AlbumPages album(3);
    Effect effect(c.first, "C:\\Album\\page.jpg", &album.list);
    CStringList files;
    EXPECT_EQ(effect.SaveTemplateImages(files), AIO_TASK_SUCCESS);
    const std::vector<std::string> saved = namesOf(files);
    ASSERT_EQ(saved.size(), 3u);
    for (const std::string& file : saved) {
      EXPECT_EQ(file.rfind(temporaryFolder(), 0), 0u) << file;
      EXPECT_EQ(file.substr(file.size() - 4), ".jpg") << file;
      EXPECT_EQ(dpiOf(file), c.second) << file;
    }
    EXPECT_NE(saved[0], saved[1]);
    EXPECT_EQ(album.list.ReleaseDIB(), nullptr);
    CFileUtilFunc::DeleteFiles(&files);
  }
  EXPECT_EQ(platform::testing::readText("C:\\Album\\page~0.jpg"), "the user's own");
  EXPECT_EQ(filesLike("C:\\Album\\*").size(), 1u);
}

// A page that cannot be rendered (a page of no size) fails the whole set:
// no picture of the pages before it is left.
TEST_F(ThreeDTaskBaseTest, APageThatCannotBeRenderedLeavesNoPicture) {
  AlbumPages album(2);
  QZVTemplate* empty = center::util::testing::newTemplate(0, 0, 0);
  album.guards.emplace_back(new center::util::testing::TemplateGuard{empty});
  album.list.Add(empty);
  Effect effect(AIO_THREE_D_MOTION_PRINT, "C:\\page.jpg", &album.list);
  CStringList files;
  EXPECT_EQ(effect.SaveTemplateImages(files), AIO_TASK_FAILURE);
  EXPECT_TRUE(files.IsEmpty());
  expectNoPicturesLeft();
}

// The window shows before ShowProgress(1) returns and is closed by the
// time ShowProgress(0) returns.
TEST_F(ThreeDTaskBaseTest, TheProgressWindowShowsAtOnceAndIsGoneWhenItCloses) {
  Effect effect(0, "C:\\page.jpg");
  effect.ShowProgress(1);
  std::vector<center::testing::TaskDialogCall> calls = dialogs->recorded();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, 1000u);
  EXPECT_EQ(calls[0].argument, 1);
  effect.ShowProgress(0);
  calls = dialogs->recorded();
  ASSERT_GE(calls.size(), 2u);
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].argument, 1) << i;
  EXPECT_EQ(calls.back().kind, 1000u);
  EXPECT_EQ(calls.back().argument, 0);
  const std::size_t closed = calls.size();
  effect.ShowProgress(0);
  EXPECT_EQ(dialogs->recorded().size(), closed) << "closing twice calls nothing";
}

// Two effects at the same time (the named events are shared): each closes
// its own window and returns, in either order.
TEST_F(ThreeDTaskBaseTest, TwoEffectsAtOnceEachCloseTheirOwnWindow) {
  for (bool firstClosesFirst : {true, false}) {
    dialogs->clear();
    Effect first(0, "C:\\a.jpg");
    Effect second(0, "C:\\b.jpg");
    first.ShowProgress(1);
    second.ShowProgress(1);
    (firstClosesFirst ? first : second).ShowProgress(0);
    int closes = 0;
    for (const auto& call : dialogs->recorded()) closes += call.kind == 1000 && call.argument == 0;
    EXPECT_EQ(closes, 1) << "only the window of the effect that closed";
    (firstClosesFirst ? second : first).ShowProgress(0);
    closes = 0;
    for (const auto& call : dialogs->recorded()) closes += call.kind == 1000 && call.argument == 0;
    EXPECT_EQ(closes, 2);
  }
}

// A base that ends with its window open closes it.
TEST_F(ThreeDTaskBaseTest, AnEffectThatEndsClosesItsWindow) {
  {
    Effect effect(0, "C:\\page.jpg");
    effect.ShowProgress(1);
  }
  const auto calls = dialogs->recorded();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().argument, 0);
}

}  // namespace
