// The binary interface between the network configuration program and its
// dialog library pnqtcu: the device and subnet records the program hands
// over (PRINTERPORTINFO and SUBNETINFO, the shared host records of the
// user-interface group), the requests the library's callback carries back,
// and the types of the five exports. Both sides are built from this header.
#pragma once

#include "platform/base/base.h"
#include "ui/util/HostRecords.h"

#include <cstdint>

struct MSG;

// The requests of the library's callback: callback(request, data, value).
enum ConfigUtilityRequest : std::int32_t {
  CU_SET_ADDRESS = 1,     // data: the device's PRINTERPORTINFO with the new IPAddress
  CU_REFRESH = 2,         // search and list again
  CU_CLOSE = 3,           // the user closes the dialog
  CU_SET_SUBNETS = 4,     // data: SUBNETINFO array, value: its count
  CU_INSTALL_TO_PORT = 5  // data: the chosen port name
};

// The answers to CU_SET_ADDRESS.
enum SetAddressResult : std::int32_t {
  CU_ADDRESS_FAILED = 0,
  CU_ADDRESS_SET = 1,
  CU_ADDRESS_REFUSED = 2,
  CU_DEVICE_BUSY = 4
};

// CUUpdateStatus codes.
enum ConfigUtilityStatus : std::int32_t { CU_STATUS_DONE = 0, CU_STATUS_WAIT = 1, CU_STATUS_WARNING = 2 };

using CUCALLBACK = std::int32_t (*)(std::int32_t request, void* data, std::int32_t value);

extern "C" {
using CUInitFunction = int (*)(PRINTERPORTINFO* ports, int portCount, SUBNETINFO* subnets, int subnetCount, int install,
                               CUCALLBACK callback);
using CURefreshFunction = int (*)(PRINTERPORTINFO* ports, int portCount, SUBNETINFO* subnets, int subnetCount);
using CUUpdateStatusFunction = int (*)(int code);
using CUFilterDllMsgFunction = int (*)(MSG* message);
using CUTerminateFunction = void (*)();
}
