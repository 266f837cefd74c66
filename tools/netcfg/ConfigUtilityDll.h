// ConfigUtilityDll: the configuration program's binding of its dialog
// library pnqtcu (loaded by name, prefix + "cu"). Each entry point is
// looked up at its first use and kept; a missing one is logged and its
// wrapper answers 1359, so that the program goes on without it. The device
// and subnet arrays last handed to the library are owned here and stay
// valid until the next refresh, as the library expects.
#pragma once

#include "hostdialogs/cu/ConfigUtilityInterface.h"
#include "platform/base/base.h"

#include <string>
#include <vector>

class ConfigUtilityDll {
 public:
  ConfigUtilityDll() = default;
  ~ConfigUtilityDll();
  ConfigUtilityDll(const ConfigUtilityDll&) = delete;
  ConfigUtilityDll& operator=(const ConfigUtilityDll&) = delete;

  // Loads the library; the system error on failure.
  DWORD load(const std::string& fileName);
  void unload();
  bool loaded() const { return module_ != nullptr; }

  int init(int install, CUCALLBACK callback);
  // Copies the devices and the subnets of the RemoteSubnets text (entries
  // "subnet:mask;", a piece after the last ";" dropped) and hands both.
  int refresh(const std::vector<PRINTERPORTINFO>& ports, const std::string& remoteSubnets);
  int updateStatus(int code);
  // The low byte of the library's answer: nonzero when it took the message.
  int filterMessage(MSG* message);
  int terminate();

  // The subnet entries of a RemoteSubnets text, each cut to its field.
  static std::vector<SUBNETINFO> subnetsOf(const std::string& remoteSubnets);

 private:
  template <class Function>
  bool resolve(Function& function, const char* name);

  HMODULE module_ = nullptr;
  std::vector<PRINTERPORTINFO> portArray_;
  std::vector<SUBNETINFO> subnetArray_;
  CUInitFunction init_ = nullptr;
  CUFilterDllMsgFunction filter_ = nullptr;
  CUUpdateStatusFunction updateStatus_ = nullptr;
  CURefreshFunction refresh_ = nullptr;
  CUTerminateFunction terminate_ = nullptr;
};
