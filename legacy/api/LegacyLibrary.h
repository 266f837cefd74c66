// What PNQTcomm holds for its process, and the declarations of its exports
// (the forwarders call the exports they are named after).
//
// The Bce exports take the legacy interface's 32-bit numbers as DWORD and
// its addresses as pointers; device handles arrive as 32-bit values of
// which only the low 16 bits count.
#pragma once

#include "legacy/core/AlertRouter.h"
#include "legacy/core/LegacyCodes.h"
#include "monitor/binding/QmxClient.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>


namespace legacy {

struct LegacyProcess {
  HMODULE module = nullptr;
  // Guards initializeCount and the ownership of the binding.
  std::mutex registrationLock;
  int initializeCount = 0;
  std::unique_ptr<QmxClient> ownedClient;
  // The binding as the exports read it, without the lock: a client must not
  // end its last registration while another of its threads is inside one.
  std::atomic<QmxClient*> qmxClient{nullptr};
  // The client library's callbacks in progress that hold the binding
  // (CallbackBinding); the binding is withdrawn under this lock. Never held
  // with another lock of this record.
  std::mutex callbackLock;
  std::condition_variable callbacksEnded;
  int callbacksInFlight = 0;
  AlertStore alerts;
  // Guards captureCounts; never held with a lock of the alert store.
  std::mutex captureLock;
  std::map<WORD, DWORD> captureCounts;
  // Bytes of the current job, for the trace only.
  std::atomic<DWORD> totalByteCount{0};
};

LegacyProcess& legacyProcess();

// The printer's port type from its "Transport" property (USB when it
// cannot be read).
DWORD getRealNetType(QmxClient& client, DWORD handle);

}  // namespace legacy

// The legacy client's callback of BceEnumSpecificPort: the address of a
// 101-byte port record, valid during the call.
using BceEnumPortCallback = void (*)(const unsigned char* portInfo);

extern "C" {
unsigned char Initialize();
BOOL Uninitialize();
WORD BceRegisterApp(DWORD appId);
WORD BceRegisterWithRpcServer(const char* serverName, DWORD reserved);
void BceUnregisterApp(DWORD appHandle);

LONG BceOpen(DWORD reserved, DWORD handle, DWORD reserved2);
LONG BceClose(DWORD reserved, DWORD handle);
LONG BceStartDoc(DWORD handle, DWORD portType, const char* documentName);
LONG BceWrite(DWORD reserved, DWORD handle, DWORD portType, const unsigned char* data, DWORD* count, DWORD reserved2);
LONG BceWriteOverlapped(DWORD reserved, DWORD handle, DWORD portType, const unsigned char* data, DWORD* count,
                        DWORD reserved2);
LONG BceEndDoc(DWORD handle, DWORD portType);
LONG BceCancelJob(DWORD reserved, DWORD handle);

LONG BceCaptureAlerts(DWORD reserved, DWORD handle, const DWORD* mask, HWND window, DWORD reserved2);
LONG BceReleaseAlerts(DWORD reserved, DWORD handle, DWORD reserved2);
LONG BceSetJobControlMode(DWORD reserved, DWORD handle, DWORD mode, DWORD reserved2);
LONG BceQueryAlerts(DWORD reserved, DWORD alertId, DWORD reserved2, DWORD reserved3, unsigned char* buffer, WORD* size);

LONG BceSendBidi(DWORD reserved, DWORD handle, DWORD reserved2, DWORD function, unsigned char* reply, DWORD* size,
                 const unsigned char* extra, DWORD extraLength);

LONG BceEnumSpecificPort(DWORD reserved, DWORD requested, const char* portName, BceEnumPortCallback callback);
LONG BceEnumByUNC(DWORD reserved, DWORD requested, const char* name, BceEnumPortCallback callback);
LONG BceQueryPrinterStatus(DWORD reserved, DWORD handle, DWORD reserved2, unsigned char* buffer, DWORD bufferSize,
                           DWORD* needed);
LONG BceGetCache(DWORD reserved, DWORD handle, unsigned char* buffer, DWORD bufferSize, DWORD* length);

// A few of the fixed, unsupported and forwarding exports, for their callers
// in the tests; the others are defined with the same shapes.
LONG BceOpenLM(DWORD reserved, DWORD handle, DWORD reserved2);
LONG BceQueryAlertsLM(DWORD reserved, DWORD alertId, DWORD reserved2, DWORD reserved3, unsigned char* buffer,
                      WORD* size);
LONG BceUninstallQMX(DWORD, DWORD, DWORD);
LONG BceGetVersion(DWORD);
LONG BceStopTrace(void);
LONG BceStartRpcServer(DWORD);
LONG BceSetEndOfJobMode(DWORD, DWORD handle, DWORD, DWORD, DWORD);
LONG BceEnumPrinters(DWORD, DWORD, DWORD);
LONG BceWriteUNI(DWORD, DWORD, DWORD);
LONG BceGetNetsLM(DWORD);
}
