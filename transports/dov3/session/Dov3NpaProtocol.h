// The NPA layer of the DOV3 print and HID connections, on the NPA base that
// the USB print chain uses too: print data and NPA requests pass down
// unchanged; the device's bytes, which the DOV3 layer below hands up as the
// payload of each stream frame, are cut into whole NPA packets (0xA5, a
// 16-bit big-endian length of what follows the 3-byte head), a packet that
// a frame cut off waiting for the rest of its bytes, and each goes to the
// base: replies and alerts sent as continued packets come up whole, the
// keep-waiting alert gives a waiting request more time. Bytes that are not
// NPA packets go up as they came.
//
// The "npaDataVisitor" sends one NPA request through exchange: it goes down
// whole or fails (dov3WriteAll), and a request that asks for a reply (flag
// 0x10) waits for the packet that answers it, which goes up like every
// packet: up to the NPA time-out from the request or from the device's
// last keep-waiting alert or other reply, at most kMaxReplyWait in all.
//
// doAccept runs on the receiving thread only; the cut-off packet and the
// messages under reassembly are its own: an open only asks it to forget
// them before the next bytes (the HID report listener's thread may be
// handing bytes up while the connection is opened again). Exchanges come
// from the core's threads, one at a time (exchange lock); what they learn
// of the channel's losses is under the state lock, a leaf. Lock order:
// exchange lock, then write lock (a request never interleaves with print
// data written meanwhile), then the base's reply lock or the state lock.
// The NPA reply time-out of the process is read from "NpaTimeout" under
// "Dov3\Settings\" of the shared section at each construction (written with
// the current value when absent).
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "transports/dov3/core/Dov3ConnectionLossHandler.h"
#include "transports/esc/NpaProtocol.h"

#include <atomic>
#include <mutex>

class Dov3NpaProtocol : public NpaProtocol, public Dov3ConnectionLossHandler {
 public:
  // The longest a device can keep a request waiting in all, however often
  // it asks for more time.
  static constexpr DWORD kMaxReplyWait = 60000;

  Dov3NpaProtocol();
  ~Dov3NpaProtocol() override;

  DWORD doOpen() override;
  DWORD doClose() override;
  void doWrite(Data& data) override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;

  static DWORD getNpaTimeout() { return npaTimeout.load(); }
  // "NpaTimeout" under "Dov3\Settings\" of the shared section, written with
  // `current` when absent; `current` when the settings cannot be read.
  static DWORD readTimeoutSetting(DWORD current);

  // The request's error code, also returned: 0; the write's failure (with
  // the count that went); 1460 when the reply it asks for does not come
  // (at once when the connection is lost meanwhile); 1167, with nothing
  // sent, while the channel is lost and not open again (its recovery's
  // open holds the channel for as long as the device takes to answer).
  DWORD exchange(Data& request);
  // A request waiting for its reply fails now; 0.
  DWORD onConnectionLost() override;

  // Told by the print session above: a job's print data all went, up to
  // its end-of-job marker, and the job is not over yet (the core polls the
  // device for its true end with requests through here). The TCP stack took
  // the marker, but the device may not have: a loss of the channel now
  // fails the request waiting for its reply, or else the next one, with
  // ERROR_DEVICE_NOT_CONNECTED, so that the job fails instead of ending on
  // an answer from a channel or a device that never had its end. Told
  // false when the job is over (the session is opened or closed, or the
  // next job's data go), which also forgets a loss not reported yet.
  void setJobEnding(bool ending);
  // The channel was lost (as onConnectionLost learns it, for the session
  // that learns of a loss after telling of the job's end).
  void noteJobChannelLost();

  // The total limit of a request's wait; tests shorten it.
  DWORD maxReplyWait = kMaxReplyWait;

 private:
  static std::atomic<DWORD> npaTimeout;
  // The beginning of a packet that the last frame cut off.
  Data partial;
  // Set by an open: what the last connection left half-received goes.
  std::atomic<bool> forgetReceived{false};

  std::mutex exchangeLock;
  std::mutex writeLock;
  std::mutex stateLock;
  // A loss during the current exchange.
  bool lost = false;
  // From a loss of the channel to the next open of it.
  bool channelDown = false;
  // setJobEnding, and a loss while it was on that no request reported yet.
  bool jobEnding = false;
  bool jobLost = false;
};
