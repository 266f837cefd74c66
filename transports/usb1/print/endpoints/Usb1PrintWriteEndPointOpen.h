// The write end point with its handle: writes go out blocking or overlapped
// (with a time-out, cancelled when it passes); a failed write leads to the
// Error state; close gives the handle back.
#pragma once

#include "platform/base/base.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPointState.h"

class Usb1PrintWriteEndPointOpen : public Usb1PrintWriteEndPointState {
 public:
  static Usb1PrintWriteEndPointOpen& getInstance();

  Usb1PrintWriteEndPointOpen();

  DWORD doClose(Usb1PrintWriteEndPoint& endPoint) override;
  DWORD doWrite(Usb1PrintWriteEndPoint& endPoint, Data& data, unsigned timeout) override;
  DWORD doWrite(Usb1PrintWriteEndPoint& endPoint, Data& data) override;

 private:
  DWORD write(Usb1PrintWriteEndPoint& endPoint, Data& data, unsigned timeout, bool timed);
  DWORD writeData(Usb1PrintWriteEndPoint& endPoint, const unsigned char* bytes, DWORD size, DWORD& written);
  DWORD writeOverlappedData(Usb1PrintWriteEndPoint& endPoint, const unsigned char* bytes, DWORD size, DWORD& written,
                            unsigned timeout);
};
