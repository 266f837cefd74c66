/*
 * Keeps a bounded block of 32-bit slots, with every access going through the range checks of
 * GetSlot and SetSlot. The float getters reinterpret a slot's bits instead of converting its
 * number. The poster functions map entries onto slot ranges.
 */
#include "ui/prefs/core/PPSettingGroup.h"

#include <bit>

namespace {

constexpr int kPosterPagesSlot = 19;
// The first array fills slots 19 to 34 and this one 35 to 50, the last slot of a full block. The
// index checks keep entry 16 from running into the neighbouring array.
constexpr int kPosterPagesDisplaySlot = 35;

}  // namespace

PPSettingGroup::PPSettingGroup(int slotCount)
    : m_nSlots(slotCount < 0           ? 0
               : slotCount > kMaxSlots ? kMaxSlots
                                       : slotCount) {}

LONG PPSettingGroup::GetSlot(int slot) const { return slot >= 0 && slot < m_nSlots ? m_slots[slot] : 0; }

int PPSettingGroup::SetSlot(int slot, LONG value) {
  if (slot >= 0 && slot < m_nSlots) m_slots[slot] = value;
  return 1;
}

float PPSettingGroup::GetCustomPaperLength() const { return std::bit_cast<float>(GetSlot(2)); }

float PPSettingGroup::GetCustomPaperWidth() const { return std::bit_cast<float>(GetSlot(3)); }

LONG PPSettingGroup::GetPosterPage(int index) const {
  return index >= 0 && index < kPosterPageEntries ? GetSlot(kPosterPagesSlot + index) : 0;
}

int PPSettingGroup::SetPosterPages(const LONG* pages) {
  if (!pages) return 1;
  for (int i = 0; i < kPosterPageEntries; ++i) SetSlot(kPosterPagesSlot + i, pages[i]);
  return 1;
}

LONG PPSettingGroup::GetPosterPageB(int index) const {
  return index >= 0 && index < kPosterPageEntries ? GetSlot(kPosterPagesDisplaySlot + index) : 0;
}

int PPSettingGroup::SetPosterPagesB(const LONG* pages) {
  if (!pages) return 1;
  for (int i = 0; i < kPosterPageEntries; ++i) SetSlot(kPosterPagesDisplaySlot + i, pages[i]);
  return 1;
}
