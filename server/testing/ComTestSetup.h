// What the server's tests and benchmark share: the registration that makes
// a root ready for activation of the communication server (the Runtime
// identities, the class's program and the proxy library for IQmx and
// IEvents, as the registration commands will write them), a recording
// IEvents sink, and waiting for a process to end.
#pragma once

#include "platform/com/com.h"
#include "tools/proxy/QmxInterfaces.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace com_testing {

// Fixed test identities (the Runtime values of the root).
extern const CLSID kServerClsid;
extern const IID kServerIid;
extern const IID kEventSinkIid;

// Writes the Runtime identities, the class registration (LocalServer32:
// the server program) and the proxy library registration. Loads PNQTprox
// for the registry paths of the edition. False on a failed write.
bool registerServer();
// Removes the Runtime value "ServerCLSID" again.
bool clearServerClsid();
// The "USB1" transport named for the service library, with its Cpd kinds.
bool useUsbTransport();

// Turns the channel "COMServer" on at every level and makes the system's
// log file, so that the server writes its lines; serverLogText reads them.
bool enableServerLog();
std::string serverLogText();

// The edition's localisation file in the system folder ("<prefix>.loc"),
// as the installation media carry it: the Runtime identities of the tests
// and the default model name "PNQT_Model_1" (its monitor: "PNQT Model 1 Port").
bool writeLocalizationFile();

// Runs the program's command line and waits (bounded) for its end: its
// exit code, or STILL_ACTIVE / the start's error.
DWORD runProgram(const std::string& commandLine, DWORD bound = 120000);

// The root's registry (HKLM, HKCR, HKCU) and Windows files as sorted text
// lines, for before-and-after comparisons; log files are left out.
std::string registryListing();
std::string fileListing();
// The machine's standard keys that exist on every system before any
// product is installed (the services, print monitors, classes roots).
bool makeMachineKeys();

// One device event as a sink received it.
struct Received {
  std::string kind;  // "alert", "note", "data", "report"
  LONG handle = 0;
  LONG first = 0;
  LONG second = 0;
  LONG clientId = 0;
  std::vector<BYTE> bytes;
};

// An IEvents sink that records what arrives. `onEvent`, when set, runs on
// the delivering thread before the call returns (to block it in tests).
class RecordingSink final : public IEvents {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT onAlert(LONG handle, const unsigned char* alert, LONG length, LONG clientId) override;
  HRESULT onNotification(LONG handle, LONG category, LONG id, const unsigned char* data, LONG size,
                         LONG clientId) override;
  HRESULT onAsyncData(LONG handle, LONG type, const unsigned char* data, LONG size, LONG clientId,
                      LONG context) override;
  HRESULT onReport(LONG clientId, LONG handle, const unsigned char* report, LONG size) override;

  bool waitFor(const std::function<bool(const std::vector<Received>&)>& condition,
               std::chrono::milliseconds bound = std::chrono::seconds(20));
  std::vector<Received> events();
  // Read as the interlocked calls write it: the server's release may come
  // on a connection's thread meanwhile.
  LONG references() const { return InterlockedCompareExchange(const_cast<volatile LONG*>(&count), 0, 0); }

  std::function<void(const Received&)> onEvent;

 private:
  HRESULT add(Received event);
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Received> received;
  volatile LONG count = 1;
};

// A figure of the process's /proc status ("VmRSS", "VmHWM") in kB, 0 when
// unreadable.
std::size_t processStatusKb(DWORD pid, const std::string& field);
// The sockets the process holds open.
int socketCount(DWORD pid);

// Waits, bounded, for the process to end; true when it did.
bool waitProcessEnd(DWORD pid, std::chrono::milliseconds bound);
// Whether the process has PNQTserv.so mapped.
bool hasServiceLibrary(DWORD pid);
// Waits, bounded, until the process has PNQTserv.so no longer mapped; true
// when it has not.
bool waitServiceLibraryUnloaded(DWORD pid, std::chrono::milliseconds bound);

}  // namespace com_testing
