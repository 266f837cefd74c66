// The published interfaces of the root: one folder per interface under
// <root>/devices holding its record ("interface"), its presence lock ("lock")
// and its end-point sockets, plus the interface's registry key. Read by the
// enumeration and by CreateFileA, written by DeviceNode. Internal to the
// devices module.
#pragma once

#include "platform/devices/devices.h"

#include <string>
#include <vector>

namespace platform::devices {

struct StoredInterface {
  GUID interfaceClass{};
  std::string instanceId;
  std::string path;
  // The folder under devicesFolder().
  std::string node;
  std::vector<std::string> endPoints;
  std::optional<HidIdentity> hid;
};

// Checks a record and fills in its path; false when it breaks the rules of
// devices.h.
bool normaliseRecord(DeviceInterfaceRecord& record);
// "\\.\x" and "\\?\x" name the same interface; answers the "\\?\" form, or
// empty for a path that is not an interface path ("\\?\" + text with '#'
// and no further backslash, ending in "#{class}").
std::string interfacePathOf(const std::string& path);
// Splits a device path into its interface path and its end-point suffix;
// false when it is no interface path.
bool splitDevicePath(const std::string& path, std::string& interfacePath, std::string& endPoint);

std::string nodeFolder(const std::string& node);
// The record of the interface with that path (any case), when published.
bool findInterface(const std::string& interfacePath, StoredInterface& found);
// Every published record, ordered by path.
std::vector<StoredInterface> listInterfaces();
// Written whole (a new file renamed over the old one).
DWORD writeRecord(const StoredInterface& record);
void removeRecord(const std::string& node);

// Presence: the peer holds a write lock on the node's "lock" file (an open
// file description lock, so that it is released when the peer ends however
// it ends, and so that a test for it never takes it).
bool isPresent(const std::string& node);
// Takes the lock; the descriptor holds it (-1 when another holds it, with
// errno EAGAIN, or on error).
int takePresenceLock(const std::string& node);

// HKLM\SYSTEM\CurrentControlSet\Control\DeviceClasses\{class}\##?#... and
// its "#\Device Parameters" subkey.
std::string interfaceKeyPath(const GUID& interfaceClass, const std::string& path);
std::string parametersKeyPath(const GUID& interfaceClass, const std::string& path);
DWORD writeRegistryKey(const GUID& interfaceClass, const std::string& path, const std::string& instanceId,
                       const std::vector<DeviceParameter>& parameters);
void removeRegistryKey(const GUID& interfaceClass, const std::string& path);

}  // namespace platform::devices
