// The descriptions of the library's alert dialogs, one per kind, and the
// cancel-job instructions that the paper-out dialogs run. Options of the
// edition choose texts and pictures when the description is made.
#pragma once

#include "ui/alerts/AlertLayout.h"
#include "ui/util/HostRecords.h"
#include "ui/util/QzvProduct.h"

namespace alerts {

enum class AlertKind {
  PaperOut,
  ManualFeedPaperOut,
  PaperJam,
  PaperJam2ndSensor,
  PaperJam3rdSensor,
  PaperWidth,
  PhotoTray,
  RearDoorOpen,
  CheckExitTray,
  CoverOpen,
  CarrierStall,
  NoCommunication,
  GeneralError,
  FaxQueue,
  TzmoAlert,
  PrintheadThermal,
  PrintheadShort,
  PrintheadChanged,
  PowerOff,
  PrinterLock,
  WrongPort,
  WrongPrinter,
  PrintingFailure,
  AutoAlignFailed,
  PrintQualityUpdate,
  Mismatch3D,
};

// `tray` matters to the paper-out dialog only: 1 the automatic feeder, 3
// the second feeder of a device with several trays, else no tray named.
// `portType` and `shownBefore` (a no-communication or wrong-port window was
// shown before) matter to the no-communication dialog only.
AlertLayout LayoutFor(AlertKind kind, QzvProduct& product, int tray = 0, DWORD portType = 0, bool shownBefore = false);
AlertLayout CancelJobInstructionsLayout(QzvProduct& product);

// Ink-low groups.
inline constexpr int kBlackGroup = 3;
inline constexpr int kColourGroup = 7;
inline constexpr int kPhotoGroup = 8;
// The ink-out window of the colour cartridge (`colour`) or of the black or
// photo one, worded by the logical cartridge ids of `ink`.
AlertLayout InkOutLayout(bool colour, const INKINFO& ink);

// The ink-low window of a group at `level` percent; the colour group of an
// alternative three-colour cartridge (the first logical id of `ink`) is
// worded and sounds as the photo group.
AlertLayout InkLowLayout(int group, LONG level, const INKINFO& ink);

}  // namespace alerts
