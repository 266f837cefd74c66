// What a caller sends an RPC server: any bytes on its socket, through the
// request decoding, the interface lookup, the security callback (which asks
// for the caller's user, as the peer-to-peer loader does) and the
// operation's dispatch. Never a crash, a leak or a hang: each connection is
// answered or closed, and the server goes on.
#include "platform/rpc/rpc.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// {5B7E2C10-4D3A-4F21-9E8B-71C6A5D4E3F2}
const GUID kInterfaceId = {0x5B7E2C10, 0x4D3A, 0x4F21, {0x9E, 0x8B, 0x71, 0xC6, 0xA5, 0xD4, 0xE3, 0xF2}};

LONG answer(handle_t) { return 42; }
const RPC_OPERATION kOperations[] = {answer, answer};
const RPC_INTERFACE_SPEC kServed = {{kInterfaceId, {1, 0}}, kOperations, 2};

RPC_STATUS admit(RPC_IF_HANDLE, void* context) {
  unsigned uid = 0;
  return platform::rpc::callerUser(context, uid) && uid == static_cast<unsigned>(::geteuid()) ? RPC_S_OK
                                                                                              : RPC_S_ACCESS_DENIED;
}

// The server, started once for the run; its port.
std::uint16_t serverPort() {
  static const std::uint16_t port = [] {
    RpcServerUseProtseqA(reinterpret_cast<RPC_CSTR>(const_cast<char*>("ncacn_ip_tcp")), 4, nullptr);
    RpcServerRegisterIfEx(&kServed, nullptr, nullptr, 0, 4, admit);
    RPC_BINDING_VECTOR* bindings = nullptr;
    RpcServerInqBindings(&bindings);
    RPC_CSTR text = nullptr;
    RpcBindingToStringBindingA(bindings->BindingH[0], &text);
    const std::string binding = reinterpret_cast<char*>(text);
    RpcStringFreeA(&text);
    RpcBindingVectorFree(&bindings);
    std::thread([] { RpcServerListen(1, 4, 0); }).detach();
    return static_cast<std::uint16_t>(std::stoi(binding.substr(binding.find('[') + 1)));
  }();
  return port;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(serverPort());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  // The server may still be starting to listen: a refused connect is retried.
  for (int attempt = 0; attempt < 1000 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
       ++attempt) {
  }
  ::send(fd, data, size, MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  char reply[64];
  while (::recv(fd, reply, sizeof reply, 0) > 0) {
  }
  ::close(fd);
  return 0;
}
