#include "ui/prefs/layout/PictureSubPage.h"

PictureSubPage::PictureSubPage(UINT templateId, UINT picture, UINT bitmap, UINT text, UINT string)
    : LayoutSubPage(templateId, {}, {}), m_picture(picture), m_bitmap(bitmap), m_text(text), m_string(string) {}

BOOL PictureSubPage::OnInitDialog() {
  LayoutSubPage::OnInitDialog();
  SetLabel(m_text, m_string, false);
  ShowPicture(m_picture, m_bitmap);
  return TRUE;
}
