// The plain records that hosts (the printer driver's interface library, the
// status and job-status host programs, the network configuration program)
// pass to the libraries of the older user-interface group: ink levels and
// cartridges, alignment values, printer status, port data, web-update proxy,
// subnets and network printers. Field order, widths and array lengths are
// binding for every sender and receiver; the records without pointers are
// checked byte for byte. Records that hold pointers exist only inside one
// process and take this build's pointer size.
#pragma once

#include "platform/base/base.h"

#include <cstddef>

struct INKINFO {
  DWORD InkStyle;  // 1 four gauges, 2 two gauges, else one
  LONG InkPercent1;
  LONG InkPercent2;
  LONG InkPercent3;
  LONG InkPercent4;
  LONG InkPercent5;
  LONG InkPercent6;
  LONG InkPercent7;
  LONG InkPercent8;
  LONG InkPercent9;
  LONG InkPercent10;
  DWORD iChangedCartCount1;
  DWORD iChangedCartCount2;
  DWORD iLogCartID1;
  DWORD iLogCartID2;
  DWORD iPhysCartID1;
  DWORD iPhysCartID2;
  DWORD iSavedCartID1;
  DWORD iSavedCartID2;
  DWORD iCart1AlignRequired;  // 0 none, 1 forced, 2 optional
  DWORD iCart2AlignRequired;
};
static_assert(sizeof(INKINFO) == 84);
static_assert(offsetof(INKINFO, InkPercent1) == 4);
static_assert(offsetof(INKINFO, InkPercent10) == 40);
static_assert(offsetof(INKINFO, iChangedCartCount1) == 44);
static_assert(offsetof(INKINFO, iLogCartID1) == 52);
static_assert(offsetof(INKINFO, iPhysCartID1) == 60);
static_assert(offsetof(INKINFO, iSavedCartID1) == 68);
static_assert(offsetof(INKINFO, iCart2AlignRequired) == 80);

struct ALIGNINFO {
  DWORD iAlignmentType;
  DWORD iAlign1;
  DWORD iAlign2;
  DWORD iAlign3;
  DWORD iAlign4;
  DWORD iAlign5;
  DWORD iAlign6;
  DWORD iAlign7;
  DWORD iAlign8;
  DWORD iAlign9;
  DWORD iAlign10;
  DWORD iAlign11;
  DWORD iAlign12;
  DWORD iAlign13;
  DWORD iAlign14;
  DWORD iAlign15;
  DWORD iAlign16;
  DWORD iAlign17;
};
static_assert(sizeof(ALIGNINFO) == 72);
static_assert(offsetof(ALIGNINFO, iAlign17) == 68);

// The raw status bytes of an alert.
struct STATUSERROR {
  LPBYTE lpAlertStatusBytes;
  INT iAlertStatusLength;
};

struct STATUSINFO {
  INT iStatus;
  STATUSERROR* lpStatusError;
  INT iMedia;
  INT iMedia2;
  INKINFO* lpInk;
  ALIGNINFO* lpAlign;
};
static_assert(offsetof(STATUSINFO, lpStatusError) == sizeof(void*));
static_assert(offsetof(STATUSINFO, iMedia) == 2 * sizeof(void*));
static_assert(offsetof(STATUSINFO, lpInk) == 3 * sizeof(void*));
static_assert(sizeof(STATUSINFO) == 5 * sizeof(void*));

struct PORTINFO {
  DWORD iPortType;
  DWORD iBidiLevel;
  char SerialNumber[32];  // at most 31 characters and a zero
  DWORD iRes;
};
static_assert(sizeof(PORTINFO) == 44);
static_assert(offsetof(PORTINFO, SerialNumber) == 8);
static_assert(offsetof(PORTINFO, iRes) == 40);

struct UPDPROXYINFO {
  LPSTR lpProxy;
  INT iPort;
};

// One remote subnet, a dotted address.
struct SUBNETINFO {
  char Subnet[16];
};
static_assert(sizeof(SUBNETINFO) == 16);

// One network device, as the network configuration program hands it to its
// dialog library (an array with a count). Texts end with a zero within
// their fields; a reader never relies on it and stops at the field's end.
struct PRINTERPORTINFO {
  char PortName[32];
  char IPAddress[16];
  char Model[32];
  char MACAddress[32];
  INT Handle;              // the communication system's device handle; the logger skips it
  INT Printer_installed;   // 1 when Model names an installed model
  INT Printer_configured;  // 1 when the device has a port or an address of its own subnet
};
static_assert(sizeof(PRINTERPORTINFO) == 124);
static_assert(offsetof(PRINTERPORTINFO, IPAddress) == 32);
static_assert(offsetof(PRINTERPORTINFO, Model) == 48);
static_assert(offsetof(PRINTERPORTINFO, MACAddress) == 80);
static_assert(offsetof(PRINTERPORTINFO, Handle) == 112);
static_assert(offsetof(PRINTERPORTINFO, Printer_installed) == 116);
static_assert(offsetof(PRINTERPORTINFO, Printer_configured) == 120);
