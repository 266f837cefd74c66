/*
 * Sets up device nodes, INF files and registry values, runs the removal calls and compares what is
 * left with what should be. `record` writes the nodes and `nodes` reads them back, so a test
 * checks the device list itself and not the calls' results, which are true even when nodes remain.
 * A device with foreign ids stands beside the model's own where the tests must show that removal
 * goes by id alone. The last test runs its body once per system, so each turn has to leave the
 * machine empty for the next.
 */
#include "driver/uninstall/DeviceRemoval.h"

#include "driver/uninstall/testing/ModelInstallation.h"
#include "platform/devices/devices.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace uninstall;
using namespace uninstall::testing;

constexpr GUID kUsbClass = {0x36fc9e60, 0xc465, 0x11cf, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The value names under this key are full INF paths, so the tests set and look up entries by path.
constexpr const char* kOemNames = "Software\\Microsoft\\Windows\\CurrentVersion\\Setup\\SetupX\\INF\\OEM Name";

// Without DIGCF_PRESENT the set also holds nodes of devices that are not plugged in. The ids come
// in enumeration order, and the tests compare whole vectors, so that order matters.
std::vector<std::string> nodes() {
  HDEVINFO set = SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES);
  std::vector<std::string> ids;
  SP_DEVINFO_DATA data{};
  // SetupDiEnumDeviceInfo refuses the structure unless its size is filled in first.
  data.cbSize = sizeof data;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &data); ++index) {
    char id[256];
    SetupDiGetDeviceInstanceIdA(set, &data, id, sizeof id, nullptr);
    ids.push_back(id);
  }
  SetupDiDestroyDeviceInfoList(set);
  return ids;
}

// Gives the node two hardware ids, the one with the revision first, so a search for the plain id
// must look past the first entry. A failed ASSERT_EQ leaves only this helper; the test itself goes
// on.
void record(const std::string& instance, const std::string& id, const std::string& inf) {
  ASSERT_EQ(platform::recordDeviceNode({instance, {id + "&REV_0100", id}, kUsbClass, inf}), ERROR_SUCCESS);
}

TEST(UninstallDevices, EveryNodeOfTheModelGoesWithTheInfsThatInstalledIt) {
  // Two composite devices (two ports), installed from an OEM INF of "other".
  record("USB\\VID_0C5D&PID_2F71\\PORT1", "usb\\vid_0c5d&pid_2f71", "oem12.inf");
  // The node before has its id in small letters and this one in capitals. Both must go, so ids
  // have to be compared without case.
  record("USB\\VID_0C5D&PID_2F71\\PORT2", "USB\\VID_0C5D&PID_2F71", "oem12.inf");
  record("USB\\VID_0C5D&PID_2F71&MI_00\\6&1", "USB\\VID_0C5D&PID_2F71&MI_00", "oem13.inf");
  record("USB\\VID_0C5D&PID_2F71&MI_01\\6&2", "USB\\VID_0C5D&PID_2F71&MI_01", "input.inf");
  record("USBPRINT\\NUVELA_K47071FF\\7&1", "USBPRINT\\Nuvela_K47071FF", "ntprint.inf");
  // The foreign device: neither its node nor its oem20.inf may be touched.
  record("USB\\VID_1A2B&PID_3C4D\\X", "USB\\VID_1A2B&PID_3C4D", "oem20.inf");
  for (const char* file : {"\\inf\\other\\oem12.inf", "\\inf\\other\\OEM12.PNF", "\\inf\\oem13.inf", "\\inf\\input.inf",
                           "\\inf\\ntprint.inf", "\\inf\\oem20.inf", "\\inf\\pnqtcomp.inf", "\\inf\\pnqtcomp.pnf",
                           "\\inf\\other\\pnqthid.inf"})
    WriteFile(windowsFolder() + file);
  // One value for an INF that goes and one for an INF that stays, to show that only the deleted
  // file loses its entry.
  SetText(HKEY_LOCAL_MACHINE, kOemNames, windowsFolder() + "\\inf\\other\\oem12.inf", "1");
  SetText(HKEY_LOCAL_MACHINE, kOemNames, windowsFolder() + "\\inf\\oem20.inf", "1");

  osUninstallUSB();
  EXPECT_EQ(nodes(), std::vector<std::string>{"USB\\VID_1A2B&PID_3C4D\\X"});
  for (const char* gone : {"\\inf\\other\\oem12.inf", "\\inf\\other\\OEM12.PNF", "\\inf\\pnqtcomp.inf",
                           "\\inf\\pnqtcomp.pnf", "\\inf\\other\\pnqthid.inf"})
    EXPECT_FALSE(Exists(windowsFolder() + gone)) << gone;
  // The calls without an INF name keep every INF; an INF of the system's
  // own ("input.inf") stays too.
  for (const char* kept : {"\\inf\\oem13.inf", "\\inf\\input.inf", "\\inf\\ntprint.inf", "\\inf\\oem20.inf"})
    EXPECT_TRUE(Exists(windowsFolder() + kept)) << kept;
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, kOemNames, windowsFolder() + "\\inf\\other\\oem12.inf"), "<none>");
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, kOemNames, windowsFolder() + "\\inf\\oem20.inf"), "1");
}

TEST(UninstallDevices, AtMostTwentyInstancesGoInOneCall) {
  for (int i = 0; i < 22; ++i)
    record("USB\\VID_0C5D&PID_2F71\\P" + std::to_string(100 + i), "USB\\VID_0C5D&PID_2F71", "");
  // 22 nodes less the limit of 20 leaves 2, and the second call takes those. The null INF name
  // means that only nodes are removed.
  EXPECT_TRUE(unstDevice("USB\\VID_0C5D&PID_2F71", nullptr));
  EXPECT_EQ(nodes().size(), 2u);
  EXPECT_TRUE(unstDevice("USB\\VID_0C5D&PID_2F71", nullptr));
  EXPECT_TRUE(nodes().empty());
}

// The node's recorded INF leads out of the INF folder with "..". The node must still go, while the
// file it points to stays.
TEST(UninstallDevices, AnInfNameFromTheRegistryThatIsAPathIsNotFollowed) {
  record("USB\\VID_0C5D&PID_2F71\\P1", "USB\\VID_0C5D&PID_2F71", "..\\system32\\oemx.inf");
  WriteFile(systemFolder() + "\\oemx.inf");
  EXPECT_TRUE(unstDevice("USB\\VID_0C5D&PID_2F71", "pnqtcomp.inf"));
  EXPECT_TRUE(nodes().empty());
  EXPECT_TRUE(Exists(systemFolder() + "\\oemx.inf"));
  EXPECT_FALSE(DeleteInfFile("missing.inf"));
}

// On Windows 4.x the scanner block removes the composite, HID and printer
// interfaces' nodes with their INFs; Windows 98 and Me also lose the image
// class's keys of the two ids. NT 4 is a 4.x system without that class
// key; later systems keep everything to the last step.
TEST(UninstallDevices, TheWindows4BlockRemovesItsNodesAndOn98AndMeTheImageClassKeys) {
  constexpr const char* kImageClass =
      "SYSTEM\\CurrentControlSet\\Control\\Class\\{6bdd1fc6-810f-11d0-bec7-08002be2092f}";
  // Two flags are needed because NT 4 differs: its nodes go, but the image class keys stay.
  const struct {
    const char* os;
    bool nodesGo;
    bool keysGo;
  } cases[] = {{"98", true, true}, {"me", true, true}, {"nt4", true, false}, {"xp", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    platform::setRootSetting("os", c.os);
    record("USB\\VID_0C5D&PID_2F71\\P1", "USB\\VID_0C5D&PID_2F71", "");
    record("USB\\VID_0C5D&PID_2F71&MI_01\\6&2", "USB\\VID_0C5D&PID_2F71&MI_01", "");
    record("USB\\VID_0C5D&PID_2F71&MI_02\\6&3", "USB\\VID_0C5D&PID_2F71&MI_02", "");
    record("USB\\VID_1A2B&PID_3C4D\\X", "USB\\VID_1A2B&PID_3C4D", "");
    for (const char* inf : {"pnqtcomp.inf", "pnqthid.inf", "pnqtpdr.inf"}) WriteFile(windowsFolder() + "\\inf\\" + inf);
    const std::string base = std::string(kImageClass) + "\\";
    // Four cases: an id in small letters, the composite id, a foreign id, and a key without the
    // value. The last two must survive on each system.
    SetText(HKEY_LOCAL_MACHINE, base + "0000", "MatchingDeviceID", "usb\\vid_0c5d&pid_2f71&mi_01");
    SetText(HKEY_LOCAL_MACHINE, base + "0001", "MatchingDeviceID", "USB\\VID_0C5D&PID_2F71");
    SetText(HKEY_LOCAL_MACHINE, base + "0002", "MatchingDeviceID", "USB\\VID_1A2B&PID_3C4D");
    SetText(HKEY_LOCAL_MACHINE, base + "0003", "DriverDesc", "no id");

    UninstallMiscDevices();
    const std::vector<std::string> all = {"USB\\VID_0C5D&PID_2F71\\P1", "USB\\VID_0C5D&PID_2F71&MI_01\\6&2",
                                          "USB\\VID_0C5D&PID_2F71&MI_02\\6&3", "USB\\VID_1A2B&PID_3C4D\\X"};
    // Where nothing is removed, the four nodes must come back in the order they were recorded.
    EXPECT_EQ(nodes(), c.nodesGo ? std::vector<std::string>{"USB\\VID_1A2B&PID_3C4D\\X"} : all);
    for (const char* inf : {"pnqtcomp.inf", "pnqthid.inf", "pnqtpdr.inf"})
      EXPECT_EQ(Exists(windowsFolder() + "\\inf\\" + inf), !c.nodesGo) << inf;
    EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, base + "0000"), !c.keysGo);
    EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, base + "0001"), !c.keysGo);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, base + "0002"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, base + "0003"));
    // Clean for the next system.
    for (const char* id : {"USB\\VID_0C5D&PID_2F71", "USB\\VID_0C5D&PID_2F71&MI_01", "USB\\VID_0C5D&PID_2F71&MI_02",
                           "USB\\VID_1A2B&PID_3C4D"})
      unstDevice(id, nullptr);
    // The next turn records the same instances again, so a node left here would spoil its
    // comparison.
    ASSERT_TRUE(nodes().empty());
    // Keys 0002 and 0003 survive every turn, so the class key is deleted with all its subkeys.
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, kImageClass);
  }
}

}  // namespace
