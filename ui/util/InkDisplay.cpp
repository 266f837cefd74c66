#include "ui/util/InkDisplay.h"

#include "ui/util/CGUIInkDisplay.h"

namespace {
constexpr DWORD kMissing = 32;
}  // namespace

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
  m_pTanks[0] = t1;
  m_pTanks[1] = m_pTanks[2] = m_pTanks[3] = nullptr;
  if (t1) t1->SetBmpType(b1);
  m_nTankCount = 1;
  DetermineInkDisplay();
  return 0;
}

int InkDisplay::InitializeInkTanks(InkTank* t1, BmpType b1, InkTank* t2, BmpType b2) {
  m_pTanks[0] = t1;
  m_pTanks[1] = t2;
  m_pTanks[2] = m_pTanks[3] = nullptr;
  if (t1) t1->SetBmpType(b1);
  if (t2) t2->SetBmpType(b2);
  m_nTankCount = 2;
  DetermineInkDisplay();
  return 0;
}

int InkDisplay::InitializeInkTanks(InkTank* t1, BmpType b1, InkTank* t2, BmpType b2, InkTank* t3, BmpType b3,
                                   InkTank* t4, BmpType b4) {
  InkTank* tanks[4] = {t1, t2, t3, t4};
  const BmpType types[4] = {b1, b2, b3, b4};
  for (int i = 0; i < 4; ++i) {
    m_pTanks[i] = tanks[i];
    if (tanks[i]) tanks[i]->SetBmpType(types[i]);
  }
  const DWORD style = m_pInkInfo ? m_pInkInfo->InkStyle : 0;
  m_nTankCount = style == 1 ? 4 : style == 2 ? 2 : 1;
  for (int i = m_nTankCount; i < 4; ++i)
    if (m_pTanks[i] && m_pTanks[i]->m_hWnd) m_pTanks[i]->ShowWindow(SW_HIDE);
  DetermineInkDisplay();
  return 0;
}

int InkDisplay::SetBmpType(BmpType type) {
  for (int i = 0; i < m_nTankCount; ++i)
    if (m_pTanks[i]) m_pTanks[i]->SetBmpType(type);
  return m_nTankCount;
}

void InkDisplay::UpdateInkTank(InkTank::InkColor kind, int percent, int index) {
  if (index < 0 || index > 3 || !m_pTanks[index]) return;
  m_pTanks[index]->SetColor(kind);
  m_pTanks[index]->SetInkPercent(percent);
}

InkTank::InkColor InkDisplay::CheckCartridgeID(int id) {
  if (id == 80 || id == 82) return InkTank::Color;
  if (id == 112) return InkTank::Photo;
  return InkTank::Black;
}

void InkDisplay::InitTank(int index, InkTank::InkColor kind) {
  InkTank* tank = m_pTanks[index];
  if (!tank || !m_pInkInfo) return;
  const INKINFO& ink = *m_pInkInfo;
  int percent;
  switch (kind) {
    case InkTank::Black:
      percent = ink.iPhysCartID2 == kMissing ? -1 : ink.InkPercent1;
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
      percent = ink.iPhysCartID1 == kMissing
                    ? -1
                    : CGUIInkDisplay::CombinedLevel(ink.InkPercent2, ink.InkPercent3, ink.InkPercent4);
      break;
    case InkTank::Photo:
      if (ink.iPhysCartID2 == kMissing) {
        percent = -1;
      } else {
        percent = ink.InkPercent6;
        if (ink.InkPercent7 < percent || ink.InkPercent7 > 100) percent = ink.InkPercent7;
      }
      break;
    default:
      return;
  }
  tank->SetColor(kind);
  tank->SetInkPercent(percent);
}

void InkDisplay::DetermineInkDisplay() {
  if (!m_pInkInfo) return;
  switch (m_nTankCount) {
    case 1:
      InitTank(0, CheckCartridgeID(static_cast<int>(m_pInkInfo->iLogCartID1)));
      break;
    case 2:
      InitTank(0, CheckCartridgeID(static_cast<int>(m_pInkInfo->iLogCartID1)));
      InitTank(1, CheckCartridgeID(static_cast<int>(m_pInkInfo->iLogCartID2)));
      break;
    case 4:
      for (int i = 0; i < 4; ++i) InitTank(i, static_cast<InkTank::InkColor>(i));
      break;
    default:
      break;
  }
}
