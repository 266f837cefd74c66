// The Bpd scan adapter with its pipes and reader threads: each write opens
// the control write pipe, writes and closes it; close stops and joins the
// readers and gives the pipes back.
#pragma once

#include "transports/usb1/scan/Usb1BpdScanAdapterState.h"

class Usb1BpdScanAdapterOpen : public Usb1BpdScanAdapterState {
 public:
  static Usb1BpdScanAdapterOpen& getInstance();

  Usb1BpdScanAdapterOpen();

  void doWrite(Usb1BpdScanAdapter& adapter, Data& data) override;
  DWORD doOpen(Usb1BpdScanAdapter& adapter) override;
  DWORD doClose(Usb1BpdScanAdapter& adapter) override;
};
