// The poster sub-page: the poster's size (2 x 2, 3 x 3 or 4 x 4 sheets),
// crop marks, and the sheets to print, chosen in the sheet-selection
// dialog. A new size prints every sheet unless the stored selection was
// made for it.
#pragma once

#include "ui/prefs/layout/LayoutSubPage.h"

#include <array>

class PosterPropPage : public LayoutSubPage {
 public:
  PosterPropPage();

  // Crop marks other than 1 become 0; rows and columns outside 2-4 become 2.
  void SetManager(PPDevModeManager* manager, LayoutPropPage* page) override;
  BOOL OnInitDialog() override;
  BOOL HandleKey(UINT key) override;

 protected:
  void SyncControls() override;
  void On2x2() { ChooseSize(2); }
  void On3x3() { ChooseSize(3); }
  void On4x4() { ChooseSize(4); }
  void OnCropMarks();
  void OnSheets();
  DECLARE_MESSAGE_MAP()

 private:
  void ChooseSize(LONG size);
  void CopyPages();

  LONG m_lCropMarks = 0;
  LONG m_lSize = 4;
  std::array<LONG, 16> m_pages{};
  std::array<LONG, 16> m_pagesB{};
};
