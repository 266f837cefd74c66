// The server object CoQmx: one per client connection, the implementation of
// IQmx that forwards every method to the service library's export of the
// same name through QmxSystem, turns the enumeration callbacks into lists,
// and enters the client's sinks into the event fan-out.
//
// It remembers what its client opened and registered through it, so that
// when the client goes (its last reference released, or its connection
// run down after a crash) the devices are closed and the registrations
// removed, in the library and in the fan-out.
#pragma once

#include "tools/proxy/QmxInterfaces.h"

#include <map>
#include <mutex>
#include <tuple>

class CoQmx final : public IQmx {
 public:
  // `serverIid`, `sinkIid`: the Runtime identities of IQmx and IEvents.
  CoQmx(const IID& serverIid, const IID& sinkIid);
  ~CoQmx();
  CoQmx(const CoQmx&) = delete;
  CoQmx& operator=(const CoQmx&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  PNQT_IQMX_METHODS(PNQT_COM_DECLARE_OVERRIDE)

 private:
  enum class Family { Printer, Scanner, Hid };
  enum class Kind { Alert, PrinterNotification, AsyncData, Report, HidNotification };

  HRESULT registerSink(LONG* result, Kind kind, LONG clientId, LONG handle, LONG maskOrCategory, REFIID riid,
                       IUnknown* sink);
  void unregisterSink(LONG* result, Kind kind, LONG clientId, LONG handle);
  void open(LONG* result, Family family, LONG clientId, LONG handle);
  void close(LONG* result, Family family, LONG clientId, LONG handle);
  // Whether this client opened the device through this object: a job's
  // calls on a printer it did not open are refused.
  bool holds(Family family, LONG clientId, LONG handle);

  const IID serverIid;
  const IID sinkIid;
  volatile LONG references = 0;

  // What the client holds through this object, with counts.
  std::mutex heldLock;
  std::map<std::tuple<Family, LONG, LONG>, int> opened;        // family, client id, handle
  std::map<std::tuple<Kind, LONG, LONG>, int> registered;      // kind, client id, handle
};
