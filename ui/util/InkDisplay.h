// The older ink display: the host's ink record as up to four older ink
// gauges, with a reduced cartridge classification and no drawing of its
// own (the gauges paint themselves).
#pragma once

#include "ui/util/HostRecords.h"
#include "ui/util/InkTank.h"
#include "ui/util/InkTankSet.h"

class InkDisplay : public CObject {
 public:
  using BmpType = InkTank::BmpType;

  InkDisplay() = default;
  ~InkDisplay() override = default;
  InkDisplay(const InkDisplay&) = delete;
  InkDisplay& operator=(const InkDisplay&) = delete;

  int SetInkInfo(INKINFO* info);
  int UpdateInkLevels(INKINFO* info);
  int InitializeInkTanks(InkTank* t1, BmpType b1);
  int InitializeInkTanks(InkTank* t1, BmpType b1, InkTank* t2, BmpType b2);
  // The count follows the record's InkStyle: 1 four gauges, 2 two (the
  // others hidden), anything else one.
  int InitializeInkTanks(InkTank* t1, BmpType b1, InkTank* t2, BmpType b2, InkTank* t3, BmpType b3, InkTank* t4,
                         BmpType b4);
  int SetBmpType(BmpType type);
  void UpdateInkTank(InkTank::InkColor kind, int percent, int index);
  int GetTankCount() const { return m_tanks.count; }

 private:
  void DetermineInkDisplay();
  InkTank::InkColor CheckCartridgeID(int id);
  void InitTank(int index, InkTank::InkColor kind);

  ui::util::InkTankSet<InkTank> m_tanks;
  INKINFO* m_pInkInfo = nullptr;
};
