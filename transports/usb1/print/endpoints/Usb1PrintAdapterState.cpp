/*
 * Supplies the behaviour that concrete states inherit unless they override it. A write, or data
 * offered from above, ends with ERROR_INVALID_FUNCTION in the Data object, since these methods
 * return nothing. A visitor is passed on to the adapter together with its peer 0. Open and close
 * answer 0 without touching the adapter. The state holds only a name, so whatever belongs to one
 * adapter comes in as an argument.
 */
#include "transports/usb1/print/endpoints/Usb1PrintAdapterState.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "platform/base/errornames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Visitor.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

Usb1PrintAdapterState::Usb1PrintAdapterState(const std::string& name) : name(name) {}

Usb1PrintAdapterState::~Usb1PrintAdapterState() = default;

void Usb1PrintAdapterState::write(Usb1PrintAdapter&, Data& data, unsigned) {
  usb1Log(logChannelUsb1Transport, 8,
          "Usb1PrintAdapterState::doWrite(Data, timeOut): default method, rc=" +
              platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  data.setErrorCode(ERROR_INVALID_FUNCTION);
}

void Usb1PrintAdapterState::doWrite(Usb1PrintAdapter&, Data& data) {
  usb1Log(
      logChannelUsb1Transport, 8,
      "Usb1PrintAdapterState::doWrite(Data): default method, rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  data.setErrorCode(ERROR_INVALID_FUNCTION);
}

void Usb1PrintAdapterState::doAccept(Usb1PrintAdapter& adapter, Visitor& visitor) {
  usb1Log(logChannelUsb1Transport, 8, "Usb1PrintAdapterState::doAccept(Visitor): ");
  // The more specific visit is tried first; a visitor that asUsb1Visitor does not recognise gets
  // the general print-adapter visit with the same two arguments.
  if (Usb1Visitor* usb1 = asUsb1Visitor(visitor))
    usb1->doAtUsb1PrintAdapter(adapter, adapter.getPeer(0));
  else
    visitor.doAtPrintAdapter(adapter, adapter.getPeer(0));
}

void Usb1PrintAdapterState::doAccept(Usb1PrintAdapter&, Data& data) {
  auto trace = usb1Trace(2, [] {
    return "Usb1PrintAdapterState::doAccept(Data): default method, rc=" + platform::errorName(ERROR_INVALID_FUNCTION) +
           ".";
  });
  data.setErrorCode(ERROR_INVALID_FUNCTION);
}

DWORD Usb1PrintAdapterState::doOpen(Usb1PrintAdapter&) { return 0; }

DWORD Usb1PrintAdapterState::doClose(Usb1PrintAdapter&) { return 0; }
