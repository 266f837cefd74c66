/*
 * Exercises the device node side of the setup library: nodes go in through recordDeviceNode and
 * are read back through device information sets and the registry. One test checks listing,
 * properties and filters, the other removal. Both compare against the complete node list, so each
 * needs to start with no nodes recorded. The two helpers gather hardware ids and instance ids as
 * plain strings for those comparisons.
 */
#include "platform/devices/devices.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The USB class of composite devices, {36fc9e60-c465-11cf-8056-444553540000}.
constexpr GUID kUsbClass = {0x36fc9e60, 0xc465, 0x11cf, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Asks twice, first without a buffer to learn the size, then with one of exactly that size. The
// checks are EXPECT because gtest's ASSERT macros work only in functions that return void.
std::vector<std::string> hardwareIds(HDEVINFO set, SP_DEVINFO_DATA& data) {
  DWORD needed = 0;
  DWORD type = 0;
  EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, &type, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyA(set, &data, SPDRP_HARDWAREID, &type, buffer.data(), needed, &needed));
  EXPECT_EQ(type, REG_MULTI_SZ);
  std::vector<std::string> ids;
  // Each step skips one id and its NUL, and the empty string after the last id ends the walk. For
  // ids of 30 and 21 characters, at goes 0, 31, 53 and stops on the closing NUL.
  for (std::size_t at = 0; at < buffer.size() && buffer[at]; at += ids.back().size() + 1)
    ids.emplace_back(reinterpret_cast<const char*>(&buffer[at]));
  return ids;
}

// Takes a new snapshot at each call, so it shows the nodes recorded at that moment. Leaving out
// DIGCF_DEVICEINTERFACE is what selects nodes instead of interfaces.
std::vector<std::string> nodeIds() {
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES);
  EXPECT_NE(set, INVALID_HANDLE_VALUE);
  std::vector<std::string> ids;
  SP_DEVINFO_DATA data{};
  // Must be set before the first enumeration call, which refuses a record of any other size.
  data.cbSize = sizeof data;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &data); ++index) {
    char id[256];
    EXPECT_TRUE(SetupDiGetDeviceInstanceIdA(set, &data, id, sizeof id, nullptr));
    ids.push_back(id);
  }
  SetupDiDestroyDeviceInfoList(set);
  return ids;
}

// The two nodes share a hardware id and differ in their instance part, so the listing has to keep
// them apart. No peer is ever published, which makes them known but not attached.
TEST(DeviceNodes, RecordedNodesAreListedWithTheirIdsAndDriversWhetherAttachedOrNot) {
  using platform::DeviceNodeRecord;
  ASSERT_EQ(platform::recordDeviceNode({"USB\\VID_0C5D&PID_2F71\\5&1&0&1",
                                        {"USB\\VID_0C5D&PID_2F71&REV_0100", "USB\\VID_0C5D&PID_2F71"},
                                        kUsbClass,
                                        "oem12.inf"}),
            ERROR_SUCCESS);
  ASSERT_EQ(platform::recordDeviceNode(
                {"USB\\VID_0C5D&PID_2F71\\5&1&0&2", {"USB\\VID_0C5D&PID_2F71"}, kUsbClass, "pnqtcomp.inf"}),
            ERROR_SUCCESS);
  EXPECT_EQ(nodeIds(),
            (std::vector<std::string>{"USB\\VID_0C5D&PID_2F71\\5&1&0&1", "USB\\VID_0C5D&PID_2F71\\5&1&0&2"}));

  // The enumerator filter keeps ids that begin with USB, so both nodes remain and index 0 is the
  // one with two hardware ids.
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, "USB", nullptr, DIGCF_ALLCLASSES);
  SP_DEVINFO_DATA data{};
  data.cbSize = sizeof data;
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &data));
  EXPECT_TRUE(data.ClassGuid == kUsbClass);
  EXPECT_EQ(hardwareIds(set, data),
            (std::vector<std::string>{"USB\\VID_0C5D&PID_2F71&REV_0100", "USB\\VID_0C5D&PID_2F71"}));
  HKEY driver = SetupDiOpenDevRegKey(set, &data, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
  ASSERT_NE(driver, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
  char inf[MAX_PATH] = {};
  DWORD size = sizeof inf;
  EXPECT_EQ(RegQueryValueExA(driver, "InfPath", nullptr, nullptr, reinterpret_cast<BYTE*>(inf), &size), ERROR_SUCCESS);
  EXPECT_STREQ(inf, "oem12.inf");
  RegCloseKey(driver);
  DWORD type = 0;
  // A supported property would answer a null buffer with ERROR_INSUFFICIENT_BUFFER;
  // ERROR_INVALID_DATA shows that the property itself is refused.
  EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &data, 0x10, &type, nullptr, 0, &size));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  SetupDiDestroyDeviceInfoList(set);

  // No peer serves them: no node is present.
  HDEVINFO present = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
  EXPECT_FALSE(SetupDiEnumDeviceInfo(present, 0, &data));
  SetupDiDestroyDeviceInfoList(present);
  // Without DIGCF_ALLCLASSES the class GUID filters the nodes, and both were recorded under
  // kUsbClass, so the set is empty.
  HDEVINFO otherClass = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, 0);
  EXPECT_FALSE(SetupDiEnumDeviceInfo(otherClass, 0, &data));
  SetupDiDestroyDeviceInfoList(otherClass);
}

// The second node's device part extends the first one's with &MI_00, so a removal that matched by
// prefix would take both and fail the list check below.
TEST(DeviceNodes, RemovingANodeForgetsItAndItsDriverOnly) {
  ASSERT_EQ(platform::recordDeviceNode({"USB\\VID_0C5D&PID_2F71\\A", {"USB\\VID_0C5D&PID_2F71"}, kUsbClass, "a.inf"}),
            ERROR_SUCCESS);
  ASSERT_EQ(platform::recordDeviceNode(
                {"USB\\VID_0C5D&PID_2F71&MI_00\\B", {"USB\\VID_0C5D&PID_2F71&MI_00"}, kUsbClass, "b.inf"}),
            ERROR_SUCCESS);
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES);
  SP_DEVINFO_DATA data{};
  data.cbSize = sizeof data;
  // Index 0 has to be the node ending in A, although '&' sorts before '\' when whole ids are
  // compared by bytes. The checks after the removal rely on it.
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &data));
  // A function other than DIF_REMOVE leaves the node alone, as the successful removal right after
  // it shows.
  EXPECT_FALSE(SetupDiCallClassInstaller(0x1, set, &data));
  EXPECT_EQ(GetLastError(), ERROR_DI_DO_DEFAULT);
  ASSERT_TRUE(SetupDiCallClassInstaller(DIF_REMOVE, set, &data));
  // The set is a snapshot: its element outlives the removal but names no node any more, so a
  // second removal and opening the driver key both fail.
  EXPECT_FALSE(SetupDiCallClassInstaller(DIF_REMOVE, set, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_DEVINST);
  EXPECT_EQ(SetupDiOpenDevRegKey(set, &data, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ),
            reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_DEVINST);
  SetupDiDestroyDeviceInfoList(set);
  EXPECT_EQ(nodeIds(), std::vector<std::string>{"USB\\VID_0C5D&PID_2F71&MI_00\\B"});
  // The opens below are expected to fail, so there is no key to close afterwards.
  HKEY gone = nullptr;
  EXPECT_NE(
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_0C5D&PID_2F71", 0, KEY_READ, &gone),
      ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                          "SYSTEM\\CurrentControlSet\\Control\\Class\\{36fc9e60-c465-11cf-8056-444553540000}\\0000", 0,
                          KEY_READ, &gone),
            ERROR_SUCCESS);
  // The enumerator's key goes with its last node.
  HDEVINFO rest = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES);
  // The node ending in B is the only one left and therefore index 0 of this new set. The call also
  // refills data, which still described the removed node.
  ASSERT_TRUE(SetupDiEnumDeviceInfo(rest, 0, &data));
  ASSERT_TRUE(SetupDiCallClassInstaller(DIF_REMOVE, rest, &data));
  SetupDiDestroyDeviceInfoList(rest);
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Enum\\USB", 0, KEY_READ, &gone),
            ERROR_SUCCESS);
}

}  // namespace
