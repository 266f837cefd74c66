// What another process of the root sends this process's window port: any
// bytes on a connection of its socket, through the port thread's frame
// reader and the handling of each frame (posts, sends with their payloads,
// queries, input and driver requests), with a window of this process on a
// thread of its own to receive them. A frame's window field of 1 names that
// window, so that inputs reach it whatever handle this run gave it. The
// message of a post or a send is one of kMessages (picked by its number):
// the four whose pointer parameter the port carries, and plain ones; a
// message that takes a pointer the port does not carry is the sender's
// mistake, as it is on the system this stands in for. Driver requests wait
// no time, and none saves a picture (it would write files where the input
// says). Never a crash, a leak or a hang: the port answers or ends the
// connection.
#include "platform/base/base.h"
#include "platform/base/localsocket.h"
#include "platform/user/MessagePort.h"
#include "platform/user/Window.h"
#include "platform/user/user.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Fields of a frame's header that the harness reads or changes.
constexpr std::size_t kHeaderSize = 56;
constexpr std::size_t kKindField = 4;
constexpr std::size_t kWindowField = 12;
constexpr std::size_t kMessageField = 16;
constexpr std::size_t kTimeoutField = 32;  // of a driver request
constexpr std::uint32_t kPostKind = 1;
constexpr std::uint32_t kSendKind = 2;
constexpr std::uint32_t kDriveKind = 8;

constexpr UINT kMessages[] = {WM_NULL,    WM_SETTEXT, WM_GETTEXT,    WM_GETTEXTLENGTH, WM_COPYDATA,  WM_SETTINGCHANGE,
                              WM_KEYDOWN, WM_KEYUP,   WM_CHAR,       WM_LBUTTONDOWN,   WM_LBUTTONUP, WM_MOUSEMOVE,
                              WM_COMMAND, WM_ENABLE,  WM_SHOWWINDOW, WM_USER,          WM_USER + 1,  WM_APP};

std::uint32_t field(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

void setField(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The window stays: its close is ignored, and its loop outlives a quit.
LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The window that frames reach, made once on a thread that runs its
// messages until the process ends.
std::uint32_t windowValue() {
  static const std::uint32_t value = [] {
    std::mutex lock;
    std::condition_variable made;
    HWND window = nullptr;
    bool done = false;
    std::thread([&] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = windowProc;
      windowClass.lpszClassName = "PortFuzzWindow";
      RegisterClassA(&windowClass);
      HWND created = CreateWindowExA(0, "PortFuzzWindow", "fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr, nullptr,
                                     nullptr, nullptr);
      {
        std::lock_guard guard(lock);
        window = created;
        done = true;
      }
      made.notify_all();
      MSG message;
      while (GetMessageA(&message, nullptr, 0, 0) >= 0) DispatchMessageA(&message);
    }).detach();
    std::unique_lock guard(lock);
    made.wait(guard, [&] { return done; });
    return platform::user::handleValue(window);
  }();
  return value;
}

int connectToPort() {
  const std::string path = platform::rootPath() + "/user/ports/" + std::to_string(platform::user::port::localSlot());
  sockaddr_un address{};
  if (!platform::localSocketAddress(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  const std::uint32_t window = windowValue();
  for (std::size_t at = 0; bytes.size() - at >= kHeaderSize;) {
    if (field(bytes, at + kWindowField) == 1) setField(bytes, at + kWindowField, window);
    const std::uint32_t kind = field(bytes, at + kKindField);
    if (kind == kPostKind || kind == kSendKind)
      setField(bytes, at + kMessageField, kMessages[field(bytes, at + kMessageField) % std::size(kMessages)]);
    if (kind == kDriveKind) {
      if (field(bytes, at + kMessageField) == static_cast<std::uint32_t>(platform::user::port::DriveRequest::SavePng))
        setField(bytes, at + kMessageField, 0);
      setField(bytes, at + kTimeoutField, 0);
    }
    const std::uint32_t length = field(bytes, at);
    if (length > bytes.size() - at - sizeof length) break;
    at += sizeof length + length;
  }
  const int fd = connectToPort();
  if (fd < 0) std::abort();
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  // The port has read everything once it ends the connection; answers that
  // come before are read and dropped.
  char answer[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) std::abort();  // a hang
    if (::recv(fd, answer, sizeof answer, 0) <= 0) break;
  }
  ::close(fd);
  return 0;
}
