// The per-printer saved settings: one default set ("SLOT1") and five named
// sets (slots 2 to 6), each a whole settings record with its automatic-media
// flags, below the printer's settings key. Nothing is cached: every
// operation creates the keys it needs, reads or writes and closes them. The
// saved-settings menu, the save dialog and the delete dialog use it, and the
// main dialog's first paint writes the default set through it.
//
// A slot is empty when its name is the empty text; every other text, "NULL"
// among them, is a name. A stored record is taken only when it is exactly a
// record's size: a short or failed read leaves the settings as they were.
// Registry failures end the operation where they happen and come back as
// the Win32 number; nothing is thrown out of here.
#pragma once

#include "platform/base/base.h"
#include "platform/classlib/classlib.h"

#include <array>

class PPDevModeManager;
class PPMainSheetView;

class PPSavedSettings {
 public:
  static constexpr int kFirstSlot = 2;
  static constexpr int kLastSlot = 6;
  static constexpr int kSlotCount = kLastSlot - kFirstSlot + 1;
  // A name and its terminating zero.
  static constexpr int kNameBytes = 32;
  static constexpr int kMaxNameLength = kNameBytes - 1;

  // One user slot as read: its name (empty when the slot is empty) and
  // whether the name could be read.
  struct Slot {
    CString name;
    bool readable = false;
    bool InUse() const { return readable && !name.IsEmpty(); }
  };
  using Slots = std::array<Slot, kSlotCount>;

  explicit PPSavedSettings(PPDevModeManager& manager);

  // The menu's pass: makes sure "SLOT1" and every slot's name exist, writing
  // an unreadable name back as empty.
  DWORD NamePass(Slots& slots);
  // The dialogs' read: creates nothing; an unreadable name is reported in
  // its slot and left as it is.
  DWORD ReadNames(Slots& slots);
  // Stores the current settings into `slot` under `name` (1 to 31
  // characters). The printer-wide "Auto Media" and "Remember Type" get
  // their defaults first when missing.
  DWORD Save(int slot, const CString& name);
  // Replaces the current settings by the slot's and applies its
  // automatic-media flags; then the view shows the new settings.
  DWORD Load(int slot, PPMainSheetView* view);
  // The same with the default set, followed by the locale's paper defaults.
  DWORD LoadDefault(PPMainSheetView* view);
  // Marks `slot` empty; its record stays until the slot is saved again.
  DWORD Empty(int slot);
  // The main dialog's first paint: writes the default set when it cannot be
  // read (the manager takes its page order), makes the five slot keys, and
  // takes the printer-wide "Auto Media" as the manager's automatic-media
  // state, writing 1 when it is missing; the ports without automatic media
  // leave the switch alone and start with it off.
  DWORD CreateDefaults();

  static bool IsSlot(int slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
  // Ports that cannot detect the media (5, 6, 7 and 10).
  static bool LacksAutoMedia(LONG portType);

 private:
  DWORD LoadRecord(const char* key, const char* value, PPMainSheetView* view, bool localeDefaults);
  void ApplyAutoMedia(LONG slotAutoMedia, LONG internalAutoMedia);

  PPDevModeManager& m_manager;
};
