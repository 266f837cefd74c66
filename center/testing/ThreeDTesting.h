// What the 3D effect tasks' tests share: album pages of photos, the 3D
// effects library double's records (ThreeDDouble.h), and the files of the
// temporary folder. Header only (GoogleTest programs).
#pragma once

#include "center/testing/Pictures.h"
#include "center/testing/TaskFiles.h"
#include "center/testing/TaskTest.h"
#include "center/testing/ThreeDDouble.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace center::testing {

// The album: pages of width x height millimetres, each showing the photo
// "C:\album<i>.bmp" (makePhotoDib, 100 dots per inch, every other one in
// the opposite colours) over its whole page.
struct AlbumPages {
  CFilledTemplateList list;
  std::vector<std::unique_ptr<center::util::testing::TemplateGuard>> guards;

  AlbumPages(int count, float width = 40, float height = 30) {
    for (int i = 0; i < count; ++i) {
      const std::string photo = "C:\\album" + std::to_string(i) + ".bmp";
      const int w = static_cast<int>(width / 25.4f * 100);
      const int h = static_cast<int>(height / 25.4f * 100);
      HGLOBAL picture = makePhotoDib(w, h, 100);
      // Every other page in the opposite colours, so that two pages differ.
      if (i % 2) {
        auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(picture));
        auto* bits = reinterpret_cast<BYTE*>(header + 1);
        for (std::size_t b = 0; b < static_cast<std::size_t>(dibRowBytes(w, 24)) * h; ++b) bits[b] ^= 0xFF;
        GlobalUnlock(picture);
      }
      writeBmp(photo, picture);
      GlobalFree(picture);
      QZVTemplate* t = center::util::testing::newTemplate(width, height, 1);
      center::util::testing::setPicture(t->lpTemplateItemArray[0], photo.c_str(), 1,
                                        FRECT{0, 0, static_cast<float>(w), static_cast<float>(h)},
                                        FRECT{0, 0, width, height});
      guards.emplace_back(new center::util::testing::TemplateGuard{t});
      list.Add(t);
    }
  }
};

// The caller's picture the effects' names are made from.
inline constexpr const char* kAlbumPicture = "C:\\Album\\page.jpg";

// The names of a list, in order.
inline std::vector<std::string> namesOf(const CStringList& list) {
  std::vector<std::string> names;
  for (POSITION at = list.GetHeadPosition(); at;) names.push_back(static_cast<LPCSTR>(list.GetNext(at)));
  return names;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  if (text.rfind("<error", 0) == 0) return all;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) all.push_back(line);
  return all;
}

// The library's calls so far, one line each; and the pictures it read.
inline std::vector<std::string> threeDCalls() { return lines(platform::testing::readText(kThreeDLog)); }
inline std::vector<std::string> threeDPictures() { return lines(platform::testing::readText(kThreeDPictureLog)); }

inline std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> all;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, '|');) all.push_back(field);
  return all;
}

// The set-ups that a 3D task of `print`'s kind refuses with 5: the other
// task's kinds and no kind, one page or none, no path.
struct RefusedEffect {
  int kind;
  CFilledTemplateList* pages;
  const char* path;
};
inline std::vector<RefusedEffect> refusedEffects(bool print, CFilledTemplateList* twoPages,
                                                 CFilledTemplateList* onePage) {
  std::vector<RefusedEffect> cases;
  for (int kind : {0, 1, 2, 3, 4, 5, 9999, -1})
    if (kind < 0 || kind > 5 || (kind % 2 == 1) != print) cases.push_back({kind, twoPages, kAlbumPicture});
  const int good = print ? 3 : 2;
  cases.push_back({good, onePage, kAlbumPicture});
  cases.push_back({good, nullptr, kAlbumPicture});
  cases.push_back({good, twoPages, ""});
  return cases;
}

// The fixture of the 3D tasks' tests: TaskTest's doubles, the caller's
// folder "C:\Album" and the temporary folder's files before the test.
class ThreeDTest : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CreateDirectoryA("C:\\Album", nullptr));
    temporaries = filesLike(temporaryFolder() + "*");
  }
  // No page picture or print output is left in the temporary folder.
  void expectNoPicturesLeft() { EXPECT_EQ(filesLike(temporaryFolder() + "*"), temporaries); }
  // The progress window's show flags, in order.
  std::vector<int> progress() {
    std::vector<int> shown;
    for (const auto& call : dialogs->recorded())
      if (call.kind == 1000) shown.push_back(call.argument);
    return shown;
  }
  // The window was shown, kept alive only with 1, and closed once at the end.
  void expectShownAndClosed() {
    const std::vector<int> shown = progress();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), 1);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 1);
  }

  std::vector<std::string> temporaries;
};

}  // namespace center::testing
