#include "service/testing/FakeConnection.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "service/testing/FakeTransport.h"
#include "service/testing/FakeVisitor.h"

FakeConnection::FakeConnection(DWORD handle, const std::string& connectionName) : handle(handle) {
  setName(connectionName);
}

FakeConnection::~FakeConnection() = default;

void FakeConnection::doAccept(Data& data) { doWrite(data); }

void FakeConnection::doAccept(Visitor& visitor) {
  if (auto* fake = dynamic_cast<FakeVisitor*>(&visitor)) {
    if (FakeTransport* transport = FakeTransport::current()) transport->visit(*fake, *this);
    return;
  }
  visitor.doAtSession(*this, getPeer(0));
}

void FakeConnection::doWrite(Data& data) {
  if (FakeTransport* transport = FakeTransport::current()) {
    transport->write(handle, data);
    return;
  }
  const int taken = data.size();
  data.consume(taken, false);
  data.setTransferred(taken);
  data.setErrorCode(0);
}

DWORD FakeConnection::doOpen() {
  FakeTransport* transport = FakeTransport::current();
  if (!transport) return ERROR_INVALID_HANDLE;
  const DWORD result = transport->openResult(handle, getName());
  if (result == 0) transport->connectionOpened(handle, device);
  return result;
}

DWORD FakeConnection::doClose() {
  if (FakeTransport* transport = FakeTransport::current()) {
    transport->countClose(handle, getName());
    transport->deliverOnClosing(handle);
    transport->connectionClosed(handle);
  }
  return 0;
}
