// The alert dispatcher: from an alert code or error bits, the options of
// the edition and the windows already open, it picks the one dialog or
// message box a report needs, shows it and answers a result code. It keeps
// one slot per dialog: a modeless dialog lives in its slot until the
// dispatcher ends all windows; a modal one only for its run.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/alerts/AlertDialog.h"
#include "ui/alerts/AlertLayouts.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/util/CRegistry.h"
#include "ui/util/HostRecords.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace alerts {

enum class Slot {
  PrintheadChanged,
  AutoAlignFailed,
  GeneralError,
  PaperJam,
  PaperJam2ndSensor,
  PaperJam3rdSensor,
  TzmoAlert,
  NoCommunication,
  WrongPort,
  PrintheadThermal,
  PaperWidth,
  CoverOpen,
  WrongPrinter,
  PowerOff,
  PrintheadShort,
  CarrierStall,
  PrinterLock,
  PhotoTray,
  CheckExitTray,
  RearDoor,
  PaperOutAlert,
  ManualFeedAlert,
  PaperOutError,
  ManualFeedError,
  ColourInkOutAlert,
  BlackInkOutAlert,
  ColourInkOutError,
  BlackInkOutError,
  PrintingFailureAlert,
  PrintingFailureError,
  PrintQualityUpdate,
  Mismatch3D,
  FaxQueue,
  InkLowBlack,
  InkLowColour,
  InkLowPhoto,
  LowInkWarning,
  Count,
};

class PSWMainClass : public CObject {
 public:
  PSWMainClass();
  ~PSWMainClass() override;

  INT PSWDisplayAlert(LPCSTR printer, const BYTE* bytes, DWORD count, const PORTINFO* port, const INKINFO* ink,
                      PSWCALLBACK callback);
  INT PSWDisplayOtherError(LPCSTR printer, const BYTE* bytes, DWORD count, const PORTINFO* port, const INKINFO* ink,
                           PSWCALLBACK callback);
  // 2 an alert window exists, 1 only error windows, 0 none.
  INT PSWQueryIsAlertDisplayed();
  BOOL QueryAlertDlgDisplayed() const;
  BOOL QueryOtherErrorDlgDisplayed() const;
  // Closes the windows that a clear or power-on-reset alert closes.
  void DestroyAllWindows();
  // Closes every window of the library, before its companions go.
  void DestroyEveryWindow();
  // Offers a message of the host's loop to the library window it belongs to.
  BOOL FilterMessage(MSG* message);
  // Frees the dialogs dropped while code of theirs could still run.
  void CollectDropped();

  bool IsDisplayed(Slot slot) const;
  AlertDialog* Dialog(Slot slot) const { return m_slots[static_cast<int>(slot)].get(); }

  // The log line of the status bytes; kind 1 alert, 2 error.
  static std::string ErrorBytesLine(const BYTE* bytes, DWORD count, int kind);

 private:
  void SetUp(LPCSTR printer, const BYTE* bytes, DWORD count, const PORTINFO* port, const INKINFO* ink,
             PSWCALLBACK callback);
  DWORD ReadSoundSwitch();
  CString BuildCaption();
  BOOL ShowErrorsForP2P();
  BOOL ShowAutoAlignFailed();
  DWORD ReadPrinterValue(LPCSTR name, DWORD fallback, bool createWhenMissing);
  bool Matches(BYTE first, BYTE second, DWORD compared) const;
  bool AlertRow();
  void ClassifyError();
  void ErrorStage1();
  void ErrorStage2();
  void ErrorStage3();
  void NoCommunicationOrWrongPort(int& flag);
  // The ink-low steps stored per printer: reset where a cartridge was found
  // fuller (and the PC maker's warning flags with them), and whether a group's level has passed its next step.
  void ResetInkLowSteps();
  bool InkLowThresholdReached(int group, LONG level);
  void InkLow();
  void ShowInkOut(Slot slot, bool colour, const char* name, bool dismissFirst);
  void ShowInkLow(Slot slot, int group, LONG level, const char* name);
  // The PC maker's warning: flags cleared after a refill, the thresholds,
  // and the one warning window.
  BOOL CheckThresholds(int group);
  void LowInkWarning();
  DWORD ReadFlag(const CString& name);
  void MessageBoxOf(UINT text, UINT type, bool sound);
  void Call(INT code) const;
  void Event(WORD event);
  void Log(const char* text);
  // `shownBefore` tells the no-communication window it is not the first.
  INT RunModal(Slot slot, AlertKind kind, const char* name, WORD event, bool shownBefore = false);
  INT ShowModeless(Slot slot, AlertKind kind, const char* name, WORD event, bool dismissFirst, int origin = 1,
                   int tray = 0);
  void Drop(Slot slot);
  void EndModal(Slot slot);
  BYTE Byte(int index) const { return m_bytes[index]; }

  INT m_nResult = kResultNothing;
  DWORD m_dwSound = 1;
  CRegistry m_registry;
  CString m_caption;
  CString m_printer;
  PSWCALLBACK m_callback = nullptr;
  PORTINFO m_port{};
  INKINFO m_ink{};
  // The report's bytes, copied into a zeroed record; m_count of them came.
  std::array<BYTE, kErrorRecordSize> m_bytes{};
  DWORD m_count = 0;
  std::array<std::unique_ptr<AlertDialog>, static_cast<int>(Slot::Count)> m_slots;
  std::vector<std::unique_ptr<AlertDialog>> m_dropped;
  int m_nPowerOffFlag = 0;
  int m_nStage3Flag = 0;
};

}  // namespace alerts
