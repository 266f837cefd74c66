// Text frames on a page (FramesOnPage) for the text frames' tests: the album
// stand-in also gives them the paper (one screen pixel a pixel of text: 96
// dots per inch over a page of the album's size). Header only.
#pragma once

#include "center/controls/GUITextFrame.h"
#include "center/controls/GUITextFrameOwner.h"
#include "center/controls/testing/FramesOnPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::testing {

class TextAlbumStandIn : public FramesAlbumStandIn<CGUITextFrame>, public CGUITextFrameOwner {
 public:
  float paperWidth = 0, paperHeight = 0;

  int GetShowFullImage() override { return 1; }
  void PostFrameSelected() override {}
  void ClearLastFileDropStr() override {}
  void GetPaperSize(float& width, float& height) override {
    width = paperWidth;
    height = paperHeight;
  }
};

// A text item at `place` (album pixels, one template unit each), holding
// `text` in `points` of `face` when a text is given.
struct TextItem {
  FRECT place{};
  std::string text;
  int points = 12;
  std::string face = "Arial";
  int rotation = 0;  // the item's iRotationImageText
};

class TextFramesPage : public FramesOnPage<TextAlbumStandIn> {
 public:
  explicit TextFramesPage(const std::vector<TextItem>& items, SIZE albumSize = SIZE{400, 300}) {
    start(albumSize, [&] {
      album_.paperWidth = static_cast<float>(albumSize.cx) / 96.0f;
      album_.paperHeight = static_cast<float>(albumSize.cy) / 96.0f;
      for (const TextItem& wanted : items) {
        TemplateItem item{};
        item.dwType = kTemplateItemText;
        item.outFRect = wanted.place;
        item.iBorderWidth = 5;
        item.iRotationImageText = wanted.rotation;
        item.rgbBkgnd = RGB(255, 255, 255);
        item.bkMode = OPAQUE;
        item.LogFont.lfHeight = -wanted.points;
        item.LogFont.lfWeight = FW_NORMAL;
        std::strncpy(item.LogFont.lfFaceName, wanted.face.c_str(), LF_FACESIZE - 1);
        std::vector<char> text(wanted.text.begin(), wanted.text.end());
        text.push_back('\0');
        item.lpTextStr = text.data();
        item.iszTextSize = static_cast<int>(wanted.text.size());
        CClientDC albumDc(&album_);
        auto frame = std::make_unique<CGUITextFrame>(&albumDc);
        // The album keeps its frames before they are made, so that what a
        // stored text sends at its layout is counted.
        album_.frames.push_back(std::move(frame));
        created_.push_back(album_.frames.back()->Create(&item, &album_, 0, static_cast<float>(albumSize.cx),
                                                        static_cast<float>(albumSize.cy), 0));
      }
    });
  }

  // What the album has heard of `message`, read on the page's thread.
  int heard(UINT message) {
    int count = 0;
    onPage([&] { count = album_.count(message); });
    return count;
  }
};

}  // namespace center::testing
