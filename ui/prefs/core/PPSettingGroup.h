// A block of signed 32-bit setting slots of the settings manager: the paper
// (22 slots), quality (18) and layout (51) groups. The accessor names are
// those of a slot's meaning in the paper or layout group; the same accessor
// serves the same slot number in every group. Slots 2 and 3 of the paper
// group hold the custom size as floats, written through SetPosterColumns and
// SetJFOption with the float's bit pattern. A slot outside the group reads
// as 0 and is not written, so that no caller can reach past the block.
#pragma once

#include "platform/base/base.h"

#include <array>

class PPSettingGroup {
 public:
  static constexpr int kMaxSlots = 51;
  static constexpr int kPosterPageEntries = 16;

  explicit PPSettingGroup(int slotCount);

  int GetSlotCount() const { return m_nSlots; }
  LONG GetSlot(int slot) const;
  int SetSlot(int slot, LONG value);

  LONG GetDefaultSource() const { return GetSlot(0); }
  int SetDefaultSource(LONG value) { return SetSlot(0, value); }
  LONG GetPaperSize() const { return GetSlot(1); }
  int SetPaperSize(LONG value) { return SetSlot(1, value); }
  LONG GetPosterColumns() const { return GetSlot(2); }
  int SetPosterColumns(LONG value) { return SetSlot(2, value); }
  float GetCustomPaperLength() const;
  LONG GetJFOption() const { return GetSlot(3); }
  int SetJFOption(LONG value) { return SetSlot(3, value); }
  float GetCustomPaperWidth() const;
  LONG GetCustomPaperUnits() const { return GetSlot(4); }
  int SetCustomPaperUnits(LONG value) { return SetSlot(4, value); }
  LONG GetWorkValue() const { return GetSlot(5); }
  int SetWorkValue(LONG value) { return SetSlot(5, value); }
  LONG GetSavedMediaType() const { return GetSlot(6); }
  int SetSavedMediaType(LONG value) { return SetSlot(6, value); }
  LONG GetSavedPaperSize() const { return GetSlot(7); }
  int SetSavedPaperSize(LONG value) { return SetSlot(7, value); }
  LONG GetNupPageBorders() const { return GetSlot(8); }
  int SetNupPageBorders(LONG value) { return SetSlot(8, value); }
  LONG GetColor() const { return GetSlot(9); }
  int SetColor(LONG value) { return SetSlot(9, value); }
  LONG GetDuplex() const { return GetSlot(10); }
  int SetDuplex(LONG value) { return SetSlot(10, value); }
  LONG GetBookletSheetsPerBundle() const { return GetSlot(11); }
  int SetBookletSheetsPerBundle(LONG value) { return SetSlot(11, value); }
  LONG GetMirror() const { return GetSlot(12); }
  int SetMirror(LONG value) { return SetSlot(12, value); }
  LONG GetMediaType() const { return GetSlot(13); }
  int SetMediaType(LONG value) { return SetSlot(13, value); }
  LONG GetMediaType1() const { return GetSlot(14); }
  int SetMediaType1(LONG value) { return SetSlot(14, value); }
  LONG GetMediaType2() const { return GetSlot(15); }
  int SetMediaType2(LONG value) { return SetSlot(15, value); }
  LONG GetUpdateMediaType2() const { return GetSlot(16); }
  int SetUpdateMediaType2(LONG value) { return SetSlot(16, value); }
  LONG GetPaperCategory() const { return GetSlot(17); }
  int SetPaperCategory(LONG value) { return SetSlot(17, value); }
  LONG GetBookletBookScaled() const { return GetSlot(18); }
  int SetBookletBookScaled(LONG value) { return SetSlot(18, value); }
  LONG GetExtraPaperValue1() const { return GetSlot(19); }
  int SetExtraPaperValue1(LONG value) { return SetSlot(19, value); }
  LONG GetExtraPaperValue2() const { return GetSlot(20); }
  int SetExtraPaperValue2(LONG value) { return SetSlot(20, value); }

  // The layout group's two tile arrays: entries 0-15 at slots 19 and 35.
  LONG GetPosterPage(int index) const;
  int SetPosterPages(const LONG* pages);
  LONG GetPosterPageB(int index) const;
  int SetPosterPagesB(const LONG* pages);

 private:
  int m_nSlots;
  std::array<LONG, kMaxSlots> m_slots{};
};
