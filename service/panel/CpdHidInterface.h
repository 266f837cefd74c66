// The HidInterface of a Cpd panel device: it makes its CpdHid at
// construction and owns it. Made by CpdHidFactory.
#pragma once

#include "service/model/frame/HidInterface.h"

class CpdHid;

class CpdHidInterface : public HidInterface {
 public:
  CpdHidInterface();
  ~CpdHidInterface() override;

  CpdHid* getCpdHid() const;
};
