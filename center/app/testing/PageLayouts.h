// Layout files of the photo pages (3D, template repeat) written for their
// tests, on Letter (the pages' paper 0) at 200 dots per inch. Header only:
// a test that includes it links the center's template library.
#pragma once

#include "center/util/templates/QZVTemplate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace center::app::testing {

// A 3D layout of one photo frame, as `folder`\ThreeD.sdf (the folder made
// where missing). Call under ASSERT_NO_FATAL_FAILURE.
inline void writeThreeDLayout(const std::string& folder) {
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  TemplateItem item{};
  item.dwType = kTemplateItemPicture;
  item.iShowImage = 1;
  item.outFRect = FRECT{25.4f, 25.4f, 127.0f, 152.4f};
  QZVTemplate layout{};
  layout.iNumTemplateItems = 1;
  layout.lpTemplateItemArray = &item;
  layout.dwTemplateID = 31;
  layout.dwTemplateType = 4;
  layout.fTemplateCx = 215.9f;
  layout.fTemplateCy = 279.4f;
  layout.iPaperSize = 0;
  layout.iResolution = 200;
  std::strcpy(layout.lpTempString, "Motion of four by six");
  std::string path = folder + "\\ThreeD.sdf";
  ASSERT_EQ(CQZVTemplate().WriteQZVTemplate(&layout, path.data(), 1), 1);
}

// A layout of `frames` picture frames side by side, four a row, added to
// `layouts` with its frames in `items`.
inline void addFramesLayout(std::vector<QZVTemplate>& layouts, std::vector<std::vector<TemplateItem>>& items, DWORD id,
                            DWORD kind, int frames, const char* name) {
  items.emplace_back();
  for (int i = 0; i < frames; ++i) {
    TemplateItem item{};
    item.dwType = kTemplateItemPicture;
    item.iShowImage = 1;
    item.iZorder = i;
    const float left = 12.7f + 48.0f * static_cast<float>(i % 4);
    const float top = 12.7f + 60.0f * static_cast<float>(i / 4);
    item.outFRect = FRECT{left, top, left + 44.0f, top + 56.0f};
    items.back().push_back(item);
  }
  QZVTemplate layout{};
  layout.iNumTemplateItems = frames;
  layout.dwTemplateID = id;
  layout.dwTemplateType = kind;
  layout.fTemplateCx = 215.9f;
  layout.fTemplateCy = 279.4f;
  layout.iPaperSize = 0;
  layout.iResolution = 200;
  std::strncpy(layout.lpTempString, name, sizeof layout.lpTempString - 1);
  layouts.push_back(layout);
}

// The layouts written into one file at `path`, the first making it. Call
// under ASSERT_NO_FATAL_FAILURE.
inline void writeLayoutFile(const char* path, std::vector<QZVTemplate>& layouts,
                            std::vector<std::vector<TemplateItem>>& items) {
  for (size_t i = 0; i < layouts.size(); ++i) {
    layouts[i].lpTemplateItemArray = items[i].data();
    char name[MAX_PATH] = {};
    std::strncpy(name, path, sizeof name - 1);
    ASSERT_EQ(CQZVTemplate().WriteQZVTemplate(&layouts[i], name, i == 0 ? 1 : 0), 1);
  }
}

}  // namespace center::app::testing
