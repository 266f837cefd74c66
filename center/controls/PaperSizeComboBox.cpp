/*
 * Lists papers by kind and converts between borderless and standard paper codes. Initialize stores
 * the kind and the name flag, then InitComboBox rebuilds the list and selects the locale's paper,
 * so an earlier choice is lost with each refill. Each item carries its standard code as item data,
 * which both the search for a paper and GetPaperSize read. The window must exist before Initialize
 * is called, as it changes the style and adds items.
 */
#include "center/controls/PaperSizeComboBox.h"

#include "center/util/AIOLocale.h"

namespace {

// A paper of the list: its long and short text and its code.
struct PaperEntry {
  UINT longText;
  UINT shortText;
  short code;
};

constexpr PaperEntry kLetter = {24111, 24126, 1};
constexpr PaperEntry kA4 = {24112, 24127, 9};
constexpr PaperEntry kLegal = {24113, 24128, 5};
constexpr PaperEntry kExecutive = {24114, 24129, 7};
constexpr PaperEntry kIndexCard = {24115, 24130, 257};
constexpr PaperEntry k4x6 = {24116, 24131, 258};
constexpr PaperEntry kB5 = {24117, 24132, 13};
constexpr PaperEntry kA5 = {24118, 24133, 11};
constexpr PaperEntry kStatement = {24119, 24134, 6};
constexpr PaperEntry kA6 = {24120, 24135, 266};
constexpr PaperEntry kL = {24122, 24137, 294};
constexpr PaperEntry k2L = {24123, 24138, 295};
constexpr PaperEntry k35x5 = {24124, 24139, 306};
constexpr PaperEntry k5x7 = {24125, 24140, 307};

// After Letter, by list kind.
constexpr PaperEntry kOfficePapers[] = {kA4};
constexpr PaperEntry kPhotoPapers[] = {kA4, k4x6, kA6, kL, k2L, kA5, k35x5, k5x7};
constexpr PaperEntry kAllPapers[] = {kLegal,     kExecutive, kIndexCard, k4x6, kA4,   kB5, kA5,
                                     kStatement, kA6,        kL,         k2L,  k35x5, k5x7};
constexpr int kOfficeKind = 3, kPhotoKind = 2;

// A borderless code and its standard paper.
struct BorderlessPair {
  short borderless;
  short standard;
};
// Each code stands once in its column, so the two lookups undo each other: 301 gives 258 and 258
// gives 301. With a repeated code the first pair would win.
constexpr BorderlessPair kBorderlessPairs[] = {{271, 300}, {296, 1},   {297, 9},   {298, 11},  {299, 266}, {301, 258},
                                               {302, 306}, {303, 307}, {304, 294}, {305, 295}, {308, 5}};

constexpr short kLetterCode = 1, kA4Code = 9;
constexpr int kInches = 1;

short localePaper() { return CAIOLocale::GetDefaultUnits() == kInches ? kLetterCode : kA4Code; }

// The first item of that paper, or -1.
int indexOfPaper(const CComboBox& box, short paper) {
  const int count = box.GetCount();
  for (int i = 0; i < count; ++i)
    if (static_cast<short>(box.GetItemData(i)) == paper) return i;
  return -1;
}

}  // namespace

CPaperSizeComboBox::CPaperSizeComboBox() = default;

CPaperSizeComboBox::~CPaperSizeComboBox() = default;

void CPaperSizeComboBox::Initialize(int kind, int longNames) {
  m_nListKind = kind;
  m_bLongNames = longNames;
  // Sorting has to be off before the list is filled, or the papers would lose the order of the
  // tables.
  ModifyStyle(CBS_SORT, 0);
  InitComboBox();
}

void CPaperSizeComboBox::AddPaperSize(UINT longText, UINT shortText, short paper) {
  const int index = InsertResourceString(-1, m_bLongNames ? longText : shortText, 1, 1);
  // Going through unsigned short keeps a negative code from being sign-extended: -2 is stored as
  // 65534, and the casts to short on reading give -2 again.
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(static_cast<unsigned short>(paper)));
}

void CPaperSizeComboBox::InitComboBox() {
  ResetContent();
  auto add = [this](const PaperEntry& entry) { AddPaperSize(entry.longText, entry.shortText, entry.code); };
  // Letter heads the list of every kind, which makes 2 items for kind 3, 9 for kind 2 and 14
  // otherwise.
  add(kLetter);
  if (m_nListKind == kOfficeKind) {
    for (const PaperEntry& entry : kOfficePapers) add(entry);
  } else if (m_nListKind == kPhotoKind) {
    for (const PaperEntry& entry : kPhotoPapers) add(entry);
  } else {
    for (const PaperEntry& entry : kAllPapers) add(entry);
  }
  SetDefaultSelection();
}

void CPaperSizeComboBox::SetDefaultSelection() { SetCurSel(indexOfPaper(*this, localePaper())); }

short CPaperSizeComboBox::BorderlessToStandard(short paper) {
  for (const BorderlessPair& pair : kBorderlessPairs)
    if (pair.borderless == paper) return pair.standard;
  return paper;
}

short CPaperSizeComboBox::StandardToBorderless(short paper) {
  for (const BorderlessPair& pair : kBorderlessPairs)
    if (pair.standard == paper) return pair.borderless;
  return paper;
}

int CPaperSizeComboBox::SetCurSelection(short paper) {
  // 301 becomes 258 and is found. 271 becomes 300, which none of the lists holds, so the locale's
  // paper is selected and the answer is 0.
  const int index = indexOfPaper(*this, BorderlessToStandard(paper));
  if (index >= 0) {
    SetCurSel(index);
    return 1;
  }
  SetDefaultSelection();
  return 0;
}

short CPaperSizeComboBox::GetPaperSize(int borderless) {
  const int selected = GetCurSel();
  const short paper = selected >= 0 ? static_cast<short>(GetItemData(selected)) : localePaper();
  // A code without a pair comes back as it is: 13 stays 13, while 9 becomes 297.
  return borderless ? StandardToBorderless(paper) : paper;
}
