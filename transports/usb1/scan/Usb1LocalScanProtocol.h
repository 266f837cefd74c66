// The framing layer of the Bpd scanner chain, between the object-store
// engine (Usb1ObjectStoreProtocol) and the adapter: every block written
// goes out as one CC packet; every packet read comes up without its header,
// a job or page marker packet as its tag text ("<Job.Start>", "<Page.Start>",
// "<Scan.Data>" + image bytes, "<Page.End>", "<Job.End>"), which is what the
// core's scan stream reader looks for. Read failures (an empty Data with an
// error code) pass up unchanged. It keeps no state: the adapter's control
// and data threads enter it at the same time.
#pragma once

#include "transports/esc/Protocol.h"

class Usb1LocalScanProtocol : public Protocol {
 public:
  Usb1LocalScanProtocol();
  ~Usb1LocalScanProtocol() override;

  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  // The caller's counts are the block's: the header is not counted.
  void doWrite(Data& data) override;
  // Counted open and close of the adapter below.
  DWORD doOpen() override;
  DWORD doClose() override;
};
