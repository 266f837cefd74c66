// The older ink gauge: a self-painting tool-tip button whose face is one
// step of a numbered picture series, chosen from the ink kind, the picture
// set and a percentage scaled over the series' length. Used through the
// older ink display.
#pragma once

#include "ui/util/CXKUButton.h"

class InkTank : public CXKUButton {
 public:
  // 0 to 5 as the current gauge's kinds; 6 has a series of its own.
  enum InkColor { Black = 0, ColorInk1 = 1, ColorInk2 = 2, ColorInk3 = 3, Color = 4, Photo = 5, Other = 6 };
  enum BmpType { Alternate = 0, Standard = 1 };

  InkTank() = default;
  explicit InkTank(int) {}
  ~InkTank() override = default;

  // A kind above 6 changes nothing and is answered back.
  int SetColor(InkColor kind);
  int SetBmpType(BmpType type);
  void SetInkPercent(int percent);
  int SetInkLevel(int level);
  int SetDropCount(int drops);
  // Chooses the picture and makes it the button's face.
  int DrawInkLevel();
  int CalculatePagesRemaining() { return 0; }
  CString GetContainerLabel() const { return m_strLabel; }

  int GetCurrentBmpID() const { return m_iCurrentBmpID; }
  int GetInkLevel() const { return m_nLevel; }

 private:
  int SetBmpForInkLevel();

  int m_nPercent = 0;
  int m_nLevel = 0;
  int m_nBmpType = Standard;
  int m_nFirstBmpID = 0;
  int m_nLastBmpID = 0;
  int m_nFullDropCount = 0;
  int m_iCurrentBmpID = 0;
  CString m_strLabel;
  COLORREF m_crKey = RGB(0, 255, 0);
};
