// What the tool programs' end-to-end tests share: a private network with
// simulated DAZ1 (or DOV3) printers, the registration that lets the client library
// activate the server, the programs started as processes of the root, and
// the values and files the programs write for an installer.
#pragma once

#include "platform/kernel/kernel.h"
#include "platform/user/testing/UiDriver.h"
#include "sim/NetDevice.h"
#include "sim/testing/NetPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace netcfg_testing {

constexpr DWORD kBound = 60000;
constexpr std::chrono::milliseconds kWait{60000};
// The model of the simulated printers, and the edition's default model.
constexpr DWORD kModel = 0x0ABC0005;

// Control ids of the configuration dialog (pnqtcu).
constexpr int kDevices = 1000;
constexpr int kAddress = 1001;
constexpr int kSetAddress = 1002;
constexpr int kRefresh = 1003;
constexpr int kSubnet = 1004;
constexpr int kAddSubnet = 1005;
constexpr int kSubnets = 1006;
constexpr int kSaveSubnets = 1008;
constexpr int kInstall = 1009;

platform::user::testing::Query configurationDialog();

// Selects the row of the device list whose address field then shows
// `address`; false when no row does.
bool selectDeviceAt(platform::user::testing::UiDriver& ui, HWND dialog, const std::string& address);
// Replaces the address field's text with `address` and presses "Set address".
bool submitAddress(platform::user::testing::UiDriver& ui, HWND dialog, const std::string& address);
// Waits until the program's wait window is gone. The program shows it while
// it works with the devices on the dialog's own thread, which takes no input
// meanwhile: a device that already moved may still be confirming the move.
bool waitUntilTheProgramIsIdle(platform::user::testing::UiDriver& ui);

// A program of the program folder, started with its command line; its end
// is waited for (bounded) when asked and at destruction, where a program
// still running has its windows closed first.
class Program {
 public:
  explicit Program(const std::string& commandLine);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  // The exit code once it ended (STILL_ACTIVE when it did not in time).
  DWORD exitCode(DWORD bound = kBound);
  bool started() const { return process_.hProcess != nullptr; }

 private:
  PROCESS_INFORMATION process_{};
};

class NetCfgFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void startOtherDevice();
  sim::NetConfig deviceConfig() const;
  void setDefaultModel(DWORD model);
  // "InstallToPort" of the edition, "<none>" when not written.
  std::string installToPort();
  std::string portsFile() const;
  // The ports file's contents ("" when it does not exist).
  std::string portsFileText() const;

  // The network transport of the simulated printers; a derived fixture
  // picks DOV3 in its constructor.
  sim::NetProtocol protocol = sim::NetProtocol::Daz1;
  std::unique_ptr<sim::testing::Stage> stage;
  std::unique_ptr<sim::NetDevice> device;
  std::unique_ptr<sim::NetDevice> otherDevice;
};

}  // namespace netcfg_testing
