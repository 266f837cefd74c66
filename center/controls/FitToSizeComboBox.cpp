/*
 * Fills a combo box with print sizes whose item data are pointers to AIO_OUTPUT_SIZE records, so a
 * selection is read back as a size without parsing its text. A new paper code goes through
 * InitComboBox, which works out the printable area, empties the list and adds the photo sizes that
 * fit. The fit-to-page item points at the object held by m_pPaperOutputSize, the photo items at
 * the static table. Both must therefore outlive the items.
 */
#include "center/controls/FitToSizeComboBox.h"

#include "center/util/AIOBorderless.h"

#include <cstring>
#include <new>

namespace {

struct Paper {
  short code;
  float width;
  float height;
  bool borderless;
};

// Printable sizes in inches by paper code; any other code is Letter.
constexpr Paper kPapers[] = {
    {1, 8.5f, 11.0f, false},        {5, 8.5f, 14.0f, false},       {6, 5.5f, 8.5f, false},
    {7, 7.25f, 10.5f, false},       {9, 8.2677f, 11.6929f, false}, {11, 5.8268f, 8.2677f, false},
    {13, 7.1654f, 10.1181f, false}, {257, 3.0f, 5.0f, false},      {258, 4.0f, 6.0f, false},
    {266, 4.1339f, 5.8268f, false}, {271, 3.937f, 5.8268f, true},  {294, 3.5039f, 5.0f, false},
    {295, 5.0f, 7.0079f, false},    {296, 8.5f, 11.0f, true},      {297, 8.2677f, 11.6929f, true},
    {298, 5.8268f, 8.2677f, true},  {299, 4.1339f, 5.8268f, true}, {300, 3.937f, 5.8268f, false},
    {301, 4.0f, 6.0f, true},        {302, 3.5f, 5.0f, true},       {303, 5.0f, 7.0f, true},
    {304, 3.5039f, 5.0f, true},     {305, 5.0f, 7.0079f, true},    {306, 3.5f, 5.0f, false},
    {307, 5.0f, 7.0f, false},       {308, 8.5f, 14.0f, true},
};
// Code 0 is also the initial m_nPaperSize, so a box that was given no paper counts as Letter.
constexpr Paper kOtherPaper = {0, 8.5f, 11.0f, false};

const Paper& paperOf(short code) {
  for (const Paper& paper : kPapers)
    if (paper.code == code) return paper;
  return kOtherPaper;
}

// The photo sizes in list order; the items point at these records.
struct PhotoSize {
  UINT text;
  AIO_OUTPUT_SIZE size;
};
constexpr PhotoSize kPhotoSizes[] = {
    {24090, {8.0f, 10.0f}},   {24091, {5.0f, 7.0f}},     {24092, {4.0f, 6.0f}},      {24093, {4.0f, 5.0f}},
    {24094, {3.5f, 5.0f}},    {24095, {2.5f, 3.5f}},     {24096, {1.0f, 1.5f}},      {24097, {5.0f, 7.0079f}},
    {24098, {3.937f, 5.91f}}, {24099, {3.54f, 5.12f}},   {24100, {3.5039f, 5.0f}},   {24101, {1.18f, 1.574f}},
    {24102, {5.91f, 8.268f}}, {24103, {7.874f, 11.81f}}, {24104, {3.937f, 5.8268f}},
};

constexpr UINT kFitToPageText = 24105;
constexpr short kLetterPaperCode = 1, kLegalPaperCode = 5;
// The printer's margins when the paper is not printed borderless.
constexpr float kMarginHeight = 0.5667f;
constexpr float kLetterMarginWidth = 0.25f;
constexpr float kMarginWidth = 0.26666f;
// Items of larger sizes are no output size.
constexpr float kLargestWidth = 8.5f, kLargestHeight = 14.0f;

}  // namespace

CFitToSizeComboBox::CFitToSizeComboBox() = default;

CFitToSizeComboBox::~CFitToSizeComboBox() = default;

// Item order carries meaning: IsFitToPageSelected takes item 0 for fit to page, so the list must
// not be sorted by text.
void CFitToSizeComboBox::PreSubclassWindow() {
  ModifyStyle(CBS_SORT, 0);
  CAIOComboBox::PreSubclassWindow();
}

// Only stores the name. The margins change at the next refill, which SetPaperSize starts only for
// a code other than the current one.
void CFitToSizeComboBox::SetFriendlyName(const char* name) {
  if (!name) name = "";
  const std::size_t length = strnlen(name, sizeof m_szFriendlyName - 1);
  std::memcpy(m_szFriendlyName, name, length);
  m_szFriendlyName[length] = '\0';
}

// The table and the name are looked at first, so the edition is asked only when a printer is named
// and the paper itself is not a borderless one.
AIO_OUTPUT_SIZE CFitToSizeComboBox::GetOutputSizeBasedOnPaperSize() {
  const Paper& paper = paperOf(m_nPaperSize);
  AIO_OUTPUT_SIZE size{paper.width, paper.height};
  if (paper.borderless || m_szFriendlyName[0] == '\0') return size;
  CAIOBorderless borderless;
  short code = m_nPaperSize;
  if (borderless.CheckForBorderlessSize(code)) return size;
  size.height -= kMarginHeight;
  // Code 258 (4 x 6) becomes 3.73334 x 5.4333. An unknown code has Letter's size but takes the
  // general width margin, as the test is on the code.
  size.width -=
      (m_nPaperSize == kLetterPaperCode || m_nPaperSize == kLegalPaperCode) ? kLetterMarginWidth : kMarginWidth;
  return size;
}

void CFitToSizeComboBox::InitComboBox() {
  const AIO_OUTPUT_SIZE paper = GetOutputSizeBasedOnPaperSize();
  const bool disabled = (GetStyle() & WS_DISABLED) != 0;
  // Allocated before anything is touched: on failure the old list and the size it points at stay
  // whole.
  std::unique_ptr<AIO_OUTPUT_SIZE> replacement(new (std::nothrow) AIO_OUTPUT_SIZE(paper));
  if (!replacement) return;
  // This frees the size the old fit-to-page item points at, so the list has to be emptied before
  // an item is read again.
  m_pPaperOutputSize = std::move(replacement);
  ResetContent();
  if (m_bFitToPage) {
    const int index = InsertResourceString(0, kFitToPageText, 1, 1);
    if (index >= 0) SetItemData(index, reinterpret_cast<DWORD_PTR>(m_pPaperOutputSize.get()));
  }
  for (const PhotoSize& photo : kPhotoSizes) AddPhotoSize(photo.text, &photo.size);
  SetCurSel(0);
  if (disabled) ModifyStyle(0, WS_DISABLED);
}

// Needs m_pPaperOutputSize to be set. A photo exactly as large as the paper is still listed.
void CFitToSizeComboBox::AddPhotoSize(UINT id, const AIO_OUTPUT_SIZE* size) {
  // Sizes are not turned to fit.
  if (size->width > m_pPaperOutputSize->width || size->height > m_pPaperOutputSize->height) return;
  const int index = InsertResourceString(-1, id, 1, 1);
  if (index >= 0) SetItemData(index, reinterpret_cast<DWORD_PTR>(size));
}

void CFitToSizeComboBox::SetPaperSize(short paper) {
  if (paper == m_nPaperSize) return;
  m_nPaperSize = paper;
  InitComboBox();
}

AIO_OUTPUT_SIZE CFitToSizeComboBox::GetOutputSize() {
  const int selected = GetCurSel();
  if (selected < 0) return AIO_OUTPUT_SIZE{0, 0};
  const auto* size = reinterpret_cast<const AIO_OUTPUT_SIZE*>(GetItemData(selected));
  if (!size || size->width <= 0 || size->width > kLargestWidth || size->height <= 0 || size->height > kLargestHeight)
    return AIO_OUTPUT_SIZE{0, 0};
  return *size;
}

AIO_OUTPUT_SIZE CFitToSizeComboBox::GetPaperOutputSize() {
  return m_pPaperOutputSize ? *m_pPaperOutputSize : AIO_OUTPUT_SIZE{0, 0};
}

BOOL CFitToSizeComboBox::IsFitToPageSelected() { return m_bFitToPage && GetCurSel() == 0; }

// Compares floats exactly, so pass a size taken from this list or the same literals. When a photo
// is as large as the paper, fit to page wins because it comes first. Item 0 is selected on a miss
// too, so only the answer tells the two apart.
int CFitToSizeComboBox::SetCurSelection(AIO_OUTPUT_SIZE size) {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    const auto* item = reinterpret_cast<const AIO_OUTPUT_SIZE*>(GetItemData(i));
    if (item && item->width == size.width && item->height == size.height) {
      SetCurSel(i);
      return 1;
    }
  }
  SetCurSel(0);
  return 0;
}
