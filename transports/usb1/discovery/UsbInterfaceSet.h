// The present interfaces of one interface class as the setup library lists
// them, owned for one discovery pass (the set is destroyed however the pass
// ends), with the steps the USB discoverers take over it: an element by
// index, its first interface, its instance id, and the interface's device
// path through one detail buffer kept for the pass. Steps that take the
// pass's trace log their failures there; the others leave the last error
// for the caller to report in its own words.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "platform/devices/devices.h"

#include <string>
#include <vector>

class UsbInterfaceSet {
 public:
  explicit UsbInterfaceSet(const GUID& interfaceClass);
  ~UsbInterfaceSet();
  UsbInterfaceSet(const UsbInterfaceSet&) = delete;
  UsbInterfaceSet& operator=(const UsbInterfaceSet&) = delete;

  // False when the library gave no set (the last error tells why).
  bool isValid() const { return set != INVALID_HANDLE_VALUE && set != nullptr; }
  HDEVINFO get() const { return set; }

  // The element at `index`; false past the last one ("Found N items.") or
  // on an error (logged).
  bool enumDevice(DWORD index, SP_DEVINFO_DATA& info, FunctionTrace& pass);
  // Only the first interface of the class of each element is looked at;
  // false (logged) when there is none.
  bool firstInterface(SP_DEVINFO_DATA& info, SP_DEVICE_INTERFACE_DATA& interfaceData, FunctionTrace& pass);
  // The element's instance id; false (logged) when it cannot be read.
  bool instanceId(SP_DEVINFO_DATA& info, std::string& instance, FunctionTrace& pass);
  // The size of the interface's detail; false when the query fails for
  // another reason than the missing buffer.
  bool detailSize(SP_DEVICE_INTERFACE_DATA& interfaceData, DWORD& size);
  // Fetches the detail (of `size` bytes at most, as detailSize gave it) into
  // the pass's buffer and gives its device path; false when the fetch fails.
  // Growing the buffer may throw std::bad_alloc.
  bool devicePath(SP_DEVICE_INTERFACE_DATA& interfaceData, DWORD size, std::string& path);

 private:
  GUID interfaceClass;
  HDEVINFO set;
  // Grown as needed, never shrunk; DWORDs keep it aligned for its header.
  std::vector<DWORD> detailBuffer;
};
