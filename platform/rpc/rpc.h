// RPC of the platform layer: a server that serves an interface's
// operations to other processes and computers over TCP ("ncacn_ip_tcp"),
// the client's bindings and calls, and the endpoint map through which a
// client finds a server's port. It stands in for the RPC run time of the
// peer-to-peer loader, and carries only what that interface needs:
// operations that take nothing but the call's binding handle and answer a
// signed 32-bit result. There is no authentication: the server decides by
// the caller's address (a security callback), and listens on loopback
// unless the process names another address.
//
// Wire (one call per connection, integers little-endian):
//   request, 32 bytes: "PRQ1", the interface id (GUID fields in order),
//     its major and minor version (16 bits each), the operation number
//     (32 bits), 0 (32 bits);
//   reply, 12 bytes: "PRP1", the call's status (RPC_S_OK when the operation
//     ran; RPC_S_UNKNOWN_IF, RPC_S_PROCNUM_OUT_OF_RANGE, ERROR_ACCESS_DENIED
//     or RPC_S_SERVER_TOO_BUSY when it did not), the operation's result.
// A request that is short, late (kRequestBoundMs) or malformed closes the
// connection without a reply.
//
// Endpoints. RpcServerUseProtseqA takes the port of the root setting
// "RpcTcpPort" (absent or 0: a free port that the system picks);
// RpcServerUseProtseqEpA the port given. RpcEpRegisterA records the port
// in the root's registry (HKEY_LOCAL_MACHINE, the key
// "SYSTEM\CurrentControlSet\Services\RpcEptMapper\Endpoints\<interface id>",
// value "ncacn_ip_tcp") and sets the named
// manual-reset event "Global\RpcEndpoint<interface id>", so that another
// process can wait for the server; RpcEpUnregister removes both. A client
// binding without an endpoint finds the port there (EPT_S_NOT_REGISTERED
// when none is recorded). One machine's endpoint map serves every address
// of it, also those of a test's private network.
//
// Calls. The server runs each call on a thread of its own, at most the
// maximum of RpcServerListen at once (beyond it: RPC_S_SERVER_TOO_BUSY).
// Failures of a client's call: RPC_S_SERVER_UNAVAILABLE (nothing listens or
// the address cannot be reached within kConnectBoundMs), RPC_S_CALL_FAILED
// (the connection closed without a reply, or no reply within the root
// setting "RpcCallTimeoutMs", default 120000), or the reply's status.
#pragma once

#include "platform/base/base.h"

#include <string>

using RPC_STATUS = LONG;
using RPC_CSTR = unsigned char*;
using RPC_BINDING_HANDLE = void*;
using handle_t = RPC_BINDING_HANDLE;
using UUID = GUID;

inline constexpr RPC_STATUS RPC_S_OK = 0;
inline constexpr RPC_STATUS RPC_S_ACCESS_DENIED = 5;
inline constexpr RPC_STATUS RPC_S_INVALID_ARG = 87;
inline constexpr RPC_STATUS RPC_S_INVALID_STRING_BINDING = 1700;
inline constexpr RPC_STATUS RPC_S_INVALID_BINDING = 1702;
inline constexpr RPC_STATUS RPC_S_PROTSEQ_NOT_SUPPORTED = 1703;
inline constexpr RPC_STATUS RPC_S_INVALID_ENDPOINT_FORMAT = 1706;
inline constexpr RPC_STATUS RPC_S_INVALID_NET_ADDR = 1707;
inline constexpr RPC_STATUS RPC_S_ALREADY_REGISTERED = 1711;
inline constexpr RPC_STATUS RPC_S_ALREADY_LISTENING = 1713;
inline constexpr RPC_STATUS RPC_S_NO_PROTSEQS_REGISTERED = 1714;
inline constexpr RPC_STATUS RPC_S_NOT_LISTENING = 1715;
inline constexpr RPC_STATUS RPC_S_UNKNOWN_IF = 1717;
inline constexpr RPC_STATUS RPC_S_NO_BINDINGS = 1718;
inline constexpr RPC_STATUS RPC_S_CANT_CREATE_ENDPOINT = 1720;
inline constexpr RPC_STATUS RPC_S_OUT_OF_RESOURCES = 1721;
// RPC_S_SERVER_UNAVAILABLE (1722) is a base error number.
inline constexpr RPC_STATUS RPC_S_SERVER_TOO_BUSY = 1723;
inline constexpr RPC_STATUS RPC_S_CALL_FAILED = 1726;
inline constexpr RPC_STATUS RPC_S_PROTOCOL_ERROR = 1728;
inline constexpr RPC_STATUS RPC_S_DUPLICATE_ENDPOINT = 1740;
inline constexpr RPC_STATUS RPC_S_PROCNUM_OUT_OF_RANGE = 1745;
inline constexpr RPC_STATUS EPT_S_NOT_REGISTERED = 1753;
inline constexpr RPC_STATUS RPC_S_CANNOT_SUPPORT = 1764;

inline constexpr unsigned RPC_C_LISTEN_MAX_CALLS_DEFAULT = 1234;
inline constexpr unsigned RPC_C_PROTSEQ_MAX_REQS_DEFAULT = 10;

// ----------------------------------------------------------- interfaces

struct RPC_VERSION {
  WORD MajorVersion;
  WORD MinorVersion;
};
struct RPC_SYNTAX_IDENTIFIER {
  GUID SyntaxGUID;
  RPC_VERSION SyntaxVersion;
};

// An operation as the server runs it: the call's binding handle in, the
// 32-bit result out.
using RPC_OPERATION = LONG (*)(handle_t binding);

// What the interface compiler makes of an interface definition, reduced to
// what the layer carries: its identity and, on the server's side, its
// operations in operation-number order (a client's copy may have none).
struct RPC_INTERFACE_SPEC {
  RPC_SYNTAX_IDENTIFIER InterfaceId;
  const RPC_OPERATION* Operations;
  unsigned OperationCount;
};
using RPC_IF_HANDLE = const RPC_INTERFACE_SPEC*;

// A security callback: RPC_S_OK lets the call run, anything else refuses
// it with ERROR_ACCESS_DENIED. `context` is the call's binding handle.
using RPC_IF_CALLBACK_FN = RPC_STATUS (*)(RPC_IF_HANDLE interfaceSpec, void* context);

struct RPC_BINDING_VECTOR {
  unsigned long Count;
  RPC_BINDING_HANDLE BindingH[1];
};

// --------------------------------------------------------------- server

// "ncacn_ip_tcp" only (another: RPC_S_PROTSEQ_NOT_SUPPORTED). Listens at
// once on this process's listen address; one endpoint per process (a
// second: RPC_S_DUPLICATE_ENDPOINT); a port in use or an address that is
// not this machine's: RPC_S_CANT_CREATE_ENDPOINT. The descriptor is ignored.
RPC_STATUS RpcServerUseProtseqA(RPC_CSTR protseq, unsigned maxCalls, void* securityDescriptor);
// The endpoint is the port's decimal text (1 to 65535, else
// RPC_S_INVALID_ENDPOINT_FORMAT).
RPC_STATUS RpcServerUseProtseqEpA(RPC_CSTR protseq, unsigned maxCalls, RPC_CSTR endpoint, void* securityDescriptor);

// Manager types and entry-point vectors other than none: RPC_S_CANNOT_SUPPORT.
// The interface again: RPC_S_ALREADY_REGISTERED.
RPC_STATUS RpcServerRegisterIf(RPC_IF_HANDLE interfaceSpec, UUID* managerType, void* managerEntryPoints);
// The same with a security callback run before each call of the interface
// (flags and maximum calls are accepted and ignored).
RPC_STATUS RpcServerRegisterIfEx(RPC_IF_HANDLE interfaceSpec, UUID* managerType, void* managerEntryPoints,
                                 unsigned flags, unsigned maxCalls, RPC_IF_CALLBACK_FN callback);

// The server's binding: "ncacn_ip_tcp:<listen address>[<port>]"; no
// endpoint yet: RPC_S_NO_BINDINGS. Freed with RpcBindingVectorFree.
RPC_STATUS RpcServerInqBindings(RPC_BINDING_VECTOR** bindings);
RPC_STATUS RpcBindingVectorFree(RPC_BINDING_VECTOR** bindings);

// Object ids and the annotation are ignored. The interface's id names the
// entry: a later registration replaces it.
RPC_STATUS RpcEpRegisterA(RPC_IF_HANDLE interfaceSpec, RPC_BINDING_VECTOR* bindings, void* objectIds,
                          RPC_CSTR annotation);
RPC_STATUS RpcEpUnregister(RPC_IF_HANDLE interfaceSpec, RPC_BINDING_VECTOR* bindings, void* objectIds);

// Serves calls until RpcMgmtStopServerListening; then closes the endpoint
// and returns RPC_S_OK once every call in flight has answered. Only the
// waiting form (dontWait 0; else RPC_S_CANNOT_SUPPORT); no endpoint:
// RPC_S_NO_PROTSEQS_REGISTERED; listening already: RPC_S_ALREADY_LISTENING.
RPC_STATUS RpcServerListen(unsigned minimumCallThreads, unsigned maxCalls, unsigned dontWait);
// Null: ends this process's listening (from any thread, also from a call
// of the server itself); not listening: RPC_S_NOT_LISTENING. A binding to
// another server: RPC_S_CANNOT_SUPPORT (the layer offers no remote
// management: without authentication it would let any peer stop a server).
RPC_STATUS RpcMgmtStopServerListening(RPC_BINDING_HANDLE binding);

// A binding to the caller of a call (from the call's own handle): its
// network address is the caller's. Freed with RpcBindingFree.
RPC_STATUS RpcBindingServerFromClient(RPC_BINDING_HANDLE clientBinding, RPC_BINDING_HANDLE* serverBinding);

// --------------------------------------------------------------- client

// "[objectUuid@]protseq:address[endpoint,options]"; null parts are left
// out. Freed with RpcStringFreeA.
RPC_STATUS RpcStringBindingComposeA(RPC_CSTR objectUuid, RPC_CSTR protseq, RPC_CSTR networkAddress, RPC_CSTR endpoint,
                                    RPC_CSTR options, RPC_CSTR* stringBinding);
// Each out part may be null; a text without "protseq:":
// RPC_S_INVALID_STRING_BINDING.
RPC_STATUS RpcStringBindingParseA(RPC_CSTR stringBinding, RPC_CSTR* objectUuid, RPC_CSTR* protseq,
                                  RPC_CSTR* networkAddress, RPC_CSTR* endpoint, RPC_CSTR* options);
RPC_STATUS RpcStringFreeA(RPC_CSTR* text);
// An empty address is this machine (127.0.0.1); a name is looked up at
// each call. Only "ncacn_ip_tcp" (else RPC_S_PROTSEQ_NOT_SUPPORTED).
RPC_STATUS RpcBindingFromStringBindingA(RPC_CSTR stringBinding, RPC_BINDING_HANDLE* binding);
RPC_STATUS RpcBindingToStringBindingA(RPC_BINDING_HANDLE binding, RPC_CSTR* stringBinding);
RPC_STATUS RpcBindingFree(RPC_BINDING_HANDLE* binding);

// ------------------------------------------------- the layer's own calls

namespace platform::rpc {

inline constexpr DWORD kRequestBoundMs = 5000;
inline constexpr DWORD kConnectBoundMs = 10000;

// The address that ncacn_ip_tcp endpoints made after this call listen on
// (dotted IPv4; "0.0.0.0" every address of the machine). The default,
// "127.0.0.1", serves this machine only. RPC_S_INVALID_NET_ADDR for a text
// that is no such address.
RPC_STATUS setTcpListenAddress(const std::string& address);

// One call of an operation (what the interface compiler's client stub
// does): RPC_S_OK and the operation's result, or why it did not run.
RPC_STATUS callOperation(RPC_BINDING_HANDLE binding, RPC_IF_HANDLE interfaceSpec, unsigned operation, LONG* result);

// The named event that RpcEpRegisterA sets for the interface.
std::string endpointEventName(const GUID& interfaceId);

// The user whose socket makes a call, for a security callback (`context`):
// known for a caller on this machine (the system keeps the owner of each
// socket); false for a call from another machine or when it is not found.
bool callerUser(void* context, unsigned& uid);

// Whether the caller of a security callback (`context`) is on this machine:
// its socket is listed (whatever this machine's address it calls from), or
// it calls from the loopback network or an address of this machine's
// interfaces. One that cannot be placed counts as local.
bool callerIsLocal(void* context);

}  // namespace platform::rpc
