// The status a host gives the utility window: one session opened on a
// topic (XKUInit), then status updates (XKUUpdateStatus) with the status,
// media, ink, alignment and status-byte records the input holds, the
// window's timer poll answered from the same records, every window painted
// and every modal one answered as a person clicking at random would, and
// the session ended (XKUTerminateNow). The input: the port record (44
// bytes), eight answers, a byte that picks the topic, then the status
// records separated by "\n##\n", each the status, two media values and a
// byte of which records are missing (16 bytes), the ink record (84), the
// alignment record (72) and the status bytes (in a buffer of exactly
// their length).
#include "platform/user/user.h"
#include "ui/testing/FuzzHost.h"
#include "ui/util/HostRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using XKUCALLBACK = std::int32_t (*)(std::int32_t code, void* data, std::int32_t b, std::int32_t c);
using Init = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, XKUCALLBACK);
using Update = INT (*)(STATUSINFO*);
using NoArguments = INT (*)();

// One status as the host holds it.
struct Status {
  std::int32_t status = 0;
  std::int32_t media = 0;
  std::int32_t media2 = 0;
  std::uint32_t missing = 0;  // 1 no ink record, 2 no alignment record, 4 no status bytes
  INKINFO ink{};
  ALIGNINFO align{};
  std::vector<BYTE> bytes;
  STATUSERROR error{};
  STATUSINFO info{};

  // The record the library is given, pointing into this status.
  STATUSINFO* record() {
    error = STATUSERROR{bytes.empty() ? nullptr : bytes.data(), static_cast<INT>(bytes.size())};
    info = STATUSINFO{status, missing & 4 ? nullptr : &error, media,
                      media2, missing & 1 ? nullptr : &ink,   missing & 2 ? nullptr : &align};
    return &info;
  }
};

constexpr std::size_t kFixed = 16 + sizeof(INKINFO) + sizeof(ALIGNINFO);

Status statusOf(std::string_view part) {
  Status s;
  std::vector<BYTE> fixed(kFixed, 0);
  std::memcpy(fixed.data(), part.data(), std::min(part.size(), kFixed));
  std::memcpy(&s.status, fixed.data(), 4);
  std::memcpy(&s.media, fixed.data() + 4, 4);
  std::memcpy(&s.media2, fixed.data() + 8, 4);
  std::memcpy(&s.missing, fixed.data() + 12, 4);
  std::memcpy(&s.ink, fixed.data() + 16, sizeof s.ink);
  std::memcpy(&s.align, fixed.data() + 16 + sizeof s.ink, sizeof s.align);
  if (part.size() > kFixed) s.bytes.assign(part.begin() + kFixed, part.end());
  return s;
}

Status* current = nullptr;

// The host's answers: a status query is answered with the current status
// (copied into the library's records); every action succeeds.
std::int32_t callback(std::int32_t code, void* data, std::int32_t, std::int32_t) {
  if (code != 1 || !data || !current) return 0;
  auto* info = static_cast<STATUSINFO*>(data);
  info->iStatus = current->status;
  info->iMedia = current->media;
  info->iMedia2 = current->media2;
  if (info->lpInk && !(current->missing & 1)) *info->lpInk = current->ink;
  if (info->lpAlign && !(current->missing & 2)) *info->lpAlign = current->align;
  return 0;
}

ui::testing::FuzzHost& host() {
  static ui::testing::FuzzHost library("pnqtxku.dll", "XKUFilterDllMsg");
  return library;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = sizeof(PORTINFO) + 8 + 1;
  if (size < kHeader) return 0;
  ui::testing::FuzzHost& library = host();
  if (!library.loaded()) return 0;
  PORTINFO port{};
  std::memcpy(&port, data, sizeof port);
  library.answers(data + sizeof port, 8);
  // The topics that open the window on a page, and one of the wizards'.
  static constexpr INT kTopics[] = {100, 103, 105, 200, 304, 900};
  const INT topic = kTopics[data[sizeof port + 8] % (sizeof kTopics / sizeof kTopics[0])];

  std::vector<Status> statuses;
  const std::string_view parts(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
  constexpr std::string_view kSeparator = "\n##\n";
  for (std::size_t at = 0; at <= parts.size() && statuses.size() < 8;) {
    std::size_t end = parts.find(kSeparator, at);
    if (end == std::string_view::npos) end = parts.size();
    statuses.push_back(statusOf(parts.substr(at, end - at)));
    at = end + kSeparator.size();
  }
  if (statuses.empty()) statuses.emplace_back();

  current = &statuses[0];
  library.entry<Init>("XKUInit")("Office Printer", topic, statuses[0].record(), &port, &callback);
  library.pump();
  for (Status& status : statuses) {
    current = &status;
    library.entry<Update>("XKUUpdateStatus")(status.record());
    library.pump();
  }
  library.entry<NoArguments>("XKUTerminateNow")();
  library.pump();
  current = nullptr;
  return 0;
}
