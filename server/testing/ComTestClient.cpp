// A client process of the server's tests (until the client library exists):
// activates the server object and plays one part, told by its arguments,
// signalling the test through named events of the root.
//
//   com_test_client activate N      waits for "ComTestGo", activates, writes
//                                   "<server pid>" to the root's file
//                                   "client-N", sets "ComTestDone-N", waits
//                                   for "ComTestRelease" and ends
//   com_test_client slow-call H     opens printer H, registers an alert
//                                   sink, sets "ComTestReady" and makes the
//                                   slow NPA exchange (the test kills it)
//   com_test_client block-callback H opens panel H, registers a report sink
//                                   that sets "ComTestInCallback" and
//                                   blocks for ever (the test kills it)
//   com_test_client as-uid U        becomes user U and tries to activate:
//                                   exit code 0 when refused with
//                                   E_ACCESSDENIED
//   com_test_client peer-check U R  takes root R, becomes user U, makes
//                                   sure the class socket can be reached
//                                   (exit 9 if not) and tries to activate:
//                                   exit code 0 when the server refuses it
//                                   with E_ACCESSDENIED
#include "platform/base/localsocket.h"
#include "platform/com/sockets.h"
#include "platform/kernel/kernel.h"
#include "server/testing/ComTestSetup.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace com_testing;

namespace {

void signal(const std::string& name) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  SetEvent(event);
  // Kept open: the event lives while a handle to it does.
}

bool waitFor(const std::string& name) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  return WaitForSingleObject(event, 60000) == WAIT_OBJECT_0;
}

IQmx* activate() {
  IQmx* qmx = nullptr;
  const HRESULT hr =
      CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&qmx));
  return SUCCEEDED(hr) ? qmx : nullptr;
}

// Whether an activation is refused with E_ACCESSDENIED.
bool activationRefused() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IQmx* qmx = nullptr;
  const HRESULT hr =
      CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, kServerIid, reinterpret_cast<void**>(&qmx));
  if (qmx) qmx->Release();
  return hr == E_ACCESSDENIED;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string part = argv[1];
  const long value = std::strtol(argv[2], nullptr, 0);
  if (part == "as-uid") {
    if (::setgid(static_cast<gid_t>(value)) != 0 || ::setuid(static_cast<uid_t>(value)) != 0) return 3;
    return activationRefused() ? 0 : 4;
  }
  if (part == "peer-check" && argc >= 4) {
    platform::setRootPath(argv[3]);
    if (::setgid(static_cast<gid_t>(value)) != 0 || ::setuid(static_cast<uid_t>(value)) != 0) return 3;
    // The socket answers: only the server's own check can refuse now.
    const int fd = platform::connectLocalSocket(platform::com::socketPath(kServerClsid));
    if (fd < 0) return 9;
    ::close(fd);
    return activationRefused() ? 0 : 4;
  }
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (part == "activate") {
    if (!waitFor("ComTestGo")) return 5;
    IQmx* qmx = activate();
    if (!qmx) return 6;
    LONG result = -1, clientId = 0;
    qmx->getClientId(&result, &clientId, "");
    std::ofstream(platform::rootPath() + "/client-" + std::to_string(value))
        << platform::com::serverProcessId(qmx) << " " << result << "\n";
    signal("ComTestDone-" + std::to_string(value));
    waitFor("ComTestRelease");
    qmx->Release();
    return 0;
  }
  IQmx* qmx = activate();
  if (!qmx) return 6;
  LONG result = -1, clientId = 0;
  qmx->getClientId(&result, &clientId, "");
  RecordingSink sink;
  if (part == "slow-call") {
    qmx->discovery(&result, clientId, "USB1", "");
    qmx->openPrinter(&result, clientId, value);
    qmx->registerForAlertsPrinter(&result, clientId, value, -1, kEventSinkIid, &sink);
    signal("ComTestReady");
    // The request the test's device answers late.
    const unsigned char request[] = {0xA5, 0x00, 0x04, 0x10, 0x77, 0x01, 0x02};
    unsigned char reply[64];
    LONG replyLength = sizeof reply;
    qmx->exchangeNpaPrinter(&result, clientId, value, request, sizeof request, reply, sizeof reply, &replyLength);
    return 7;
  }
  if (part == "block-callback") {
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    sink.onEvent = [&](const Received&) {
      signal("ComTestInCallback");
      WaitForSingleObject(never, INFINITE);
    };
    qmx->discovery(&result, clientId, "USB1", "");
    qmx->openHid(&result, clientId, value);
    qmx->registerForReportsHid(&result, clientId, value, kEventSinkIid, &sink);
    signal("ComTestReady");
    WaitForSingleObject(never, INFINITE);
  }
  return 8;
}
