// The ink display of the current windows: turns the host's ink record into
// up to four ink gauges (one per cartridge, or one per ink), classifies the
// cartridge identity numbers (family in the high hexadecimal digit, yield
// in the low one), answers the cartridge checks of the wizards and alerts,
// and starts the status program for reordering ink. The record and the
// gauges belong to the host and must outlive every call.
#pragma once

#include "ui/util/CGUIInkTank.h"
#include "ui/util/CSpy.h"
#include "ui/util/HostRecords.h"
#include "ui/util/InkTankSet.h"
#include "ui/util/ProductProgram.h"

class CGUIInkDisplay : public CObject {
 public:
  using InkColor = CGUIInkTank::InkColor;
  using BmpType = CGUIInkTank::BmpType;
  enum CartIDType { Physical = 0, Logical = 1, Saved = 2 };
  // The cartridge id of a carrier position without a cartridge.
  static constexpr int kMissingCartridge = 32;
  // Fixed type: the position comes from the device's record, any number.
  enum CartPosition : int { FirstCart = 0, SecondCart = 1 };

  CGUIInkDisplay() = default;
  ~CGUIInkDisplay() override = default;
  CGUIInkDisplay(const CGUIInkDisplay&) = delete;
  CGUIInkDisplay& operator=(const CGUIInkDisplay&) = delete;

  int SetInkInfo(INKINFO* info, HINSTANCE module);
  int UpdateInkLevels(INKINFO* info);
  int InitializeInkTanks(CGUIInkTank* t1, BmpType b1);
  int InitializeInkTanks(CGUIInkTank* t1, BmpType b1, CGUIInkTank* t2, BmpType b2);
  // The count follows the record's InkStyle: 1 four gauges, 2 two (the
  // others hidden), anything else one.
  int InitializeInkTanks(CGUIInkTank* t1, BmpType b1, CGUIInkTank* t2, BmpType b2, CGUIInkTank* t3, BmpType b3,
                         CGUIInkTank* t4, BmpType b4);
  int SetBmpType(BmpType type);
  void UpdateInkTank(InkColor kind, int percent, int index);
  void DrawTanks(CDC* pDC);

  int GetCartID(CartIDType type, CartPosition position);
  int GetTankCount() const { return m_tanks.count; }

  int IsItBlack(int id);
  int IsItCMY(int id);
  int IsItALTCMY(int id);
  int IsItKCM(int id);
  int IsItHighYield(int id);
  int IsItLowYield(int id);
  int IsItGeneric(int id);
  int IsItMissing(int id);
  int IsItInvalid(int id);
  int IsItValid(int id);
  int IsItBlack(CartIDType type, CartPosition position) { return IsItBlack(GetCartID(type, position)); }
  int IsItCMY(CartIDType type, CartPosition position) { return IsItCMY(GetCartID(type, position)); }
  int IsItALTCMY(CartIDType type, CartPosition position) { return IsItALTCMY(GetCartID(type, position)); }
  int IsItKCM(CartIDType type, CartPosition position) { return IsItKCM(GetCartID(type, position)); }
  int IsItHighYield(CartIDType type, CartPosition position) { return IsItHighYield(GetCartID(type, position)); }
  int IsItLowYield(CartIDType type, CartPosition position) { return IsItLowYield(GetCartID(type, position)); }
  int IsItGeneric(CartIDType type, CartPosition position) { return IsItGeneric(GetCartID(type, position)); }
  int IsItMissing(CartIDType type, CartPosition position) { return IsItMissing(GetCartID(type, position)); }
  int IsItInvalid(CartIDType type, CartPosition position) { return IsItInvalid(GetCartID(type, position)); }
  int IsItValid(CartIDType type, CartPosition position) { return IsItValid(GetCartID(type, position)); }
  InkColor WhatIsIt(int id);
  InkColor WhatIsIt(CartIDType type, CartPosition position) { return WhatIsIt(GetCartID(type, position)); }

  int IsItWrongPosition(CartIDType type, CartPosition position);
  int AreAnyMissing(CartIDType type);
  int AreAnyKCM(CartIDType type);
  int AreTheySwapped(CartIDType type);
  int IsChangeBitSet(CartPosition position);
  int IsForceAlignSet(CartPosition position);
  int IsOptionalAlignSet(CartPosition position);
  int IsNoAlignSet(CartPosition position);
  int AnyChangeBitSet();
  int AnyForceAlignSet();
  int AnyOptionalAlignSet();
  int AnyNoAlignSet();

  void LaunchReorderInkApp();
  void LaunchReorderInkAppSilentMode();
  // What those start: the status program in the product's folder, and its
  // arguments (also what the low-ink warning starts).
  static util::ProductProgram ReorderInkProgram(bool silent);

  // The lowest of three levels, where a level out of range in the second
  // or third place takes over (it then shows the no-level picture).
  static int CombinedLevel(LONG first, LONG second, LONG third);

 private:
  void DetermineCGUIInkDisplay();
  InkColor CheckCartridgeID(int id);
  void InitTank(int index, InkColor kind);
  int AlignValue(CartPosition position, DWORD wanted);

  ui::util::InkTankSet<CGUIInkTank> m_tanks;
  INKINFO* m_pInkInfo = nullptr;
  HINSTANCE m_hBitmapModule = nullptr;
};
