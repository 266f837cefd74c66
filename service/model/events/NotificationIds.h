// The categories and ids of device events as the clients' callbacks receive
// them: values the clients and the print monitor know, never renumbered.
#pragma once

#include "platform/base/base.h"

enum NotificationCategory : DWORD {
  kPrinterNotification = 1,
  kHidNotification = 2,
};

// Printer events. Ids 1-3 are the Cpd printer's state codes
// (CpdPrinterStateCode), sent as it enters the state; a Bpd printer sends
// only the error state's.
enum PrinterNotificationId : DWORD {
  kPrinterErrorState = 2,
  kStartJobRequested = 4,
  kFirstWrite = 5,
  kEndJobRequested = 6,
  kJobCanceled = 7,
  kTrueEndOfJob = 8,
};

// Operator panel events: the link to the panel opened, or failed.
enum HidNotificationId : DWORD {
  kHidOpened = 1,
  kHidOpenError = 2,
};
