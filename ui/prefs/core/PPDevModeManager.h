// The print settings while the preferences run: PPStart builds one manager,
// loads it from the caller's record, hands it to the main dialog, every page
// and sub-dialog, and writes it back into the record when the dialog ends.
// The settings live in three slot groups (paper, quality, layout); every
// change of a slot is followed by CheckConflicts, which asks the user about
// combinations that cannot print together and changes one side.
//
// A fresh manager holds zeros in every slot that no record or locale default
// filled, so nothing it writes is undefined.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PPConflictDlg.h"
#include "ui/prefs/core/PPSettingGroup.h"

#include <array>
#include <functional>
#include <string>

class PPMainSheetView;

// A question of the conflict rules: the four string numbers in the order the
// question box takes them, and whether the box uses its second arrangement.
struct PPConflictQuestion {
  std::array<UINT, 4> texts{};
  bool secondArrangement = false;
};

class PPDevModeManager {
 public:
  static constexpr int kConflictRules = 10;
  static constexpr int kPaperSlots = 22;
  static constexpr int kQualitySlots = 18;
  static constexpr int kLayoutSlots = 51;

  PPDevModeManager();
  PPDevModeManager(const PPDevModeManager&) = delete;
  PPDevModeManager& operator=(const PPDevModeManager&) = delete;

  int CopyFromDevMode(const TZDEVMODE* record);
  TZDEVMODE* CopyToDevMode(TZDEVMODE* record);
  CString GetPrinterName() const { return m_strPrinterName; }

  void SetLocaleDefaults();
  int CheckConflicts();
  // Sets a slot of one of the groups, then checks the conflicts.
  void SetSlotChecked(PPSettingGroup& group, int slot, LONG value);
  int OnQualityCommand();

  PPSettingGroup& Paper() { return m_paper; }
  PPSettingGroup& Quality() { return m_quality; }
  PPSettingGroup& Layout() { return m_layout; }

  // The run's context, set by PPStart and the main dialog.
  void SetMainDialog(PPMainSheetView* dialog) { m_pMainDialog = dialog; }
  void SetProgramDirectory(const CString& directory) { m_strProgramDirectory = directory; }
  CString GetProgramDirectory() const { return m_strProgramDirectory; }
  void SetCartridges(DWORD first, DWORD second);
  DWORD GetFirstCartridge() const { return m_dwCartridge1; }
  DWORD GetSecondCartridge() const { return m_dwCartridge2; }
  void SetPortType(LONG portType) { m_lPortType = portType; }
  LONG GetPortType() const { return m_lPortType; }
  // Kept bounded: at most 31 characters and a zero.
  void SetSerialNumber(const char* serialNumber);
  char* GetSerialNumber() { return m_szSerialNumber; }
  void SetAutoMediaState(LONG state) { m_autoMedia = {state, state}; }
  LONG GetAutoMediaState() const { return m_autoMedia[0]; }
  void EnableChecks(bool enabled) { m_bChecksEnabled = enabled ? 1 : 0; }
  bool ChecksEnabled() const { return m_bChecksEnabled != 0; }
  LONG GetReturnState() const { return m_lReturnState; }
  void SetReturnState(LONG state) { m_lReturnState = state; }

  LONG GetDefaultPlainSize() const { return m_lDefaultPlainSize; }
  LONG GetDefaultBannerSize() const { return m_lDefaultBannerSize; }
  LONG GetDefaultBorderlessSize() const { return m_lDefaultBorderlessSize; }
  bool ConflictAnswered(int rule) const;
  bool MirrorAnswered() const { return m_bMirrorAnswer != 0; }

  // Who answers the conflict questions: the question box by default; the
  // tests answer in its place. The answer is 1, 2 or 3.
  using ConflictAsker = std::function<int(const PPConflictQuestion&)>;
  void SetConflictAsker(ConflictAsker asker) { m_asker = std::move(asker); }
  int Ask(const PPConflictQuestion& question);
  // What a rule's answer asks of the main dialog.
  void Repaint();
  void Refresh();

 private:
  friend class PPConflictRules;

  void LoadPaperGroup(const TZDEVMODE& record);
  void LoadLayoutGroup(const TZDEVMODE& record);
  void LoadQualityGroup(const TZDEVMODE& record);
  void SavePaperGroup(TZDEVMODE& record) const;
  void SaveLayoutGroup(TZDEVMODE& record) const;
  void SaveQualityGroup(TZDEVMODE& record) const;

  CString m_strProgramDirectory;
  PPSettingGroup m_paper{kPaperSlots};
  PPSettingGroup m_quality{kQualitySlots};
  PPSettingGroup m_layout{kLayoutSlots};
  PPMainSheetView* m_pMainDialog = nullptr;
  std::array<LONG, kConflictRules> m_conflictAnswers{};
  LONG m_bMirrorAnswer = 0;
  std::array<LONG, 2> m_autoMedia{};
  LONG m_bChecksEnabled = 0;
  LONG m_lDefaultPlainSize = 0;
  LONG m_lDefaultBannerSize = 0;
  LONG m_lDefaultBorderlessSize = 0;
  DWORD m_dwCartridge1 = 0;
  DWORD m_dwCartridge2 = 0;
  LONG m_lPortType = 0;
  PPConflictDlg m_conflictDlg;
  CString m_strPrinterName;
  LONG m_lReturnState = 0;
  char m_szSerialNumber[32] = {};
  ConflictAsker m_asker;
};
