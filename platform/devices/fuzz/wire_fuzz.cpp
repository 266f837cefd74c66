// What a device's peer sends the host on an end point's socket: any bytes,
// in answer to a read, a control request and a write that the host has
// pending, through the frame reader of the host's handle. Never a crash, a
// leak or a write past a caller's buffer: each transfer ends with the
// peer's answer or with a failure once the bytes are used up.
#include "platform/devices/DeviceFile.h"
#include "platform/kernel/kernel.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using platform::devices::DeviceFile;

namespace {

// A transfer the host has pending, with its own buffer and event.
struct Transfer {
  Transfer() { overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr); }
  ~Transfer() { CloseHandle(overlapped.hEvent); }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  OVERLAPPED overlapped{};
  std::vector<BYTE> buffer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  platform::devices::setNonBlocking(ends[0]);
  // The first byte tells whether the peer acknowledges writes.
  auto file = std::make_shared<DeviceFile>(ends[0], (data[0] & 1) != 0, std::nullopt);
  file->setOverlapped(true);

  // Requests 1 (a read of 64 bytes), 2 (a control request answering up to
  // 16 bytes) and 3 (a write of 8 bytes), in that order.
  std::array<Transfer, 3> transfers;
  DWORD done = 0;
  transfers[0].buffer.resize(64);
  file->read(transfers[0].buffer.data(), 64, done, &transfers[0].overlapped);
  transfers[1].buffer.resize(16);
  const BYTE input[4] = {1, 2, 3, 4};
  file->deviceIoControl(0x220000, input, sizeof input, transfers[1].buffer.data(), 16, done, &transfers[1].overlapped);
  transfers[2].buffer.assign(8, 0x5A);
  file->write(transfers[2].buffer.data(), 8, done, &transfers[2].overlapped);

  // The peer's bytes, then its end: the reader takes what arrived and
  // fails what is left unanswered.
  platform::devices::sendAll(ends[1], data + 1, size - 1, 1000);
  ::shutdown(ends[1], SHUT_WR);
  for (int round = 0; round < 64 && file->failure() == 0; ++round) file->onEvents(EPOLLIN | EPOLLRDHUP);
  for (Transfer& transfer : transfers) file->overlappedResult(&transfer.overlapped, done, false);
  file->onLastHandleClosed();
  ::close(ends[1]);
  return 0;
}
