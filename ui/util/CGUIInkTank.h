// The ink gauge of the current windows: a transparent picture static whose
// picture is one step of a numbered series, chosen from the ink kind, the
// picture set and a percentage. The ink display decides which kind and
// percentage each gauge shows; the gauge only maps them to a picture and
// asks its owner to repaint. The first id of a series minus one is its
// no-level picture, shown for a percentage outside 0 to 100.
#pragma once

#include "ui/util/CSpy.h"
#include "ui/util/CTransStaticBmp.h"

class CGUIInkTank : public CTransStaticBmp {
 public:
  enum InkColor {
    Black = 0,
    ColorInk1 = 1,
    ColorInk2 = 2,
    ColorInk3 = 3,
    Color = 4,
    Photo = 5,
    Missing = 6,
    Invalid = 7,
    AltColor = 8,
    GenericBlack = 9,
    GenericColor = 10,
    GenericPhoto = 11,
    GenericAltColor = 12,
  };
  // Fixed type: a caller may pass a kind this gauge does not know (it then
  // keeps its pictures), which the type must be able to hold.
  enum BmpType : int { Alternate = 0, Standard = 1 };

  CGUIInkTank() = default;
  explicit CGUIInkTank(int) {}
  ~CGUIInkTank() override = default;

  // The series of the kind in the current picture set; takes effect at the
  // next percentage. A kind above 12 or a set other than 0 and 1 keeps the
  // series.
  int SetColor(InkColor kind);
  int SetBmpType(BmpType type);
  // Chooses the picture and reloads it from `module` (the resource chain
  // when null) for the owner's next paint.
  void SetInkPercent(int percent, HINSTANCE module);
  int DrawInkLevel(HINSTANCE module);
  // Drops are kept for callers; they never change the picture.
  int SetInkLevel(int level);
  int SetDropCount(int drops);
  int CalculatePagesRemaining() { return 0; }
  CString GetContainerLabel() const { return m_strLabel; }

  int GetInkPercent() const { return m_nPercent; }
  int GetInkLevel() const { return m_nLevel; }
  int GetCurrentBmpID() const { return m_iCurrentBmpID; }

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
  CSpy m_Spy;
};
