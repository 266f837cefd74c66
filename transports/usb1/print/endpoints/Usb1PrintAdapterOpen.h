// The print adapter with its pipes and reader thread: writes go out through
// the write end point (with or without a time-out), which a failed write
// closes and the next write opens again; close writes the
// read-break packet, stops and joins the reader and gives the pipes back.
#pragma once

#include "transports/usb1/print/endpoints/Usb1PrintAdapterState.h"

class Usb1PrintAdapterOpen : public Usb1PrintAdapterState {
 public:
  static Usb1PrintAdapterOpen& getInstance();

  Usb1PrintAdapterOpen();

  void write(Usb1PrintAdapter& adapter, Data& data, unsigned timeout) override;
  void doWrite(Usb1PrintAdapter& adapter, Data& data) override;
  DWORD doOpen(Usb1PrintAdapter& adapter) override;
  DWORD doClose(Usb1PrintAdapter& adapter) override;

 private:
  void writeThrough(Usb1PrintAdapter& adapter, Data& data, unsigned timeout, bool timed);
  bool openEndpoint(Usb1PrintAdapter& adapter, Data& data);
  void closeEndpoint(Usb1PrintAdapter& adapter);
};
