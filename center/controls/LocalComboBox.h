// The base of the format bar's two boxes: a drop-down list in the stock
// font of the bar, whose text is its selected item's or its edit text,
// that passes Tab on to the next control of the dialog and drops its list
// on Up and Down.
#pragma once

#include "platform/classlib/classlib.h"

class CLocalComboBox : public CComboBox {
 public:
  // The stock font's height, for the item height of the owner-drawn box.
  static int m_nFontHeight;

  void GetTheText(CString& text) const;
  // Selects the item `text` (exactly, or the first that begins with it)
  // and shows `text` itself when none matches.
  void SetTheText(LPCSTR text, int exact = 0);
  BOOL LimitText(int limit);
  BOOL HasFocus() const;

 protected:
  // Takes the bar's stock font (the windows are made by the bar).
  void takeStockFont();
  BOOL PreTranslateMessage(MSG* message) override;

  int m_nLimitText = 0;
};
