// Devices of the platform layer: the setup library's enumeration of device
// interfaces, the HID library, and the device paths that CreateFileA opens
// (with ReadFile, WriteFile, DeviceIoControl, CancelIo and
// GetOverlappedResult of platform/files on the handles). Used by the USB
// transport; the peers that play the devices (the device simulator in sim/)
// use the publishing side at the end of this header.
//
// How a device exists here. A peer process publishes a device interface:
// a record under <root>/devices/<node>/ (interface class, instance id
// "USB\VID_xxxx&PID_yyyy\serial", interface path, HID identity), the values
// of its "Device Parameters" registry key (such as "Port Number"; the key is
// HKLM\SYSTEM\CurrentControlSet\Control\DeviceClasses\{class}\##?#...
// followed by \#\Device Parameters), and one Unix-domain socket per end
// point in that folder
// (folders 0700, sockets 0600). The interface is present while its peer
// holds the node's lock; a peer that ends or withdraws takes it out of the
// enumeration at once, and may publish it again under the same or another
// path.
//
// Paths. An interface path is "\\?\" + the instance id with '\' written as
// '#' + "#" + the class GUID in braces, lower case (the "\\.\" prefix is
// accepted too); CreateFileA opens the interface itself with that path and
// one of its pipes with the path followed by a suffix ("\PIPE00", "\0" ...,
// compared without case). A path whose interface is not published, not
// present or lacks that pipe fails with ERROR_FILE_NOT_FOUND; a peer that
// refuses the open fails it with the peer's error. Share modes are
// accepted and not enforced: a device decides itself whom it serves.
//
// Transfers. Every read, write and control request is one transfer that
// the peer answers: a read gives at most the bytes asked for (a peer may
// answer with fewer, or none), a write may be taken in part (the count says
// how much). On a handle opened with FILE_FLAG_OVERLAPPED every transfer
// answers ERROR_IO_PENDING and completes later: its event is signalled and
// GetOverlappedResult delivers the result; the bytes read are copied into
// the caller's buffer only then, so a transfer that its caller abandons
// never writes into memory the caller has since freed. CancelIo ends the
// calling thread's pending transfers before it returns (ERROR_OPERATION_ABORTED
// unless the transfer completed first). On a plain handle a transfer blocks
// until the peer answers; closing the handle from another thread ends it
// with ERROR_OPERATION_ABORTED. When the peer goes away every pending and
// later transfer fails with ERROR_GEN_FAILURE. The layer checks every length
// a peer sends; a peer that breaks the rules is treated as gone.
#pragma once

#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ------------------------------------------------------------------ GUIDs

using LPGUID = GUID*;
using LPCGUID = const GUID*;

// Device interface classes.
inline constexpr GUID GUID_DEVINTERFACE_USBPRINT = {0x28d78fad, 0x5a12, 0x11d1,
                                                    {0xae, 0x5b, 0x00, 0x00, 0xf8, 0x03, 0xa8, 0xc2}};
inline constexpr GUID GUID_DEVINTERFACE_USB_DEVICE = {0xa5dcbf10, 0x6530, 0x11d2,
                                                      {0x90, 0x1f, 0x00, 0xc0, 0x4f, 0xb9, 0x51, 0xed}};
inline constexpr GUID GUID_DEVINTERFACE_IMAGE = {0x6bdd1fc6, 0x810f, 0x11d0,
                                                 {0xbe, 0xc7, 0x08, 0x00, 0x2b, 0xe2, 0x09, 0x2f}};
inline constexpr GUID GUID_DEVINTERFACE_HID = {0x4d1e55b2, 0xf16f, 0x11cf,
                                               {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// ------------------------------------------------------- setup library

struct HWND__;
using HWND = HWND__*;
using HDEVINFO = void*;
using PCSTR = const char*;
using PSTR = char*;

inline constexpr DWORD DIGCF_DEFAULT = 0x01;
inline constexpr DWORD DIGCF_PRESENT = 0x02;
inline constexpr DWORD DIGCF_ALLCLASSES = 0x04;
inline constexpr DWORD DIGCF_PROFILE = 0x08;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;

inline constexpr DWORD SPINT_ACTIVE = 0x1;
inline constexpr DWORD SPINT_DEFAULT = 0x2;
inline constexpr DWORD SPINT_REMOVED = 0x4;

// The size fields hold this build's sizeof of the record (32, 32 and 8):
// anything else fails with ERROR_INVALID_USER_BUFFER.
struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;
static_assert(sizeof(SP_DEVINFO_DATA) == 32);

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == 32);

struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
  DWORD cbSize;
  CHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_A = SP_DEVICE_INTERFACE_DETAIL_DATA_A*;
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) == 8);

// A snapshot of the interfaces of one class (or of every class with
// DIGCF_ALLCLASSES), taken now, with DIGCF_DEVICEINTERFACE (without it: the
// device nodes, see Device nodes below); with DIGCF_PRESENT only interfaces whose
// peer is there. `enumerator` ("USB", "HID"), when given, keeps the devices
// whose instance id begins with it. Devices come in the order of their
// interface paths; each device element holds its interfaces of the set.
// INVALID_HANDLE_VALUE with the last error on failure.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, PCSTR enumerator, HWND parent, DWORD flags);
// ERROR_NO_MORE_ITEMS past the last element.
BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD memberIndex, PSP_DEVINFO_DATA deviceInfoData);
// The interfaces of class `interfaceClass` of one element, or of the whole
// set when `deviceInfoData` is null; ERROR_NO_MORE_ITEMS past the last.
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData, const GUID* interfaceClass,
                                 DWORD memberIndex, PSP_DEVICE_INTERFACE_DATA interfaceData);
// The instance id; `requiredSize` counts the terminating NUL. A short
// buffer fails with ERROR_INSUFFICIENT_BUFFER (the size is still given).
BOOL SetupDiGetDeviceInstanceIdA(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData, PSTR instanceId, DWORD size,
                                 PDWORD requiredSize);
// With no buffer (null and 0) fails with ERROR_INSUFFICIENT_BUFFER and gives
// the size the record needs: the offset of DevicePath plus the path and its
// NUL. The buffer's cbSize must be sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A).
// `deviceInfoData`, when given, receives the interface's element.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      PDWORD requiredSize, PSP_DEVINFO_DATA deviceInfoData);
// The interface's "Device Parameters" key, opened with `desired`; close it
// with RegCloseKey. INVALID_HANDLE_VALUE (as an HKEY) with the last error on
// failure.
HKEY SetupDiOpenDeviceInterfaceRegKey(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interfaceData, DWORD reserved,
                                      REGSAM desired);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

// Device nodes. Every device the machine has known is recorded under HKLM
// "SYSTEM\CurrentControlSet\Enum\" + its instance id, attached or not
// (values "HardwareID", a list of ids each ended by a NUL with one more
// NUL, "ClassGUID", and "Driver", its driver's key below
// "SYSTEM\CurrentControlSet\Control\Class\", which holds "InfPath"), as
// Plug and Play records a device at its first arrival
// (platform::recordDeviceNode). SetupDiGetClassDevsA without
// DIGCF_DEVICEINTERFACE lists these nodes: every class with
// DIGCF_ALLCLASSES, else those of `classGuid`; with DIGCF_PRESENT only the
// nodes whose device has a present interface. Their elements have no
// interfaces.
inline constexpr DWORD SPDRP_HARDWAREID = 0x00000001;
inline constexpr DWORD DICS_FLAG_GLOBAL = 0x00000001;
inline constexpr DWORD DIREG_DEV = 0x00000001;
inline constexpr DWORD DIREG_DRV = 0x00000002;
inline constexpr DWORD DIF_REMOVE = 0x00000005;
inline constexpr DWORD ERROR_NO_SUCH_DEVINST = 0xE000020B;
inline constexpr DWORD ERROR_DI_DO_DEFAULT = 0xE000020E;

// Only SPDRP_HARDWAREID (REG_MULTI_SZ): a node without it, or any other
// property, fails with ERROR_INVALID_DATA. A short buffer (also none) fails
// with ERROR_INSUFFICIENT_BUFFER and *requiredSize the size.
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData, DWORD property,
                                       PDWORD propertyRegDataType, BYTE* propertyBuffer, DWORD propertyBufferSize,
                                       PDWORD requiredSize);
// The node's driver key (DIREG_DRV) or its own key (DIREG_DEV), global
// scope only (ERROR_INVALID_FLAGS); INVALID_HANDLE_VALUE as an HKEY with the
// last error (a node without a driver: ERROR_KEY_DOES_NOT_EXIST).
HKEY SetupDiOpenDevRegKey(HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData, DWORD scope, DWORD hwProfile, DWORD keyType,
                          REGSAM desired);
// DIF_REMOVE forgets a node: its records and its driver key go (an attached
// device's interfaces stay with their peer); the element then names no
// node (ERROR_NO_SUCH_DEVINST). Other functions: ERROR_DI_DO_DEFAULT.
BOOL SetupDiCallClassInstaller(DWORD installFunction, HDEVINFO set, PSP_DEVINFO_DATA deviceInfoData);
inline constexpr DWORD ERROR_KEY_DOES_NOT_EXIST = 0xE0000204;

// ------------------------------------------- setup information files
//
// INF files of the root, read as the setup library reads them: a bare file
// name lies in the Windows folder's "inf" subfolder. Fields have their
// %strings% (from [Strings]) and %directory ids% replaced when they are
// read: 10 the Windows folder, 11 the system folder, 17 the INF folder,
// 16422 "C:\Program Files", and the ids a caller sets with
// SetupSetDirectoryIdA (32768 and above). Close a handle with
// SetupCloseInfFile.

using HINF = void*;
using PUINT = UINT*;

inline constexpr DWORD INF_STYLE_NONE = 0x0;
inline constexpr DWORD INF_STYLE_OLDNT = 0x1;
inline constexpr DWORD INF_STYLE_WIN4 = 0x2;

inline constexpr DWORD ERROR_WRONG_INF_STYLE = 0xE0000100;
inline constexpr DWORD ERROR_SECTION_NOT_FOUND = 0xE0000101;
inline constexpr DWORD ERROR_LINE_NOT_FOUND = 0xE0000102;
inline constexpr DWORD ERROR_CLASS_MISMATCH = 0xE0000203;

struct INFCONTEXT {
  void* Inf;
  void* CurrentInf;
  UINT Section;
  UINT Line;
};
using PINFCONTEXT = INFCONTEXT*;

// The names of the INF files of a folder (null: the INF folder) whose style
// is one of `infStyle` (INF_STYLE_WIN4: a [Version] "Signature" of
// "$Windows NT$", "$Chicago$" or "$Windows 95$"; INF_STYLE_OLDNT: any
// other), each NUL-ended, with one more NUL at the end. *requiredSize (when
// given) counts every character; a short buffer fails with
// ERROR_INSUFFICIENT_BUFFER, a null one only answers the size.
BOOL SetupGetInfFileListA(PCSTR directoryPath, DWORD infStyle, PSTR returnBuffer, DWORD returnBufferSize,
                          PDWORD requiredSize);
// INVALID_HANDLE_VALUE with the last error: the file's error, ERROR_WRONG_INF_STYLE
// when its style is not asked for, ERROR_CLASS_MISMATCH when `infClass` is
// given and differs from its [Version] "Class" (without case).
HINF SetupOpenInfFileA(PCSTR fileName, PCSTR infClass, DWORD infStyle, PUINT errorLine);
void SetupCloseInfFile(HINF inf);
// The first line of the section (with that key, compared without case,
// when `key` is given): ERROR_SECTION_NOT_FOUND, ERROR_LINE_NOT_FOUND.
BOOL SetupFindFirstLineA(HINF inf, PCSTR section, PCSTR key, PINFCONTEXT context);
// The next line of the context's section (ERROR_LINE_NOT_FOUND at the end);
// `contextOut` may be `contextIn`.
BOOL SetupFindNextLine(PINFCONTEXT contextIn, PINFCONTEXT contextOut);
// The next line with that key.
BOOL SetupFindNextMatchLineA(PINFCONTEXT contextIn, PCSTR key, PINFCONTEXT contextOut);
// The line's fields (after its key) joined with commas. The line is the
// context's, or, without a context, the first of `section` with `key`.
// Buffers as SetupGetInfFileListA.
BOOL SetupGetLineTextA(PINFCONTEXT context, HINF inf, PCSTR section, PCSTR key, PSTR returnBuffer,
                       DWORD returnBufferSize, PDWORD requiredSize);
// Field 1, 2 ... of the line; 0 is its key (its first field when it has
// none). A field past the last: ERROR_INVALID_PARAMETER.
BOOL SetupGetStringFieldA(PINFCONTEXT context, DWORD fieldIndex, PSTR returnBuffer, DWORD returnBufferSize,
                          PDWORD requiredSize);
// Gives a directory id of 32768 or above (user ids) a folder for this
// handle; a null folder forgets it. Other ids: ERROR_INVALID_PARAMETER.
BOOL SetupSetDirectoryIdA(HINF inf, DWORD id, PCSTR directory);

// ------------------------------------------------- device control codes

// The printer class driver: the IEEE 1284 device id, as the device gives it
// (a real device puts a two-byte big-endian length in front of the text).
inline constexpr DWORD IOCTL_USBPRINT_GET_1284_ID = 0x220034;
// The still-image driver: a USB descriptor (input GET_USB_DESCRIPTOR, output
// the descriptor) and the pipes of the interface (no input, output
// USBSCAN_PIPE_CONFIGURATION).
inline constexpr DWORD IOCTL_GET_USB_DESCRIPTOR = 0x80002020;
inline constexpr DWORD IOCTL_GET_PIPE_CONFIGURATION = 0x80002028;

inline constexpr BYTE USB_DEVICE_DESCRIPTOR_TYPE = 1;
inline constexpr BYTE USB_CONFIGURATION_DESCRIPTOR_TYPE = 2;
inline constexpr BYTE USB_STRING_DESCRIPTOR_TYPE = 3;

struct GET_USB_DESCRIPTOR {
  UCHAR DescriptorType;
  UCHAR Index;
  USHORT LanguageId;
};
static_assert(sizeof(GET_USB_DESCRIPTOR) == 4);

inline constexpr DWORD USBSCAN_PIPE_CONTROL = 0;
inline constexpr DWORD USBSCAN_PIPE_ISOCHRONOUS = 1;
inline constexpr DWORD USBSCAN_PIPE_BULK = 2;
inline constexpr DWORD USBSCAN_PIPE_INTERRUPT = 3;
inline constexpr DWORD MAX_NUM_PIPES = 8;

struct USBSCAN_PIPE_INFORMATION {
  USHORT MaximumPacketSize;
  UCHAR EndpointAddress;
  UCHAR Interval;
  DWORD PipeType;
};
static_assert(sizeof(USBSCAN_PIPE_INFORMATION) == 8);

struct USBSCAN_PIPE_CONFIGURATION {
  ULONG NumberOfPipes;
  USBSCAN_PIPE_INFORMATION PipeInfo[MAX_NUM_PIPES];
};
static_assert(sizeof(USBSCAN_PIPE_CONFIGURATION) == 68);

// ------------------------------------------------------------ HID library

using NTSTATUS = LONG;
using USAGE = USHORT;

struct HIDD_ATTRIBUTES {
  ULONG Size;
  USHORT VendorID;
  USHORT ProductID;
  USHORT VersionNumber;
};
static_assert(sizeof(HIDD_ATTRIBUTES) == 12);
using PHIDD_ATTRIBUTES = HIDD_ATTRIBUTES*;

struct HIDP_CAPS {
  USAGE Usage;
  USAGE UsagePage;
  USHORT InputReportByteLength;
  USHORT OutputReportByteLength;
  USHORT FeatureReportByteLength;
  USHORT Reserved[17];
  USHORT NumberLinkCollectionNodes;
  USHORT NumberInputButtonCaps;
  USHORT NumberInputValueCaps;
  USHORT NumberInputDataIndices;
  USHORT NumberOutputButtonCaps;
  USHORT NumberOutputValueCaps;
  USHORT NumberOutputDataIndices;
  USHORT NumberFeatureButtonCaps;
  USHORT NumberFeatureValueCaps;
  USHORT NumberFeatureDataIndices;
};
static_assert(sizeof(HIDP_CAPS) == 64);
using PHIDP_CAPS = HIDP_CAPS*;

struct HidPreparsedData;
using PHIDP_PREPARSED_DATA = HidPreparsedData*;

inline constexpr NTSTATUS HIDP_STATUS_SUCCESS = 0x00110000;
inline constexpr NTSTATUS HIDP_STATUS_INVALID_PREPARSED_DATA = static_cast<NTSTATUS>(0xC0110001u);

void HidD_GetHidGuid(LPGUID hidGuid);
// The calls below answer FALSE with the last error set: ERROR_INVALID_HANDLE
// for a handle that is not open, ERROR_INVALID_FUNCTION for one that is not
// a HID interface, ERROR_GEN_FAILURE when its peer went away.
BOOLEAN HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes);
// The serial number as a UTF-16 string with its NUL; a buffer too small for
// it fails with ERROR_INVALID_USER_BUFFER, a device without one with
// ERROR_INVALID_PARAMETER.
BOOLEAN HidD_GetSerialNumberString(HANDLE device, PVOID buffer, ULONG bufferLength);
BOOLEAN HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsedData);
BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsedData);
// HIDP_STATUS_INVALID_PREPARSED_DATA for anything HidD_GetPreparsedData did
// not hand out (or that was freed).
NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA preparsedData, PHIDP_CAPS capabilities);

// ------------------------------------------- publishing (device peers)

namespace platform {

// "{28d78fad-5a12-11d1-ae5b-0000f803a8c2}" (lower case), and back; false for
// anything that is not a GUID in braces.
std::string guidText(const GUID& guid);
bool parseGuid(const std::string& text, GUID& guid);

// The path of an interface of class `interfaceClass` of the device with
// that instance id (see Paths above).
std::string deviceInterfacePath(const GUID& interfaceClass, const std::string& instanceId);

// Records a device node as Plug and Play does at a device's first arrival
// (see Device nodes above): its hardware ids, class and the INF its driver
// was installed from (a name in the INF folder, or its "other" subfolder).
// Answers 0 or the registry's error.
struct DeviceNodeRecord {
  std::string instanceId;  // "USB\VID_0C5D&PID_2F71\5&1A2B3C&0&1"
  std::vector<std::string> hardwareIds;
  GUID classGuid{};
  std::string infPath;
};
DWORD recordDeviceNode(const DeviceNodeRecord& node);

// One value of an interface's "Device Parameters" key.
struct DeviceParameter {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;

  static DeviceParameter dword(const std::string& name, DWORD value);
  // REG_SZ with its NUL.
  static DeviceParameter string(const std::string& name, const std::string& value);
};

// What HidD_GetAttributes, HidD_GetSerialNumberString and HidP_GetCaps
// answer for a HID interface.
struct HidIdentity {
  USHORT vendorId = 0;
  USHORT productId = 0;
  USHORT versionNumber = 0;
  // UTF-8; empty means the device has no serial number string.
  std::string serialNumber;
  USHORT inputReportByteLength = 0;
  USHORT outputReportByteLength = 0;
  USHORT featureReportByteLength = 0;
  USAGE usagePage = 0;
  USAGE usage = 0;
};

// One interface as its peer publishes it.
struct DeviceInterfaceRecord {
  GUID interfaceClass{};
  // "USB\VID_1A2B&PID_3C4D\SN0001": printable ASCII without blanks, '#', '/'
  // or '"', at most 200 characters.
  std::string instanceId;
  // Empty: deviceInterfacePath(interfaceClass, instanceId). Otherwise a path
  // of the same form ("\\?\...#{class}"), so that a device can come back
  // under a new path.
  std::string path;
  // The end points served: "" for the interface itself, "\PIPE00", "\0" ...
  // (a backslash and up to 32 letters, digits or '_').
  std::vector<std::string> endPoints;
  std::vector<DeviceParameter> parameters;
  std::optional<HidIdentity> hid;
};

// One open handle of the host, as the peer sees it. Completions may be
// given from any thread, in any order; each request is answered once (a
// second answer, or an answer after the handle closed, is dropped).
class DevicePeerConnection {
 public:
  virtual ~DevicePeerConnection() = default;
  // The end point opened ("" or "\PIPE00" ..., as published) and the access
  // and flags that CreateFileA was given.
  virtual const std::string& endPoint() const = 0;
  virtual DWORD access() const = 0;
  virtual DWORD flags() const = 0;
  // A number that tells the connections of one node apart.
  virtual std::uint64_t serial() const = 0;

  // A read: at most the size asked for (more is cut), error 0 or a Win32 number.
  virtual void completeRead(std::uint32_t request, DWORD error, const void* bytes, std::size_t size) = 0;
  // A write: how many bytes were taken (at most the size written).
  virtual void completeWrite(std::uint32_t request, DWORD error, DWORD taken) = 0;
  virtual void completeIoControl(std::uint32_t request, DWORD error, const void* bytes, std::size_t size) = 0;
  // Ends the connection as an unplugged device does: the host's transfers
  // fail with ERROR_GEN_FAILURE.
  virtual void disconnect() = 0;
  virtual bool isOpen() const = 0;
};

// The device's side of a published interface. Every call comes on the
// node's own thread, one at a time.
class DevicePeerHandler {
 public:
  virtual ~DevicePeerHandler() = default;
  // A host opened an end point. Answer 0 to serve it or a Win32 error to
  // refuse. `acknowledgeWrites` false (the default) lets writes complete as
  // soon as the bytes are on their way, which is fast; true makes every
  // write wait for completeWrite, so that a device can take part of a
  // write, stall or fail it.
  virtual DWORD onOpen(DevicePeerConnection& connection, bool& acknowledgeWrites);
  virtual void onRead(DevicePeerConnection& connection, std::uint32_t request, DWORD size) = 0;
  // With unacknowledged writes `request` needs no answer.
  virtual void onWrite(DevicePeerConnection& connection, std::uint32_t request, std::vector<BYTE> bytes) = 0;
  // Default: ERROR_INVALID_FUNCTION.
  virtual void onIoControl(DevicePeerConnection& connection, std::uint32_t request, DWORD code,
                           std::vector<BYTE> input, DWORD outputSize);
  // The host cancelled a request it is still waiting for. Whatever the
  // handler does, the request is answered with ERROR_OPERATION_ABORTED when
  // this returns without an answer.
  virtual void onCancel(DevicePeerConnection& connection, std::uint32_t request);
  virtual void onClose(DevicePeerConnection& connection);
};

// A published interface, served by one thread of its own. Publishing again
// after a withdrawal brings the device back (the same or another record).
class DeviceNode {
 public:
  DeviceNode();
  ~DeviceNode();  // withdraws, keeping the registration
  DeviceNode(const DeviceNode&) = delete;
  DeviceNode& operator=(const DeviceNode&) = delete;

  // 0 or a Win32 error: ERROR_INVALID_PARAMETER for a record that breaks the
  // rules above, ERROR_ALREADY_EXISTS when another node serves that path,
  // ERROR_BUSY when this node is published, a registry or socket error.
  DWORD publish(const DeviceInterfaceRecord& record, std::shared_ptr<DevicePeerHandler> handler);
  // The device goes away: its connections end (the host sees
  // ERROR_GEN_FAILURE), it leaves the enumeration. `forget` also removes
  // its record and registry key, as an uninstalled device. It waits for the
  // node's thread, so a handler never calls it from one of its own calls.
  void withdraw(bool forget = false);

  bool isPublished() const;
  // The interface path (empty before the first publish).
  std::string path() const;
  // Open connections now.
  std::size_t connectionCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Removes the record and registry key of an interface that is not present;
// ERROR_FILE_NOT_FOUND when there is none, ERROR_BUSY while its peer serves it.
DWORD forgetDeviceInterface(const std::string& path);

}  // namespace platform
