// What a process of the root sends the spooler process: any bytes on a
// connection of its socket, read as length-led messages and each answered
// by the spooler's request handler in turn (the transceive channel of its
// own local port monitor included, whose handles live from one message to
// the next). Never a crash, a leak or a hang.
#include "platform/spooler/SpoolerChannel.h"
#include "platform/spooler/SpoolerProcess.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(ends[1], data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::close(ends[1]);
  // A spooler of its own for each input (its registry is the root's, which
  // the run has to itself): handles are numbered from the first again.
  platform::spooler::SpoolerProcess spooler;
  platform::spooler::Message request;
  while (platform::spooler::receiveMessage(ends[0], request)) {
    platform::spooler::Message reply;
    spooler.handle(request, reply);
  }
  ::close(ends[0]);
  return 0;
}
