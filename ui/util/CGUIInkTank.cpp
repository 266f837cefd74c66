#include "ui/util/CGUIInkTank.h"

#include <algorithm>
#include <cstdio>

int CGUIInkTank::SetColor(InkColor kind) {
  struct Series {
    int first;
    int last;
  };

  // Per ink kind: the series of the standard set, then of the alternate one.
  static constexpr Series kSeries[13][2] = {
      {{191, 203}, {381, 389}},  // black
      {{134, 142}, {334, 342}},  // colour ink 1
      {{151, 159}, {351, 359}},  // colour ink 2
      {{166, 174}, {366, 374}},  // colour ink 3
      {{221, 233}, {366, 374}},  // colour
      {{271, 283}, {366, 374}},  // photo
      {{191, 203}, {381, 389}},  // missing: the black series
      {{191, 203}, {381, 389}},  // invalid
      {{221, 233}, {366, 374}},  // alternative colour
      {{191, 203}, {381, 389}},  // generic black
      {{221, 233}, {366, 374}},  // generic colour
      {{271, 283}, {366, 374}},  // generic photo
      {{221, 233}, {366, 374}},  // generic alternative colour
  };

  constexpr int kFullDropCount = 800;
  m_nFullDropCount = kFullDropCount;
  const int index = static_cast<int>(kind);
  if (index < 0 || index > GenericAltColor) return 0;
  if (m_nBmpType != Standard && m_nBmpType != Alternate) return 0;
  const Series& series = kSeries[index][m_nBmpType == Standard ? 0 : 1];
  m_nFirstBmpID = series.first;
  m_nLastBmpID = series.last;
  return 0;
}

int CGUIInkTank::SetBmpType(BmpType type) {
  m_nBmpType = type;
  return m_nBmpType;
}

int CGUIInkTank::SetBmpForInkLevel() {
  const int p = m_nPercent;
  const int steps = m_nLastBmpID - m_nFirstBmpID;
  int offset;
  if (p < 0 || p > 100) {
    offset = -1;
  } else if (p == 0) {
    offset = 0;
  } else if (p == 100) {
    offset = steps;
  } else {
    // Twelve steps of about 8 %; a shorter series shows its highest step
    // for the levels it has no picture of, never the no-level picture.
    offset = static_cast<int>(static_cast<double>(p) * static_cast<double>(0.12f) + 0.96666);
    offset = std::min(offset, steps);
  }
  m_iCurrentBmpID = (offset >= 0 && offset <= steps) ? m_nFirstBmpID + offset : m_nFirstBmpID - 1;
  char line[48];
  std::snprintf(line, sizeof line, "m_iCurrentBmpID: %d", m_iCurrentBmpID);
  m_Spy.OutputData(CString(line));
  return m_iCurrentBmpID;
}

void CGUIInkTank::SetInkPercent(int percent, HINSTANCE module) {
  m_nPercent = percent;
  DrawInkLevel(module);
}

int CGUIInkTank::DrawInkLevel(HINSTANCE module) {
  SetBmpForInkLevel();
  if (m_hWnd) Invalidate(TRUE);
  Initialize(static_cast<UINT>(m_iCurrentBmpID), m_crKey, InParent, module);
  return 0;
}

int CGUIInkTank::SetInkLevel(int level) {
  m_nLevel = level;
  DrawInkLevel(nullptr);
  return 0;
}

int CGUIInkTank::SetDropCount(int drops) { return SetInkLevel(m_nFullDropCount - drops); }
