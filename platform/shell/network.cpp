// The Windows network of the root: its shares come from the root's setting
// "netshares", and the WNet calls climb its resources as the item lists
// show them (provider, domain, server, share).
#include "platform/shell/ShellItems.h"

#include <cstring>
#include <sstream>

namespace platform::shell {

namespace {

// Blanks inside the text stay: " My Domain " gives "My Domain". After the first search found a
// character the last one must find one too, so only the first result needs the npos check.
std::string withoutBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Reads the setting anew on each call, so a changed setting shows at once. Order and repeated
// domains or servers are kept as written.
std::vector<NetworkShare> networkShares() {
  std::vector<NetworkShare> shares;
  std::istringstream entries(rootSetting("netshares"));
  for (std::string entry; std::getline(entries, entry, ',');) {
    entry = withoutBlanks(entry);
    const auto first = entry.find('\\');
    // Without a first backslash `second` is npos as well, so one test below covers both.
    const auto second = first == std::string::npos ? first : entry.find('\\', first + 1);
    // Exactly three parts, none empty, are taken. "WORKGROUP\SERVER1\photos" has its backslashes
    // at 9 and 17, so the server is the 7 characters from 10. Skipped are "bad", "\S\x", "D\\x",
    // "D\S\" and "D\S\x\y".
    if (second == std::string::npos || first == 0 || second == first + 1 || second + 1 >= entry.size() ||
        entry.find('\\', second + 1) != std::string::npos)
      continue;
    shares.push_back({entry.substr(0, first), entry.substr(first + 1, second - first - 1), entry.substr(second + 1)});
  }
  return shares;
}

}  // namespace platform::shell

using platform::shell::networkShares;

DWORD WNetGetProviderNameA(DWORD netType, LPSTR providerName, LPDWORD size) {
  if (!providerName || !size) return ERROR_INVALID_PARAMETER;
  if (netType != WNNC_NET_LANMAN) return ERROR_NOT_SUPPORTED;
  // Counts the NUL: "Windows Network" needs 16.
  const std::size_t needed = std::strlen(platform::shell::kWindowsNetworkProvider) + 1;
  if (*size < needed) {
    *size = static_cast<DWORD>(needed);
    return ERROR_MORE_DATA;
  }
  std::memcpy(providerName, platform::shell::kWindowsNetworkProvider, needed);
  return ERROR_SUCCESS;
}

DWORD WNetGetResourceParentA(LPNETRESOURCEA resource, LPVOID buffer, LPDWORD size) {
  if (!resource || !size || !resource->lpRemoteName) return ERROR_INVALID_PARAMETER;
  if (resource->lpProvider &&
      !platform::equalsIgnoreCase(resource->lpProvider, platform::shell::kWindowsNetworkProvider))
    return ERROR_BAD_NET_NAME;
  // Looks at no more than MAX_PATH characters, even when the name has no end before that.
  const std::string name(resource->lpRemoteName, strnlen(resource->lpRemoteName, MAX_PATH));
  NETRESOURCEA parent{};
  std::string parentName;
  bool known = false;
  // The first entry that matches decides. Leading backslashes tell a server "\\NAS" from a domain
  // "NAS".
  for (const auto& share : networkShares()) {
    const std::string server = "\\\\" + share.server;
    if (platform::equalsIgnoreCase(name, server + "\\" + share.share)) {
      parentName = server;
      parent.dwDisplayType = RESOURCEDISPLAYTYPE_SERVER;
    } else if (platform::equalsIgnoreCase(name, server)) {
      parentName = share.domain;
      parent.dwDisplayType = RESOURCEDISPLAYTYPE_DOMAIN;
    } else if (platform::equalsIgnoreCase(name, share.domain)) {
      parent.dwDisplayType = RESOURCEDISPLAYTYPE_NETWORK;
    } else {
      continue;
    }
    known = true;
    break;
  }
  if (!known) return ERROR_BAD_NET_NAME;
  const std::string provider = platform::shell::kWindowsNetworkProvider;
  // For "\\NAS\public" this is the record, 16 bytes for the provider and 6 for "\\NAS". A domain's
  // parent has no name and adds nothing.
  const DWORD needed =
      static_cast<DWORD>(sizeof(NETRESOURCEA) + provider.size() + 1 + (parentName.empty() ? 0 : parentName.size() + 1));
  if (!buffer || *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  // The texts stand right behind the record and its pointers lead into this same buffer, so a
  // caller that copies the bytes elsewhere still points into the old one.
  char* texts = static_cast<char*>(buffer) + sizeof(NETRESOURCEA);
  parent.dwScope = 0;
  parent.dwType = RESOURCETYPE_DISK;
  parent.dwUsage = RESOURCEUSAGE_CONTAINER;
  std::memcpy(texts, provider.c_str(), provider.size() + 1);
  parent.lpProvider = texts;
  if (!parentName.empty()) {
    texts += provider.size() + 1;
    std::memcpy(texts, parentName.c_str(), parentName.size() + 1);
    parent.lpRemoteName = texts;
  }
  // The record is built in a local and copied bytewise, so writing it asks no alignment of the
  // caller's buffer.
  std::memcpy(buffer, &parent, sizeof parent);
  return ERROR_SUCCESS;
}
