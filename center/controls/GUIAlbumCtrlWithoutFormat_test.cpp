// The album in a host program without string 65: its private drag format
// is never registered, so only files from the shell or the file list
// (CF_HDROP) are taken, and pictures cannot be dragged between frames.
#include "center/controls/GUIAlbumCtrl.h"
#include "center/controls/GUIPicFrame.h"
#include "center/controls/testing/AlbumPage.h"
#include "center/testing/Pictures.h"

#include <gtest/gtest.h>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace album_without_format_test {
namespace {

using center::testing::AlbumPage;
using center::testing::kThree;
using center::testing::Template;

constexpr char kA[] = "C:\\Photos\\a.bmp";

TEST(AlbumWithoutFormatTest, OnlyFilesFromTheShellAreTakenAndFramesDragNothing) {
  ASSERT_NE(InitControlsDLL(), 0);
  ASSERT_TRUE(center::testing::writePicture(kA, 400, 300, 254));
  AlbumPage page;
  Template three(kThree);
  page.layout(three.t);
  // The format a frame of another host would drag: "格式".
  const UINT other = RegisterClipboardFormatA("\xB8\xF1\xCA\xBD");
  DROPEFFECT over = DROPEFFECT_COPY;
  EXPECT_FALSE(page.drop({kA}, page.centreOf(1), &over, other));
  EXPECT_EQ(over, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_EQ(page.pathOf(1), "");
  ASSERT_TRUE(page.drop({kA}, page.centreOf(0), &over));
  EXPECT_EQ(over, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(page.pathOf(0), kA);
  page.on([](CGUIAlbumCtrl& album) {
    EXPECT_EQ(album.GetAlbumDropTarget()->GetFileDragFormat(), 0u);
    auto* frame = dynamic_cast<CGUIPicFrame*>(album.GetFrame(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFileDragFormat(), 0u);
  });
  // A picture dragged to another frame stays where it was.
  page.dragPicture(0, 2);
  EXPECT_EQ(page.pathOf(0), kA);
  EXPECT_EQ(page.pathOf(2), "");
}

}  // namespace
}  // namespace album_without_format_test
