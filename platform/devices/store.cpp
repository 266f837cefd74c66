#include "platform/devices/store.h"

#include "platform/base/scoped.h"

#include "platform/devices/wire.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::devices {
namespace {

constexpr const char* kRecordFile = "interface";
constexpr const char* kLockFile = "lock";
constexpr std::size_t kMaxInstanceId = 200;
constexpr std::size_t kMaxPath = 255;

bool isPathCharacter(char c) { return c > 0x20 && c < 0x7F && c != '"' && c != '/' && c != '\\'; }

bool validInstanceId(const std::string& id) {
  if (id.empty() || id.size() > kMaxInstanceId) return false;
  for (char c : id)
    if (!(c > 0x20 && c < 0x7F) || c == '#' || c == '/' || c == '"') return false;
  return true;
}

bool validText(const std::string& text, std::size_t maximum) {
  if (text.size() > maximum) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// The class GUID that an interface path ends with.
bool classOfPath(const std::string& interfacePath, GUID& guid) {
  const auto brace = interfacePath.rfind("#{");
  if (brace == std::string::npos) return false;
  return parseGuid(interfacePath.substr(brace + 1), guid);
}

bool parseNumber(const std::string& text, unsigned long maximum, unsigned long& value) {
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value <= maximum;
}

bool parseHid(const std::string& text, HidIdentity& hid) {
  std::vector<unsigned long> values;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) {
    unsigned long value;
    if (!parseNumber(item, 0xFFFF, value)) return false;
    values.push_back(value);
  }
  if (values.size() != 8) return false;
  hid.vendorId = static_cast<USHORT>(values[0]);
  hid.productId = static_cast<USHORT>(values[1]);
  hid.versionNumber = static_cast<USHORT>(values[2]);
  hid.inputReportByteLength = static_cast<USHORT>(values[3]);
  hid.outputReportByteLength = static_cast<USHORT>(values[4]);
  hid.featureReportByteLength = static_cast<USHORT>(values[5]);
  hid.usagePage = static_cast<USAGE>(values[6]);
  hid.usage = static_cast<USAGE>(values[7]);
  return true;
}

bool readRecordFile(const std::string& node, StoredInterface& record) {
  std::string text;
  {
    const ScopedFd fd(::open((nodeFolder(node) + "/" + kRecordFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) return false;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > 65536) break;  // no record is that long
    }
  }
  std::istringstream in(text);
  record = StoredInterface{};
  record.node = node;
  bool haveClass = false;
  std::string line;
  std::size_t lines = 0;
  while (std::getline(in, line)) {
    if (++lines > 256) return false;  // no record is that long
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "class") {
      haveClass = parseGuid(value, record.interfaceClass);
    } else if (key == "instance") {
      record.instanceId = value;
    } else if (key == "path") {
      record.path = value;
    } else if (key == "endpoint") {
      if (endPointSocketName(value).empty()) return false;
      record.endPoints.push_back(value);
    } else if (key == "hid") {
      HidIdentity hid;
      if (!parseHid(value, hid)) return false;
      if (record.hid) hid.serialNumber = record.hid->serialNumber;
      record.hid = hid;
    } else if (key == "hidserial") {
      if (!record.hid || !validText(value, 126 * 3)) return false;
      record.hid->serialNumber = value;
    }
  }
  if (!haveClass || !validInstanceId(record.instanceId)) return false;
  GUID pathClass;
  if (interfacePathOf(record.path) != record.path || !classOfPath(record.path, pathClass) ||
      !(pathClass == record.interfaceClass))
    return false;
  // A file copied or renamed by hand must not pass for another interface.
  return nodeName(record.path) == node;
}

}  // namespace

bool normaliseRecord(DeviceInterfaceRecord& record) {
  if (record.interfaceClass == GUID{} || !validInstanceId(record.instanceId)) return false;
  if (record.path.empty()) record.path = deviceInterfacePath(record.interfaceClass, record.instanceId);
  record.path = interfacePathOf(record.path);
  GUID pathClass;
  if (record.path.empty() || !classOfPath(record.path, pathClass) || !(pathClass == record.interfaceClass))
    return false;
  if (record.endPoints.empty()) return false;
  std::vector<std::string> names;
  for (const auto& endPoint : record.endPoints) {
    const std::string name = endPointSocketName(endPoint);
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return false;
    names.push_back(name);
  }
  for (const auto& parameter : record.parameters) {
    if (parameter.name.empty() || parameter.name.size() > 255 ||
        parameter.name.find('\0') != std::string::npos || parameter.data.size() > 65536)
      return false;
  }
  if (record.hid && !validText(record.hid->serialNumber, 126 * 3)) return false;
  return true;
}

std::string interfacePathOf(const std::string& path) {
  if (path.size() < 5 || path[0] != '\\' || path[1] != '\\' || (path[2] != '?' && path[2] != '.') || path[3] != '\\')
    return {};
  const std::string rest = path.substr(4);
  if (rest.size() > kMaxPath || rest.find('#') == std::string::npos || rest.back() != '}') return {};
  for (char c : rest)
    if (!isPathCharacter(c)) return {};
  GUID guid;
  const std::string candidate = "\\\\?\\" + rest;
  if (!classOfPath(candidate, guid)) return {};
  return candidate;
}

bool splitDevicePath(const std::string& path, std::string& interfacePath, std::string& endPoint) {
  if (path.size() < 5) return false;
  const auto slash = path.find('\\', 4);
  interfacePath = interfacePathOf(path.substr(0, slash));
  endPoint = slash == std::string::npos ? std::string() : path.substr(slash);
  return !interfacePath.empty();
}

std::string nodeFolder(const std::string& node) { return devicesFolder() + "/" + node; }

bool findInterface(const std::string& interfacePath, StoredInterface& found) {
  const std::string path = interfacePathOf(interfacePath);
  if (path.empty()) return false;
  if (!readRecordFile(nodeName(path), found)) return false;
  return equalsIgnoreCase(found.path, path);
}

std::vector<StoredInterface> listInterfaces() {
  std::vector<StoredInterface> records;
  DIR* folder = ::opendir(devicesFolder().c_str());
  if (!folder) return records;
  while (dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() != 16 || name.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    StoredInterface record;
    if (readRecordFile(name, record)) records.push_back(std::move(record));
  }
  ::closedir(folder);
  std::sort(records.begin(), records.end(), [](const StoredInterface& a, const StoredInterface& b) {
    return toLowerAscii(a.path) < toLowerAscii(b.path);
  });
  return records;
}

DWORD writeRecord(const StoredInterface& record) {
  const std::string folder = nodeFolder(record.node);
  std::ostringstream text;
  text << "class=" << guidText(record.interfaceClass) << "\n";
  text << "instance=" << record.instanceId << "\n";
  text << "path=" << record.path << "\n";
  for (const auto& endPoint : record.endPoints) text << "endpoint=" << endPoint << "\n";
  if (record.hid) {
    const HidIdentity& hid = *record.hid;
    text << "hid=" << hid.vendorId << "," << hid.productId << "," << hid.versionNumber << ","
         << hid.inputReportByteLength << "," << hid.outputReportByteLength << "," << hid.featureReportByteLength
         << "," << hid.usagePage << "," << hid.usage << "\n";
    text << "hidserial=" << hid.serialNumber << "\n";
  }
  const std::string temporary = folder + "/" + kRecordFile + ".new";
  {
    ScopedFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd) return win32ErrorFromErrno(errno);
    const std::string bytes = text.str();
    const bool written = ::write(fd.get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const int saved = errno;
    fd.close();
    if (!written) {
      ::unlink(temporary.c_str());
      return saved ? win32ErrorFromErrno(saved) : ERROR_DISK_FULL;
    }
  }
  if (::rename(temporary.c_str(), (folder + "/" + kRecordFile).c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    return win32ErrorFromErrno(saved);
  }
  return ERROR_SUCCESS;
}

void removeRecord(const std::string& node) {
  const std::string folder = nodeFolder(node);
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(folder.c_str());
}

bool isPresent(const std::string& node) {
  const ScopedFd fd(::open((nodeFolder(node) + "/" + kLockFile).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

int takePresenceLock(const std::string& node) {
  const std::string folder = nodeFolder(node);
  ::mkdir(folder.c_str(), 0700);
  struct stat info {};
  // The folder must be a real folder of ours: nothing is served through a
  // link that leads elsewhere.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    errno = EACCES;
    return -1;
  }
  ::chmod(folder.c_str(), 0700);
  ScopedFd fd(::open((folder + "/" + kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) return -1;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd.get(), F_OFD_SETLK, &lock) != 0) {
    if (errno == EACCES) errno = EAGAIN;
    return -1;
  }
  return fd.release();
}

std::string interfaceKeyPath(const GUID& interfaceClass, const std::string& path) {
  std::string name = path;
  std::replace(name.begin(), name.end(), '\\', '#');
  return "SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\" + guidText(interfaceClass) + "\\" + name;
}

std::string parametersKeyPath(const GUID& interfaceClass, const std::string& path) {
  return interfaceKeyPath(interfaceClass, path) + "\\#\\Device Parameters";
}

DWORD writeRegistryKey(const GUID& interfaceClass, const std::string& path, const std::string& instanceId,
                       const std::vector<DeviceParameter>& parameters) {
  const std::string keyPath = interfaceKeyPath(interfaceClass, path);
  // Values of an earlier publication under this path must not linger.
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str());
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  const auto setText = [&](HKEY target, const char* name, const std::string& value) {
    return RegSetValueExA(target, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
  };
  result = setText(key, "DeviceInstance", instanceId);
  if (result == ERROR_SUCCESS) result = setText(key, "SymbolicLink", path);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);

  result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, parametersKeyPath(interfaceClass, path).c_str(), 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  for (const auto& parameter : parameters) {
    result = RegSetValueExA(key, parameter.name.c_str(), 0, parameter.type, parameter.data.data(),
                            static_cast<DWORD>(parameter.data.size()));
    if (result != ERROR_SUCCESS) break;
  }
  RegCloseKey(key);
  return static_cast<DWORD>(result);
}

void removeRegistryKey(const GUID& interfaceClass, const std::string& path) {
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, interfaceKeyPath(interfaceClass, path).c_str());
}

}  // namespace platform::devices
