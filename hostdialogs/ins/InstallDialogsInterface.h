// The binary interface between the peer-to-peer install program and its
// dialog library pnqtins: the dialogs by number, their results, the
// callback's messages and answers, and the PC name record. Both sides are
// built from this header; the record is fixed in size and layout (checked
// below), and its texts are read only up to their fields' ends.
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <cstdint>

// The dialogs of DisplayDialog.
enum InstallDialog : int {
  INS_DIALOG_CONNECTION = 6,  // network printer or a printer shared by another computer
  INS_DIALOG_SHARED_PRINTER = 7,
  INS_DIALOG_PC_NAME = 16
};

// Results of the dialogs (besides IDOK 1 and IDCANCEL 2).
enum InstallDialogResult : int { INS_PEER_TO_PEER = 8, INS_NETWORK_PRINTER = 16, INS_BACK = 128 };

// The callback's messages: callback(message, data, value).
enum InstallCallbackMessage : std::int32_t {
  INS_CHECK_SHARED_PRINTER = 10,  // data: pointer to a pointer to "\\computer\share"
  INS_APPLY_PC_NAME = 12,         // data: pointer to a pointer to the PCNAMERECORD
  INS_FILL_PC_NAME = 13           // the same; the callback fills the record
};

// Answers to INS_CHECK_SHARED_PRINTER.
enum SharedPrinterResult : std::int32_t {
  INS_PRINTER_ACCEPTED = 1,
  INS_UNKNOWN_NETWORK_NAME = 1024,
  INS_PRINTER_NOT_FOUND = 2048,
  INS_NO_NETWORK = 4096,
  INS_WRONG_MODEL = 8192
};

// Answers to INS_APPLY_PC_NAME.
enum PcNameResult : std::int32_t { INS_NAME_TAKEN = 0, INS_NAME_APPLIED = 1, INS_NAME_FAILED = 65537 };

// The name under which this computer shows on the devices' panels.
struct PCNAMERECORD {
  char PcName[260];
  char Pin[8];  // at most four digits and the NUL
  std::int32_t CodePage;
};
static_assert(sizeof(PCNAMERECORD) == 272);
static_assert(offsetof(PCNAMERECORD, Pin) == 260);
static_assert(offsetof(PCNAMERECORD, CodePage) == 268);

using INSCALLBACK = std::int32_t (*)(std::int32_t message, void* data, std::int32_t value);

extern "C" {
using InitializeFunction = BOOL (*)();
using DisplayDialogFunction = int (*)(int dialog, INSCALLBACK callback);
using TerminateFunction = void (*)();
}
