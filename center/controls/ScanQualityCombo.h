// The scan resolution, offered as uses (viewing on screen, 150, 200 or 300
// dots per inch), with an advanced entry and a custom resolution after the
// fixed items. The center's scan pages and the TWAIN user interface's
// settings page subclass a combo with it; the item data is the use, or the
// custom resolution.
//
// Everywhere the item labelled 150 dots per inch carries use 1, which every
// task scans at 150: elsewhere than in Japan it carried use 3 (100 dots per
// inch), and a requested use 3 now selects it.
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"

class CScanQualityCombo : public CComboBox {
 public:
  void PreSubclassWindow() override;

  // The selected item's data, -1 with none.
  int GetScanUse();
  // The resolution of the item at `position` (-1 for -1): 150 for use 1,
  // 200 for 2 and 4, 100 for 3, 72 for 5, 300 for 6, 0 for the advanced
  // entry, a custom resolution as it is.
  int GetResolution(int position);
  int GetCurResolution();
  // Selects the first item of that resolution; without one, and with
  // `addCustom`, replaces whatever follows the fixed items with an item of
  // that resolution ("600 DPI") and selects it; else clears the selection.
  void SetCurResolution(int resolution, int addCustom);
  // Removes the advanced entry and selects the first item of the use; 0
  // (selection kept) when none has it.
  int SetCurSelection(AIO_SCAN_USE use);
  void AddAdvancedScan();
  void DeleteAdvancedScan(AIO_SCAN_USE use);
  // Whether anything follows the fixed items (the advanced entry or a
  // custom resolution), whichever item is selected.
  BOOL IsAdvancedSelected();

 protected:
  afx_msg BOOL OnSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void fill();
  void removeAdvancedEntry();
  int itemOfUse(int use) const;

  int m_nFixedItems = 0;
};
