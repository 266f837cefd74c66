/*
 * Maps an ink kind, a picture set and a percentage to one numbered picture and makes it the
 * button's face. SetBmpType must come before SetColor, which looks up the series for the set in
 * force, and neither redraws; the new face appears with the next DrawInkLevel, which SetInkPercent
 * and SetInkLevel call.
 */
#include "ui/util/InkTank.h"

int InkTank::SetColor(InkColor kind) {
  struct Series {
    int first;
    int last;
  };

  // Per ink kind: the series of the standard set, then of the alternate one.
  static constexpr Series kSeries[7][2] = {
      {{191, 203}, {381, 389}}, {{134, 142}, {334, 342}}, {{151, 159}, {351, 359}}, {{166, 174}, {366, 374}},
      {{221, 233}, {366, 374}}, {{271, 283}, {366, 374}}, {{251, 263}, {366, 374}},
  };

  constexpr int kFullDropCount = 800;
  const int index = static_cast<int>(kind);
  if (index < 0 || index > Other) return index;
  m_nFullDropCount = kFullDropCount;
  if (m_nBmpType != Standard && m_nBmpType != Alternate) return 0;
  const Series& series = kSeries[index][m_nBmpType == Standard ? 0 : 1];
  m_nFirstBmpID = series.first;
  m_nLastBmpID = series.last;
  return 0;
}

int InkTank::SetBmpType(BmpType type) {
  m_nBmpType = type;
  return m_nBmpType;
}

int InkTank::SetBmpForInkLevel() {
  const int p = m_nPercent;
  const int steps = m_nLastBmpID - m_nFirstBmpID;
  if (p < 0 || p > 100) return m_iCurrentBmpID = m_nFirstBmpID - 1;
  // The standard black series, 191 to 203, has 12 steps: 50 percent gives offset 6 and picture
  // 197, while 1 percent rounds to 0 and is raised to 1, picture 192.
  int offset = static_cast<int>(static_cast<double>(p) * static_cast<double>(0.01f) * steps + 0.5);
  // Any ink at all shows more than the empty picture.
  if (offset == 0 && p != 0) offset = 1;
  m_iCurrentBmpID = (offset >= 0 && offset <= steps) ? m_nFirstBmpID + offset : m_nFirstBmpID - 1;
  return m_iCurrentBmpID;
}

void InkTank::SetInkPercent(int percent) {
  m_nPercent = percent;
  DrawInkLevel();
}

int InkTank::SetInkLevel(int level) {
  m_nLevel = level;
  DrawInkLevel();
  return 0;
}

int InkTank::SetDropCount(int drops) { return SetInkLevel(m_nFullDropCount - drops); }

int InkTank::DrawInkLevel() {
  SetBmpForInkLevel();
  // Before the window exists only the picture number is kept, so a later call has to set the face.
  if (!m_hWnd) return 0;
  Invalidate(TRUE);
  COwnButton::Initialize(static_cast<UINT>(m_iCurrentBmpID), m_crKey);
  return 0;
}
