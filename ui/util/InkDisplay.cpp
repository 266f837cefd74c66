/*
 * Turns the host's ink record into a colour and a percentage for each gauge in use. The record is
 * kept by pointer and read again at each refresh, so it must stay alive until another one replaces
 * it. SetInkInfo alone changes no gauge; UpdateInkLevels and the InitializeInkTanks forms go on to
 * DetermineInkDisplay, which chooses the kinds by the gauge count and leaves the values to
 * InitTank.
 */
#include "ui/util/InkDisplay.h"

#include "ui/util/CGUIInkDisplay.h"

int InkDisplay::SetInkInfo(INKINFO* info) {
  m_pInkInfo = info;
  return 0;
}

int InkDisplay::UpdateInkLevels(INKINFO* info) {
  SetInkInfo(info);
  DetermineInkDisplay();
  return 0;
}

int InkDisplay::InitializeInkTanks(InkTank* t1, BmpType b1) {
  m_tanks.take(1, {t1, nullptr, nullptr, nullptr}, {b1, b1, b1, b1});
  DetermineInkDisplay();
  return 0;
}

int InkDisplay::InitializeInkTanks(InkTank* t1, BmpType b1, InkTank* t2, BmpType b2) {
  m_tanks.take(2, {t1, t2, nullptr, nullptr}, {b1, b2, b1, b1});
  DetermineInkDisplay();
  return 0;
}

int InkDisplay::InitializeInkTanks(InkTank* t1, BmpType b1, InkTank* t2, BmpType b2, InkTank* t3, BmpType b3,
                                   InkTank* t4, BmpType b4) {
  // The count comes from the record, so SetInkInfo has to come first: with a null record the style
  // reads as 0, one gauge is in use and the other three are hidden.
  m_tanks.takeByStyle({t1, t2, t3, t4}, {b1, b2, b3, b4}, m_pInkInfo);
  DetermineInkDisplay();
  return 0;
}

// The gauges only note the new set; their pictures change at the next SetColor and redraw.
int InkDisplay::SetBmpType(BmpType type) { return m_tanks.setBmpType(type); }

void InkDisplay::UpdateInkTank(InkTank::InkColor kind, int percent, int index) {
  InkTank* tank = m_tanks.at(index);
  if (!tank) return;
  tank->SetColor(kind);
  tank->SetInkPercent(percent);
}

InkTank::InkColor InkDisplay::CheckCartridgeID(int id) {
  if (id == 80 || id == 82) return InkTank::Color;
  if (id == 112) return InkTank::Photo;
  return InkTank::Black;
}

void InkDisplay::InitTank(int index, InkTank::InkColor kind) {
  InkTank* tank = m_tanks.at(index);
  if (!tank || !m_pInkInfo) return;
  const INKINFO& ink = *m_pInkInfo;
  int percent;
  switch (kind) {
    case InkTank::Black:
      percent = ink.iPhysCartID2 == CGUIInkDisplay::kMissingCartridge ? -1 : ink.InkPercent1;
      break;
    case InkTank::ColorInk1:
      percent = ink.InkPercent2;
      break;
    case InkTank::ColorInk2:
      percent = ink.InkPercent3;
      break;
    case InkTank::ColorInk3:
      percent = ink.InkPercent4;
      break;
    case InkTank::Color:
      percent = ink.iPhysCartID1 == CGUIInkDisplay::kMissingCartridge
                    ? -1
                    : CGUIInkDisplay::CombinedLevel(ink.InkPercent2, ink.InkPercent3, ink.InkPercent4);
      break;
    case InkTank::Photo:
      if (ink.iPhysCartID2 == CGUIInkDisplay::kMissingCartridge) {
        percent = -1;
      } else {
        // The lower of the two levels counts, but a seventh level above 100 is passed on: 40 and
        // 120 give 120, for which the gauge takes the picture before its series.
        percent = ink.InkPercent6;
        if (ink.InkPercent7 < percent || ink.InkPercent7 > 100) percent = ink.InkPercent7;
      }
      break;
    default:
      return;
  }
  // The kind selects the picture series, so it is set before the percentage, which draws from that
  // series.
  tank->SetColor(kind);
  tank->SetInkPercent(percent);
}

void InkDisplay::DetermineInkDisplay() {
  if (!m_pInkInfo) return;
  switch (m_tanks.count) {
    case 1:
      InitTank(0, CheckCartridgeID(static_cast<int>(m_pInkInfo->iLogCartID1)));
      break;
    case 2:
      InitTank(0, CheckCartridgeID(static_cast<int>(m_pInkInfo->iLogCartID1)));
      InitTank(1, CheckCartridgeID(static_cast<int>(m_pInkInfo->iLogCartID2)));
      break;
    case 4:
      // The gauge's index is its ink kind here, so the first four values of InkColor must keep
      // their order.
      for (int i = 0; i < 4; ++i) InitTank(i, static_cast<InkTank::InkColor>(i));
      break;
    default:
      break;
  }
}
