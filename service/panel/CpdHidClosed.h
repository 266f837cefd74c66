// The state of a Cpd panel device that no client has open: an open acquires
// the "alert" connection.
#pragma once

#include "service/panel/CpdHidState.h"

class CpdHidClosed : public CpdHidState {
 public:
  static CpdHidClosed& instance();

  DWORD doOpen(CpdHid& hid) override;

 private:
  CpdHidClosed();
};
