#include "server/install/LaunchPermission.h"

#include "platform/registry/registry.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr WORD kSelfRelative = 0x8000;
constexpr WORD kDaclPresent = 0x0004;
constexpr BYTE kAllowed = 0;
constexpr DWORD kComExecute = 1;
constexpr std::size_t kHeader = 20;

using Sid = std::vector<BYTE>;

Sid makeSid(std::uint64_t authority, std::initializer_list<DWORD> subAuthorities) {
  Sid sid = {1, static_cast<BYTE>(subAuthorities.size())};
  for (int shift = 40; shift >= 0; shift -= 8) sid.push_back(static_cast<BYTE>(authority >> shift));
  for (DWORD sub : subAuthorities)
    for (int i = 0; i < 4; ++i) sid.push_back(static_cast<BYTE>(sub >> (8 * i)));
  return sid;
}

Sid userSid() { return makeSid(5, {21, 0, 0, 0, static_cast<DWORD>(::geteuid())}); }

bool accountSid(const std::string& account, Sid& sid) {
  if (platform::equalsIgnoreCase(account, "Everyone")) sid = makeSid(1, {0});
  else if (platform::equalsIgnoreCase(account, "SYSTEM")) sid = makeSid(5, {18});
  else if (platform::equalsIgnoreCase(account, "INTERACTIVE")) sid = makeSid(5, {4});
  else return false;
  return true;
}

std::string sidText(const Sid& sid) {
  if (sid.size() < 8) return {};
  std::uint64_t authority = 0;
  for (int i = 2; i < 8; ++i) authority = (authority << 8) | sid[static_cast<std::size_t>(i)];
  std::string text = "S-1-" + std::to_string(authority);
  for (std::size_t at = 8; at + 4 <= sid.size(); at += 4) {
    DWORD sub = 0;
    std::memcpy(&sub, &sid[at], 4);
    text += "-" + std::to_string(sub);
  }
  return text;
}

struct Ace {
  BYTE type;
  BYTE flags;
  DWORD mask;
  Sid sid;
};

struct Descriptor {
  Sid owner, group;
  std::vector<Ace> aces;
};

DWORD readDword(const std::vector<BYTE>& bytes, std::size_t at) {
  DWORD value = 0;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}
WORD readWord(const std::vector<BYTE>& bytes, std::size_t at) {
  WORD value = 0;
  std::memcpy(&value, &bytes[at], 2);
  return value;
}

// A SID at `at`, checked against the end of the bytes.
bool readSid(const std::vector<BYTE>& bytes, std::size_t at, std::size_t end, Sid& sid) {
  if (at == 0 || at + 8 > end) return false;
  const std::size_t length = 8 + 4 * static_cast<std::size_t>(bytes[at + 1]);
  if (bytes[at] != 1 || at + length > end) return false;
  sid.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
  return true;
}

bool parse(const std::vector<BYTE>& bytes, Descriptor& out) {
  if (bytes.size() < kHeader || bytes[0] != 1 || !(readWord(bytes, 2) & kSelfRelative)) return false;
  Descriptor d;
  if (!readSid(bytes, readDword(bytes, 4), bytes.size(), d.owner)) return false;
  if (!readSid(bytes, readDword(bytes, 8), bytes.size(), d.group)) return false;
  const std::size_t dacl = readDword(bytes, 16);
  if (dacl == 0 || dacl + 8 > bytes.size()) return false;
  const std::size_t aclEnd = dacl + readWord(bytes, dacl + 2);
  if (aclEnd > bytes.size()) return false;
  std::size_t at = dacl + 8;
  for (WORD i = 0, count = readWord(bytes, dacl + 4); i < count; ++i) {
    if (at + 8 > aclEnd) return false;
    const std::size_t size = readWord(bytes, at + 2);
    if (size < 16 || at + size > aclEnd) return false;
    Ace ace{bytes[at], bytes[at + 1], readDword(bytes, at + 4), {}};
    if (!readSid(bytes, at + 8, at + size, ace.sid)) return false;
    d.aces.push_back(std::move(ace));
    at += size;
  }
  out = std::move(d);
  return true;
}

std::vector<BYTE> build(const Descriptor& d) {
  std::vector<BYTE> acl(8, 0);
  for (const Ace& ace : d.aces) {
    const auto size = static_cast<WORD>(8 + ace.sid.size());
    acl.push_back(ace.type);
    acl.push_back(ace.flags);
    acl.push_back(static_cast<BYTE>(size));
    acl.push_back(static_cast<BYTE>(size >> 8));
    for (int i = 0; i < 4; ++i) acl.push_back(static_cast<BYTE>(ace.mask >> (8 * i)));
    acl.insert(acl.end(), ace.sid.begin(), ace.sid.end());
  }
  acl[0] = 2;  // ACL revision
  const auto aclSize = static_cast<WORD>(acl.size());
  std::memcpy(&acl[2], &aclSize, 2);
  const auto count = static_cast<WORD>(d.aces.size());
  std::memcpy(&acl[4], &count, 2);

  // Sized once and filled in place: each part goes where its offset says.
  std::vector<BYTE> bytes(kHeader + d.owner.size() + d.group.size() + acl.size(), 0);
  bytes[0] = 1;
  const WORD control = kSelfRelative | kDaclPresent;
  std::memcpy(&bytes[2], &control, 2);
  std::size_t at = kHeader;
  const auto put = [&](std::size_t field, const std::vector<BYTE>& part) {
    const auto offset = static_cast<DWORD>(at);
    std::memcpy(&bytes[field], &offset, 4);
    std::copy(part.begin(), part.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    at += part.size();
  };
  put(4, d.owner);
  put(8, d.group);
  put(16, acl);
  return bytes;
}

Descriptor fresh() {
  Descriptor d{userSid(), userSid(), {}};
  Sid system, interactive;
  accountSid("SYSTEM", system);
  accountSid("INTERACTIVE", interactive);
  for (const Sid& sid : {d.owner, system, interactive}) d.aces.push_back({kAllowed, 0, kComExecute, sid});
  return d;
}

}  // namespace

bool readLaunchEntries(const std::vector<BYTE>& bytes, std::vector<LaunchEntry>& entries) {
  Descriptor d;
  if (!parse(bytes, d)) return false;
  entries.clear();
  for (const Ace& ace : d.aces) entries.push_back({ace.type, ace.mask, sidText(ace.sid)});
  return true;
}

DWORD setLaunchPermission(const std::string& applicationId, const std::string& account, bool grant) {
  Sid sid;
  if (!accountSid(account, sid)) return ERROR_NONE_MAPPED;
  const std::string path =
      "APPID\\" + (applicationId.rfind('{', 0) == 0 ? applicationId : "{" + applicationId + "}");
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  Descriptor d;
  DWORD size = 0;
  std::vector<BYTE> bytes;
  if (RegQueryValueExA(key, "LaunchPermission", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    bytes.resize(size);
    if (RegQueryValueExA(key, "LaunchPermission", nullptr, nullptr, bytes.data(), &size) != ERROR_SUCCESS)
      bytes.clear();
  }
  if (!parse(bytes, d)) d = fresh();
  std::erase_if(d.aces, [&](const Ace& ace) { return ace.sid == sid; });
  if (grant) d.aces.push_back({kAllowed, 0, kComExecute, sid});
  const std::vector<BYTE> written = build(d);
  result = RegSetValueExA(key, "LaunchPermission", 0, REG_BINARY, written.data(), static_cast<DWORD>(written.size()));
  RegCloseKey(key);
  return static_cast<DWORD>(result);
}
