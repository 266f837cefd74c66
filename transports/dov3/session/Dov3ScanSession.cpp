/*
 * Runs two channels as one connection and gathers scan data on its way up. Opening reaches the HID
 * connection through the connection lookup and a visitor, then opens peer 1; closing goes in the
 * reverse order. Replies from below are either added to the shared buffer or handed to peer 0, and
 * the reply that ends the data flushes the buffer first. Blocks are swapped out under bufferLock
 * and passed up once it is released.
 */
#include "transports/dov3/session/Dov3ScanSession.h"

#include "export/Common/Data.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/core/Dov3ConnectionLookup.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/hid/Dov3ConnectionOpener.h"

namespace {

// The size is tested first, so a reply shorter than three bytes matches nothing and is not read
// past its end.
bool startsWith(const Data& data, unsigned char second, unsigned char third) {
  return data.size() >= 3 && data.getBuffer()[0] == 0x1B && data.getBuffer()[1] == second &&
         data.getBuffer()[2] == third;
}

bool isScanData(const Data& data) { return startsWith(data, 0x73, 0x64); }   // ESC "sd"
bool isEndOfData(const Data& data) { return startsWith(data, 0x53, 0x53); }  // ESC "SS"

}  // namespace

Dov3ScanSession::Dov3ScanSession(const std::string& propertyText) : propertyText(propertyText) {}

Dov3ScanSession::~Dov3ScanSession() = default;

// The lookup text is a copy of the session's own properties with only the device replaced, so
// CpdScanner becomes CpdHid and the other properties still select the same device.
std::optional<DWORD> Dov3ScanSession::visitHidConnection(bool openIt) {
  Dov3ConnectionLookup* lookup = Dov3ConnectionLookup::get();
  if (!lookup) return std::nullopt;
  std::string hid = propertyText;
  setStringProperty(hid, PropertyKey::Device, "CpdHid");
  LinkedComponent* connection = lookup->findConnection(hid, "report");
  if (!connection) return std::nullopt;
  DWORD result = 0;
  if (openIt) {
    Dov3ConnectionOpener opener;
    opener.setTarget(connection->getPeer(0));
    connection->doAccept(opener);
    result = opener.getErrorCode();
  } else {
    Dov3ConnectionCloser closer;
    closer.setTarget(connection->getPeer(0));
    connection->doAccept(closer);
    result = closer.getErrorCode();
  }
  // Gives back the reference that findConnection took, whether or not the visit succeeded.
  lookup->releaseConnection(connection);
  return result;
}

DWORD Dov3ScanSession::doOpen() {
  auto trace = dov3Trace(2, [] { return "Dov3ScanSession::doOpen()"; });
  const std::optional<DWORD> hid = visitHidConnection(true);
  if (!hid && dov3LogEnabled(8)) dov3Log(8, "Dov3ScanSession::doOpen() no HID connection");
  // An empty result means there is no HID connection and the open goes on; only a nonzero code
  // from an existing one stops it here.
  if (hid && *hid != 0) {
    trace.setResult(*hid);
    return *hid;
  }
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->open() : ERROR_GEN_FAILURE;
  // Undoes the HID open made above, so a failed open leaves neither channel open. A missing lower
  // peer counts as such a failure.
  if (result != 0 && hid && *hid == 0) visitHidConnection(false);
  trace.setResult(result);
  return result;
}

DWORD Dov3ScanSession::doClose() {
  auto trace = dov3Trace(2, [] { return "Dov3ScanSession::doClose()"; });
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->close() : 0;
  // The result of closing the HID channel is not reported; the caller gets the scan channel's
  // result only.
  visitHidConnection(false);
  trace.setResult(result);
  return result;
}

void Dov3ScanSession::passUp(std::vector<unsigned char>& block) {
  if (block.empty()) return;
  if (dov3LogEnabled(8)) dov3Log(8, "Dov3ScanSesion::doAccept() scan data size=" + std::to_string(block.size()));
  Data data(block.data(), static_cast<int>(block.size()));
  block.clear();
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Dov3ScanSession::doAccept(Data& data) {
  std::vector<unsigned char> block;
  if (isScanData(data)) {
    {
      std::lock_guard<std::mutex> hold(bufferLock);
      scanDataPending = true;
      scanBuffer.insert(scanBuffer.end(), data.getBuffer(), data.getBuffer() + data.size());
      // Exactly 131072 bytes stay buffered; 10 more make 131082 and the whole buffer moves out.
      // The swap leaves the empty block in its place, so gathering starts again from nothing.
      if (scanBuffer.size() > kBlockSize) block.swap(scanBuffer);
    }
    passUp(block);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(bufferLock);
    if (scanDataPending && isEndOfData(data)) {
      scanDataPending = false;
      block.swap(scanBuffer);
    }
  }
  // The block is empty unless the data has just ended, and passUp ignores an empty one. It must go
  // before the reply itself, so that the upper peer has all scan data when the end arrives.
  passUp(block);
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Dov3ScanSession::doWrite(Data& data) {
  if (LinkedComponent* lower = getPeer(1)) lower->doWrite(data);
  else data.setErrorCode(ERROR_GEN_FAILURE);
}

void Dov3ScanSession::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3ScanSession(*this, getPeer(0));
  else visitor.doAtSession(*this, getPeer(0));
}

DWORD Dov3ScanSession::onConnectionLost() {
  auto trace = dov3Trace(2, [] { return "Dov3ScanSession::onConnectionLost()"; });
  std::lock_guard<std::mutex> hold(bufferLock);
  // Bytes left here would become the start of the next connection's first block.
  scanBuffer.clear();
  trace.setResult(0);
  return 0;
}

std::size_t Dov3ScanSession::bufferedSize() {
  std::lock_guard<std::mutex> hold(bufferLock);
  return scanBuffer.size();
}

bool Dov3ScanSession::isScanDataPending() {
  std::lock_guard<std::mutex> hold(bufferLock);
  return scanDataPending;
}
