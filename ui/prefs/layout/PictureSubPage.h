// The booklet and mirror sub-pages: a picture and a text, nothing to set.
#pragma once

#include "ui/prefs/layout/LayoutSubPage.h"

class PictureSubPage : public LayoutSubPage {
 public:
  PictureSubPage(UINT templateId, UINT picture, UINT bitmap, UINT text, UINT string);

  BOOL OnInitDialog() override;

 private:
  UINT m_picture;
  UINT m_bitmap;
  UINT m_text;
  UINT m_string;
};
