/*
 * Carries the print settings between a TZDEVMODE record and three groups of numbered slots for
 * paper, layout and quality, and starts the conflict checks on them. CopyFromDevMode fills the
 * groups, the settings are changed there, and CopyToDevMode writes them back into a record.
 * CheckConflicts hands the manager to PPConflictRules, which comes back through Ask for an answer
 * and through Repaint or Refresh to update the main dialog. The locale's default sizes are set in
 * the constructor, before a record is loaded.
 */
#include "ui/prefs/core/PPDevModeManager.h"

#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPConflictRules.h"
#include "ui/prefs/core/PPMainSheetView.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// The paper group's slots (the other groups are read by their accessors'
// slot numbers below).
enum PaperSlot : int {
  kPaperSource = 0,
  kPaperSize = 1,
  kPaperCustomLength = 2,
  kPaperCustomWidth = 3,
  kPaperUnits = 4,
  kPaperSavedMedia = 6,
  kPaperSavedSize = 7,
  kPaperDefaultBanner = 8,
  kPaperDefaultPlain = 9,
  kPaperDefaultEnvelope = 10,
  kPaperDefaultBorderless = 11,
  kPaperLoadedSource = 12,
  kPaperMedia = 13,
  kPaperMedia1 = 14,
  kPaperMedia2 = 15,
  kPaperUpdateMedia2 = 16,
  kPaperCategory = 17,
  kPaperExtra1 = 19,
  kPaperExtra2 = 20,
  kPaperRegion = 21,
};

enum LayoutSlot : int {
  kLayoutLoadedDuplex = 7,
  kLayoutPoster2x2 = 15,
  kLayoutPoster3x3 = 16,
  kLayoutPoster4x4 = 17,
};

// The quality group's slots in record order; 14 is a work slot.
constexpr LONG TZDEVMODE::*kQualityFields[] = {&TZDEVMODE::dmColorMode,
                                               &TZDEVMODE::dmOrientation,
                                               &TZDEVMODE::dmSaveOrientation,
                                               &TZDEVMODE::dmPrintQuality,
                                               &TZDEVMODE::dmSavePrintQuality,
                                               &TZDEVMODE::dmPrintInstructionSheet,
                                               &TZDEVMODE::dmCopies,
                                               &TZDEVMODE::dmSaveCopies,
                                               &TZDEVMODE::dmPageOrder,
                                               &TZDEVMODE::dmSavePageOrder,
                                               &TZDEVMODE::dmCollate,
                                               &TZDEVMODE::dmSaveCollate,
                                               &TZDEVMODE::dmHalftoning,
                                               &TZDEVMODE::dmAutoMedia,
                                               nullptr,
                                               &TZDEVMODE::dmAutoImageSharpening,
                                               &TZDEVMODE::dmClaimPrintMode,
                                               &TZDEVMODE::dmManualImageSharpeningValue};
// The position in the array is the slot number, and the load and save loops run to kQualitySlots;
// a length that differs would read past the end or drop fields.
static_assert(std::size(kQualityFields) == PPDevModeManager::kQualitySlots);

// The layout slots that travel to and from the record (besides the tiles).
struct LayoutField {
  int slot;
  LONG TZDEVMODE::*field;
};
// One table serves loading and saving, so the two directions stay in step. Slot 7 is missing
// because it is loaded separately, and 15 to 17 because they are worked out from the rows and
// columns.
constexpr LayoutField kLayoutFields[] = {
    {0, &TZDEVMODE::dmNupPages},         {1, &TZDEVMODE::dmPosterRows},
    {2, &TZDEVMODE::dmPosterColumns},    {3, &TZDEVMODE::dmJFOption},
    {8, &TZDEVMODE::dmNupPageBorders},   {9, &TZDEVMODE::dmColor},
    {10, &TZDEVMODE::dmDuplex},          {11, &TZDEVMODE::dmBookletSheetsPerBundle},
    {12, &TZDEVMODE::dmMirror},          {13, &TZDEVMODE::dmWebSmoothing},
    {14, &TZDEVMODE::dmPosterCropMarks}, {18, &TZDEVMODE::dmBookletBookScaled}};

// A custom length of the record (unsigned 1/300 inch) as the paper group's float.
LONG lengthSlot(LONG field) { return std::bit_cast<LONG>(static_cast<float>(static_cast<DWORD>(field))); }

// The float back as the record's whole number, cut towards zero; a value no
// record field can hold (negative, too large, not a number) is clamped.
LONG lengthField(float value) {
  // Written as a negated comparison so that a value that is not a number, for which >= is false,
  // also gives 0.
  if (!(value >= 0.0f)) return 0;
  // As a float the constant rounds up to 4294967296, so every smaller float fits a DWORD and the
  // cast below is defined; 3300.7 becomes 3300.
  if (value >= 4294967295.0f) return static_cast<LONG>(0xFFFFFFFFu);
  return static_cast<LONG>(static_cast<DWORD>(value));
}

}  // namespace

PPDevModeManager::PPDevModeManager() { SetLocaleDefaults(); }

void PPDevModeManager::SetLocaleDefaults() {
  const bool letter = prefs::IsLetterSizeLocale(prefs::UserLocaleText());
  m_lDefaultPlainSize = letter ? prefs::kPaperLetter : prefs::kPaperA4;
  m_lDefaultBannerSize = letter ? prefs::kBannerLetter : prefs::kBannerA4;
  m_lDefaultBorderlessSize = letter ? prefs::kBorderlessLetter : prefs::kBorderlessA4;
  // The defaults are held twice, as members and as paper slots. Loading a record replaces slot 9
  // with its saved size and leaves the member as set here.
  m_paper.SetSlot(kPaperDefaultPlain, m_lDefaultPlainSize);
  m_paper.SetSlot(kPaperDefaultBanner, m_lDefaultBannerSize);
  m_paper.SetSlot(kPaperDefaultEnvelope, letter ? prefs::kEnvelopeNo10 : prefs::kEnvelopeDL);
  m_paper.SetSlot(kPaperDefaultBorderless, m_lDefaultBorderlessSize);
}

void PPDevModeManager::SetCartridges(DWORD first, DWORD second) {
  m_dwCartridge1 = first;
  m_dwCartridge2 = second;
}

void PPDevModeManager::SetSerialNumber(const char* serialNumber) {
  std::memset(m_szSerialNumber, 0, sizeof m_szSerialNumber);
  if (serialNumber) std::memcpy(m_szSerialNumber, serialNumber, strnlen(serialNumber, sizeof m_szSerialNumber - 1));
}

bool PPDevModeManager::ConflictAnswered(int rule) const {
  // Rules are numbered from 1: rule 2 reads entry 1, and 0 or 11 gives false before the array is
  // touched.
  return rule >= 1 && rule <= kConflictRules && m_conflictAnswers[rule - 1] != 0;
}

int PPDevModeManager::CopyFromDevMode(const TZDEVMODE* record) {
  if (!record) return 1;
  // The name may fill all 256 bytes without a zero: at most 255 are taken.
  m_strPrinterName =
      CString(std::string(record->dmPrinterFriendlyName, strnlen(record->dmPrinterFriendlyName, 255)).c_str());
  m_lReturnState = record->dmReturnState;
  LoadPaperGroup(*record);
  LoadLayoutGroup(*record);
  LoadQualityGroup(*record);
  return 1;
}

// Returns the pointer it was given, null included. Record fields that are not written here keep
// their contents, so pass a record that already holds them.
TZDEVMODE* PPDevModeManager::CopyToDevMode(TZDEVMODE* record) {
  if (!record) return record;
  // Clearing the whole field removes the rest of a longer old name; with at most 255 bytes copied
  // the last of the 256 stays zero.
  std::memset(record->dmPrinterFriendlyName, 0, sizeof record->dmPrinterFriendlyName);
  const std::string name = static_cast<LPCSTR>(m_strPrinterName);
  std::memcpy(record->dmPrinterFriendlyName, name.data(), std::min<std::size_t>(name.size(), 255));
  record->dmReturnState = m_lReturnState;
  SaveLayoutGroup(*record);
  SavePaperGroup(*record);
  SaveQualityGroup(*record);
  return record;
}

void PPDevModeManager::LoadPaperGroup(const TZDEVMODE& record) {
  m_paper.SetSlot(kPaperSource, record.dmDefaultSource);
  // A second copy of the source that SavePaperGroup does not write back, so it can hold what was
  // loaded while slot 0 changes.
  m_paper.SetSlot(kPaperLoadedSource, record.dmDefaultSource);
  m_paper.SetSlot(kPaperSize, record.dmPaperSize);
  // The slot holds the bits of a float in a LONG: 3300 from the record (11 inches) is stored as
  // 0x454E4000. Reading the slot as a plain number gives a wrong length.
  m_paper.SetSlot(kPaperCustomLength, lengthSlot(record.dmCustomPaperLength));
  m_paper.SetSlot(kPaperCustomWidth, lengthSlot(record.dmCustomPaperWidth));
  m_paper.SetSlot(kPaperUnits, record.dmCustomPaperUnits);
  m_paper.SetSlot(kPaperSavedMedia, record.dmSaveMediaType);
  m_paper.SetSlot(kPaperSavedSize, record.dmSavePaperSize1);
  m_paper.SetSlot(kPaperDefaultPlain, record.dmSavePaperSize1);
  m_paper.SetSlot(kPaperMedia, record.dmMediaType);
  m_paper.SetSlot(kPaperMedia1, record.dmMediaType1);
  m_paper.SetSlot(kPaperMedia2, record.dmMediaType2);
  m_paper.SetSlot(kPaperUpdateMedia2, record.dmUpdateMediaType2);
  m_paper.SetSlot(kPaperCategory, record.dmPaperCategory);
  m_paper.SetSlot(kPaperExtra1, record.dmExtraPaperValue1);
  m_paper.SetSlot(kPaperExtra2, record.dmExtraPaperValue2);
  m_paper.SetSlot(kPaperRegion, record.dmRegion);
}

void PPDevModeManager::SavePaperGroup(TZDEVMODE& record) const {
  record.dmDefaultSource = m_paper.GetSlot(kPaperSource);
  record.dmPaperSize = m_paper.GetSlot(kPaperSize);
  // Turns the float back into whole units. Lengths up to 16777216 survive loading and saving
  // unchanged; above that a float cannot hold each whole number.
  record.dmCustomPaperLength = lengthField(m_paper.GetCustomPaperLength());
  record.dmCustomPaperWidth = lengthField(m_paper.GetCustomPaperWidth());
  record.dmCustomPaperUnits = m_paper.GetSlot(kPaperUnits);
  record.dmSaveMediaType = m_paper.GetSlot(kPaperSavedMedia);
  record.dmSavePaperSize1 = m_paper.GetSlot(kPaperSavedSize);
  record.dmMediaType = m_paper.GetSlot(kPaperMedia);
  record.dmMediaType1 = m_paper.GetSlot(kPaperMedia1);
  record.dmMediaType2 = m_paper.GetSlot(kPaperMedia2);
  record.dmUpdateMediaType2 = m_paper.GetSlot(kPaperUpdateMedia2);
  record.dmPaperCategory = m_paper.GetSlot(kPaperCategory);
  record.dmExtraPaperValue1 = m_paper.GetSlot(kPaperExtra1);
  record.dmExtraPaperValue2 = m_paper.GetSlot(kPaperExtra2);
  record.dmRegion = m_paper.GetSlot(kPaperRegion);
}

void PPDevModeManager::LoadLayoutGroup(const TZDEVMODE& record) {
  for (const LayoutField& each : kLayoutFields) m_layout.SetSlot(each.slot, record.*each.field);
  m_layout.SetSlot(kLayoutLoadedDuplex, record.dmDuplex);
  m_layout.SetPosterPages(record.dmPosterPages);
  m_layout.SetPosterPagesB(record.dmPosterPagesDisplay);
  // The poster size flags follow the rows and columns once a tile is chosen;
  // a size other than 2x2, 3x3 or 4x4 leaves them as they were.
  bool anyTile = false;
  for (LONG tile : record.dmPosterPages) anyTile = anyTile || tile == 1;
  if (!anyTile) {
    for (int slot : {kLayoutPoster2x2, kLayoutPoster3x3, kLayoutPoster4x4}) m_layout.SetSlot(slot, 0);
    return;
  }
  if (record.dmPosterRows != record.dmPosterColumns) return;
  const LONG size = record.dmPosterRows;
  if (size < 2 || size > 4) return;
  // Exactly one flag ends as 1: a 3x3 poster writes 0, 1, 0.
  m_layout.SetSlot(kLayoutPoster2x2, size == 2 ? 1 : 0);
  m_layout.SetSlot(kLayoutPoster3x3, size == 3 ? 1 : 0);
  m_layout.SetSlot(kLayoutPoster4x4, size == 4 ? 1 : 0);
}

void PPDevModeManager::SaveLayoutGroup(TZDEVMODE& record) const {
  for (const LayoutField& each : kLayoutFields) record.*each.field = m_layout.GetSlot(each.slot);
  // Both tile arrays are copied back; the size flags are not, as a load works them out again from
  // the rows and columns.
  for (int i = 0; i < PPSettingGroup::kPosterPageEntries; ++i) {
    record.dmPosterPages[i] = m_layout.GetPosterPage(i);
    record.dmPosterPagesDisplay[i] = m_layout.GetPosterPageB(i);
  }
}

void PPDevModeManager::LoadQualityGroup(const TZDEVMODE& record) {
  // Slot 14 has no field in the table, so the null test keeps it from being loaded; the save loop
  // skips it likewise.
  for (int slot = 0; slot < kQualitySlots; ++slot)
    if (kQualityFields[slot]) m_quality.SetSlot(slot, record.*kQualityFields[slot]);
}

void PPDevModeManager::SaveQualityGroup(TZDEVMODE& record) const {
  for (int slot = 0; slot < kQualitySlots; ++slot)
    if (kQualityFields[slot]) record.*kQualityFields[slot] = m_quality.GetSlot(slot);
}

// The write comes first because the rules read the groups; an answer may then change the slot
// again, so it need not hold value on return.
void PPDevModeManager::SetSlotChecked(PPSettingGroup& group, int slot, LONG value) {
  group.SetSlot(slot, value);
  CheckConflicts();
}

int PPDevModeManager::CheckConflicts() {
  // Lets settings be filled in without questions; the result is 1 in either case.
  if (!m_bChecksEnabled) return 1;
  PPConflictRules::Check(*this);
  return 1;
}

int PPDevModeManager::OnQualityCommand() { return PPConflictRules::QualityCommand(*this); }

int PPDevModeManager::Ask(const PPConflictQuestion& question) {
  // A set asker replaces the dialog altogether, and its number goes back to the rules unchanged.
  if (m_asker) return m_asker(question);
  CString texts[4];
  for (int i = 0; i < 4; ++i) texts[i].LoadString(question.texts[i]);
  m_conflictDlg.SetTexts(texts[0], texts[1], texts[2], texts[3]);
  if (question.secondArrangement) m_conflictDlg.SetKind(1);
  return static_cast<int>(m_conflictDlg.DoModal());
}

void PPDevModeManager::Repaint() {
  // Without a main dialog the rules still change the settings and nothing is redrawn.
  if (m_pMainDialog) m_pMainDialog->RepaintAll();
}

void PPDevModeManager::Refresh() {
  if (m_pMainDialog) m_pMainDialog->UpdateMediaButton();
}
