/*
 * Supplies the answers for calls a state does not take: write, open, close and data from above are
 * logged and refused with ERROR_INVALID_FUNCTION. The adapter forwards each call to its current
 * state and passes itself along, so a state overrides just what it allows and holds no adapter of
 * its own.
 */
#include "transports/usb1/scan/Usb1BpdScanAdapterState.h"

#include "export/Common/Data.h"
#include "platform/base/errornames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/scan/Usb1BpdScanAdapter.h"

namespace {

constexpr const char* kUnexpected = "Are you sure you should be calling this function?";

}  // namespace

Usb1BpdScanAdapterState::Usb1BpdScanAdapterState(const std::string& name) : name(name) {}

Usb1BpdScanAdapterState::~Usb1BpdScanAdapterState() = default;

// Reached by a write on a closed adapter. The refusal travels in the data's error code; the
// transferred count is left as it was.
void Usb1BpdScanAdapterState::doWrite(Usb1BpdScanAdapter&, Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterState::doWrite(Visitor, Data): "; });
  trace.log(kUnexpected);
  trace.setResult(platform::errorName(ERROR_INVALID_FUNCTION));
  data.setErrorCode(ERROR_INVALID_FUNCTION);
}

// Unlike the other defaults this is no refusal: the visitor comes back with its error code
// untouched.
void Usb1BpdScanAdapterState::doAccept(Usb1BpdScanAdapter&, Visitor&) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterState::doAccept(Visitor): "; });
}

// Neither the closed nor the open state overrides this, so data from above is refused in both.
void Usb1BpdScanAdapterState::doAccept(Usb1BpdScanAdapter&, Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterState::doAccept(Visitor, Data): "; });
  trace.log(kUnexpected);
  trace.setResult(platform::errorName(ERROR_INVALID_FUNCTION));
  data.setErrorCode(ERROR_INVALID_FUNCTION);
}

// Both states override open and close; these two defaults answer just for a state that does not.
DWORD Usb1BpdScanAdapterState::doOpen(Usb1BpdScanAdapter&) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterState::doOpen(Usb1BpdScanAdapter&): "; });
  trace.log(kUnexpected);
  trace.setResult(platform::errorName(ERROR_INVALID_FUNCTION));
  return ERROR_INVALID_FUNCTION;
}

DWORD Usb1BpdScanAdapterState::doClose(Usb1BpdScanAdapter&) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanAdapterState::doClose(Usb1BpdScanAdapter&): "; });
  trace.log(kUnexpected);
  trace.setResult(platform::errorName(ERROR_INVALID_FUNCTION));
  return ERROR_INVALID_FUNCTION;
}
