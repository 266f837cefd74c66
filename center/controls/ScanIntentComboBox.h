// What the document on the glass is: a colour or black-and-white document
// or photo (normal mode) or colour, grayscale or black and white (colour-
// only mode), with an advanced entry while the advanced settings are in
// use. The center's scan pages and the TWAIN user interface's settings
// page subclass a combo with it; the item data is the scan intent.
#pragma once

#include "center/controls/AIOComboBox.h"
#include "center/util/AIOTypes.h"

class CScanIntentComboBox : public CAIOComboBox {
 public:
  void PreSubclassWindow() override;
  // Fills the list for the current mode and selects the colour photo; the
  // advanced entry is gone with the old items.
  void InitComboBox();
  AIO_SCAN_INTENT GetScanIntent();
  AIO_COLOR_INTENT GetColorIntent();
  // Selects the first item of that intent (1), else clears the selection (0).
  int SetCurIntent(AIO_SCAN_INTENT intent);
  void SetAdvancedSettings(int on);
  int GetColorOnlyMode() const { return m_bColorOnlyMode; }
  // Sets the mode and fills the list again.
  void SetColorOnlyMode(int colorOnly);
  AIO_COLOR_INTENT GetLastColorIntent() const { return m_LastColorIntent; }

 protected:
  afx_msg BOOL OnSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  int m_bAdvanced = 0;
  int m_bColorOnlyMode = 0;
  AIO_COLOR_INTENT m_LastColorIntent = AIO_COLOR_COLOR;
};
