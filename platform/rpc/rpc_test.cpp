// The RPC server and client in one process, over loopback: calls, the
// endpoint map, refusals, bounded concurrency and malformed requests.
#include "platform/rpc/rpc.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"

namespace {

constexpr GUID kInterfaceId = {0x1c2d3e4f, 0x5a6b, 0x4c7d, {0x8e, 0x9f, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65}};
constexpr GUID kOtherId = {0x1c2d3e4f, 0x5a6b, 0x4c7d, {0x8e, 0x9f, 0x10, 0x21, 0x32, 0x43, 0x54, 0x66}};

std::atomic<int> calls{0};
HANDLE release = nullptr;  // what the blocking operation waits for
HANDLE entered = nullptr;  // set when the blocking operation runs

LONG answer(handle_t) {
  ++calls;
  return 42;
}
LONG stop(handle_t) { return RpcMgmtStopServerListening(nullptr); }
// The caller's address as the server sees it, as its last byte.
LONG callerAddress(handle_t binding) {
  RPC_BINDING_HANDLE caller = nullptr;
  if (RpcBindingServerFromClient(binding, &caller) != RPC_S_OK) return -1;
  RPC_CSTR text = nullptr, address = nullptr;
  RpcBindingToStringBindingA(caller, &text);
  RpcStringBindingParseA(text, nullptr, nullptr, &address, nullptr, nullptr);
  in_addr parsed{};
  const LONG last = inet_pton(AF_INET, reinterpret_cast<char*>(address), &parsed) == 1
                        ? static_cast<LONG>(ntohl(parsed.s_addr) & 0xFF)
                        : -1;
  RpcStringFreeA(&address);
  RpcStringFreeA(&text);
  RpcBindingFree(&caller);
  return last;
}
LONG block(handle_t) {
  SetEvent(entered);
  return WaitForSingleObject(release, 30000) == WAIT_OBJECT_0 ? 1 : 0;
}

constexpr RPC_OPERATION kOperations[] = {answer, stop, callerAddress, block};
const RPC_INTERFACE_SPEC kServed = {{kInterfaceId, {1, 0}}, kOperations, 4};
// Clients' copies: no operations of their own.
const RPC_INTERFACE_SPEC kClient = {{kInterfaceId, {1, 0}}, nullptr, 0};
const RPC_INTERFACE_SPEC kNewerClient = {{kInterfaceId, {1, 1}}, nullptr, 0};
const RPC_INTERFACE_SPEC kUnknownClient = {{kOtherId, {1, 0}}, nullptr, 0};

RPC_CSTR cstr(const char* text) { return reinterpret_cast<RPC_CSTR>(const_cast<char*>(text)); }

// A server of kServed on a thread, registered in the endpoint map.
class RpcServerTest : public ::testing::Test {
 protected:
  void start(RPC_IF_CALLBACK_FN callback = nullptr, unsigned maxCalls = 10) {
    endpointEvent = CreateEventA(nullptr, TRUE, FALSE, platform::rpc::endpointEventName(kInterfaceId).c_str());
    ASSERT_EQ(RpcServerUseProtseqA(cstr("ncacn_ip_tcp"), maxCalls, nullptr), RPC_S_OK);
    ASSERT_EQ(RpcServerRegisterIfEx(&kServed, nullptr, nullptr, 0, maxCalls, callback), RPC_S_OK);
    RPC_BINDING_VECTOR* bindings = nullptr;
    ASSERT_EQ(RpcServerInqBindings(&bindings), RPC_S_OK);
    RPC_CSTR text = nullptr;
    ASSERT_EQ(RpcBindingToStringBindingA(bindings->BindingH[0], &text), RPC_S_OK);
    serverBinding = reinterpret_cast<char*>(text);
    RpcStringFreeA(&text);
    ASSERT_EQ(RpcEpRegisterA(&kServed, bindings, nullptr, nullptr), RPC_S_OK);
    RpcBindingVectorFree(&bindings);
    listener = std::thread([this, maxCalls] { listenResult = RpcServerListen(1, maxCalls, 0); });
    // Other processes wait for a server this way.
    ASSERT_EQ(WaitForSingleObject(endpointEvent, 10000), WAIT_OBJECT_0);
    ASSERT_EQ(RpcBindingFromStringBindingA(cstr("ncacn_ip_tcp:"), &client), RPC_S_OK);
  }

  void TearDown() override {
    if (listener.joinable()) {
      RpcMgmtStopServerListening(nullptr);
      listener.join();
    }
    if (client) RpcBindingFree(&client);
    if (endpointEvent) CloseHandle(endpointEvent);
  }

  LONG call(unsigned operation, RPC_STATUS expected = RPC_S_OK, RPC_IF_HANDLE definition = &kClient) {
    LONG result = -7;
    EXPECT_EQ(platform::rpc::callOperation(client, definition, operation, &result), expected) << operation;
    return result;
  }

  HANDLE endpointEvent = nullptr;
  std::string serverBinding;
  std::thread listener;
  RPC_STATUS listenResult = -1;
  RPC_BINDING_HANDLE client = nullptr;
};

TEST_F(RpcServerTest, ACallRunsTheOperationAndStopListeningEndsTheServerAfterItsReply) {
  start();
  EXPECT_EQ(serverBinding.rfind("ncacn_ip_tcp:127.0.0.1[", 0), 0u) << serverBinding;
  EXPECT_EQ(call(0), 42);
  EXPECT_EQ(call(2), 1) << "the caller's address is loopback's";
  // A client of a newer minor version, of another interface, of an
  // operation the interface lacks.
  call(0, RPC_S_UNKNOWN_IF, &kNewerClient);
  // The map knows no endpoint of the other interface; at the server's own
  // endpoint the server does not know it.
  call(0, EPT_S_NOT_REGISTERED, &kUnknownClient);
  RPC_BINDING_HANDLE direct = nullptr;
  ASSERT_EQ(RpcBindingFromStringBindingA(cstr(serverBinding.c_str()), &direct), RPC_S_OK);
  LONG result = 0;
  EXPECT_EQ(platform::rpc::callOperation(direct, &kUnknownClient, 0, &result), RPC_S_UNKNOWN_IF);
  EXPECT_EQ(platform::rpc::callOperation(direct, &kClient, 0, &result), RPC_S_OK);
  EXPECT_EQ(result, 42);
  RpcBindingFree(&direct);
  call(9, RPC_S_PROCNUM_OUT_OF_RANGE);
  EXPECT_EQ(calls.load(), 2);

  EXPECT_EQ(call(1), RPC_S_OK);
  listener.join();
  EXPECT_EQ(listenResult, RPC_S_OK);
  call(0, RPC_S_SERVER_UNAVAILABLE);

  RPC_BINDING_VECTOR* none = nullptr;
  ASSERT_EQ(RpcEpUnregister(&kServed, none, nullptr), RPC_S_OK);
  EXPECT_EQ(WaitForSingleObject(endpointEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  call(0, EPT_S_NOT_REGISTERED);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\RpcEptMapper", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}

RPC_STATUS refuseAll(RPC_IF_HANDLE, void* context) {
  RPC_BINDING_HANDLE caller = nullptr;
  // The callback sees the caller's binding.
  if (RpcBindingServerFromClient(context, &caller) != RPC_S_OK) return RPC_S_INVALID_BINDING;
  RpcBindingFree(&caller);
  return RPC_S_ACCESS_DENIED;
}

TEST_F(RpcServerTest, ACallThatTheSecurityCallbackRefusesNeverRuns) {
  start(refuseAll);
  call(0, RPC_S_ACCESS_DENIED);
  call(1, RPC_S_ACCESS_DENIED);
  EXPECT_EQ(calls.load(), 0);
}

TEST_F(RpcServerTest, CallsBeyondTheMaximumAreRefusedAsTooBusy) {
  release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  start(nullptr, 1);
  LONG blocked = 0;
  std::thread first([&] { EXPECT_EQ(platform::rpc::callOperation(client, &kClient, 3, &blocked), RPC_S_OK); });
  ASSERT_EQ(WaitForSingleObject(entered, 10000), WAIT_OBJECT_0);
  call(0, RPC_S_SERVER_TOO_BUSY);
  SetEvent(release);
  first.join();
  EXPECT_EQ(blocked, 1);
  EXPECT_EQ(call(0), 42);
  CloseHandle(release);
  CloseHandle(entered);
}

// Bytes that are no request close the connection without a reply; the
// server serves the next caller.
TEST_F(RpcServerTest, AMalformedRequestIsDroppedAndTheServerGoesOn) {
  start();
  const std::string port = serverBinding.substr(serverBinding.find('[') + 1);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (const std::string& bytes : {std::string(32, 'x'), std::string("PRQ1") + std::string(28, '\xff')}) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    char reply[12];
    EXPECT_EQ(::recv(fd, reply, sizeof reply, 0), 0) << "closed without a reply";
    ::close(fd);
  }
  EXPECT_EQ(call(0), 42);
}

TEST(RpcBindings, StringBindingsAreComposedAndParsedAndOnlyTcpIsBound) {
  struct Case {
    const char* uuid;
    const char* protseq;
    const char* address;
    const char* endpoint;
    const char* options;
    const char* text;
  };
  const Case cases[] = {
      {nullptr, "ncacn_ip_tcp", "", nullptr, nullptr, "ncacn_ip_tcp:"},
      {nullptr, "ncacn_ip_tcp", "10.9.0.1", "4747", nullptr, "ncacn_ip_tcp:10.9.0.1[4747]"},
      {"7d775e13-bc1e-49ec-a627-95eabe6d528b", "ncacn_ip_tcp", "peer", "", "timeout=5",
       "7d775e13-bc1e-49ec-a627-95eabe6d528b@ncacn_ip_tcp:peer[,timeout=5]"},
  };
  for (const Case& c : cases) {
    RPC_CSTR text = nullptr;
    ASSERT_EQ(RpcStringBindingComposeA(cstr(c.uuid), cstr(c.protseq), cstr(c.address), cstr(c.endpoint),
                                       cstr(c.options), &text),
              RPC_S_OK);
    EXPECT_STREQ(reinterpret_cast<char*>(text), c.text);
    RPC_CSTR parts[5] = {};
    ASSERT_EQ(RpcStringBindingParseA(text, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4]), RPC_S_OK);
    const char* expected[5] = {c.uuid, c.protseq, c.address, c.endpoint, c.options};
    for (int i = 0; i < 5; ++i) {
      EXPECT_STREQ(reinterpret_cast<char*>(parts[i]), expected[i] ? expected[i] : "") << c.text << " part " << i;
      RpcStringFreeA(&parts[i]);
    }
    RpcStringFreeA(&text);
  }
  struct Refused {
    const char* text;
    RPC_STATUS status;
  };
  const Refused refused[] = {{"no binding", RPC_S_INVALID_STRING_BINDING},
                             {"ncacn_np:peer[\\pipe\\x]", RPC_S_PROTSEQ_NOT_SUPPORTED},
                             {"ncacn_ip_tcp:peer[70000]", RPC_S_INVALID_ENDPOINT_FORMAT},
                             {"ncacn_ip_tcp:peer[80", RPC_S_INVALID_STRING_BINDING}};
  for (const Refused& r : refused) {
    RPC_BINDING_HANDLE binding = reinterpret_cast<RPC_BINDING_HANDLE>(1);
    EXPECT_EQ(RpcBindingFromStringBindingA(cstr(r.text), &binding), r.status) << r.text;
    EXPECT_EQ(binding, nullptr);
  }
  EXPECT_EQ(platform::rpc::setTcpListenAddress("not an address"), RPC_S_INVALID_NET_ADDR);
  EXPECT_EQ(RpcServerUseProtseqA(cstr("ncalrpc"), 10, nullptr), RPC_S_PROTSEQ_NOT_SUPPORTED);
  EXPECT_EQ(RpcServerListen(1, 10, 0), RPC_S_NO_PROTSEQS_REGISTERED);
  EXPECT_EQ(RpcMgmtStopServerListening(nullptr), RPC_S_NOT_LISTENING);
}

}  // namespace
