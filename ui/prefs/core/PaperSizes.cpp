/*
 * Holds the size lists as constant tables and tells whether a paper code belongs to any known
 * family. The lists are handed out as views of static storage, so callers may keep them and
 * nothing is copied. The code check looks at the tables first and then asks the envelope lookups,
 * without regard to options.
 */
#include "ui/prefs/core/PaperSizes.h"

#include "ui/prefs/core/EnvelopeSizes.h"

namespace prefs {
namespace {

// The last two numbers are the landscape and the portrait picture, in that order; the custom size
// uses 5081 for both.
constexpr PaperSize kPlainSizes[] = {
    {"IDO_PS_LETTER", 63, 1, 5079, 5098},      {"IDO_PS_LEGAL", 64, 5, 5080, 5097},
    {"IDO_PS_EXECUTIVE", 65, 7, 5086, 5094},   {"IDO_PS_INDEXCARD", 66, 257, 5088, 5096},
    {"IDO_PS_POSTCARD", 67, 258, 5089, 5090},  {"IDO_PS_A4", 68, 9, 5082, 5099},
    {"IDO_PS_B5", 69, 13, 5085, 5093},         {"IDO_PS_A5", 70, 11, 5083, 5091},
    {"IDO_PS_STATEMENT", 97, 6, 5298, 5297},   {"IDO_PS_A6CARD", 71, 266, 5084, 5092},
    {"IDO_PS_HAGAKI", 72, 300, 5087, 5095},    {"IDO_PS_EKPH11", 429, 293, 5083, 5091},
    {"IDO_PS_L", 453, 294, 5369, 5368},        {"IDO_PS_2L", 455, 295, 5373, 5370},
    {"IDO_PS_312X5", 498, 306, 5369, 5368},    {"IDO_PS_5X7", 499, 307, 5373, 5370},
    {"IDO_PS_CUSTOMSIZE", 73, 256, 5081, 5081}};
constexpr PaperSize kBannerSizes[] = {{"IDO_BS_LETTER", 114, 274, 5079, 5098}, {"IDO_BS_A4", 115, 275, 5082, 5099}};
constexpr PaperSize kBorderlessSizes[] = {
    {"IDO_E2ES_LETTER", 462, 296, 5079, 5098}, {"IDO_E2ES_LEGAL", 540, 308, 5082, 5099},
    {"IDO_E2ES_A4", 464, 297, 5082, 5099},     {"IDO_E2ES_A5", 466, 298, 5083, 5091},
    {"IDO_E2ES_A6", 468, 299, 5084, 5092},     {"IDO_E2ES_4X6", 472, 301, 5089, 5090},
    {"IDO_E2ES_312X5", 474, 302, 5369, 5368},  {"IDO_E2ES_5X7", 476, 303, 5373, 5370},
    {"IDO_E2ES_L", 478, 304, 5369, 5368},      {"IDO_E2ES_2L", 480, 305, 5373, 5370},
    {"IDO_E2ES_HAGAKI", 470, 271, 5087, 5095}};
constexpr PaperSize kShortSizes[] = {{"IDO_PS_LETTER", 63, 1, 5079, 5098}, {"IDO_PS_A4", 68, 9, 5082, 5099}};

}  // namespace

std::span<const PaperSize> PlainPaperSizes() { return kPlainSizes; }
std::span<const PaperSize> BannerPaperSizes() { return kBannerSizes; }
std::span<const PaperSize> BorderlessPaperSizes() { return kBorderlessSizes; }
std::span<const PaperSize> ShortPaperSizes() { return kShortSizes; }

bool IsKnownPaperSize(LONG code) {
  // The range is needed for 291 and 292, which stand in no table here; 293 is also a plain size.
  if (code == kCustomPaperSize || (code >= kFirstPhotoCardSize && code <= kLastPhotoCardSize)) return true;
  // The short list is left out because its codes, 1 and 9, are both plain sizes.
  for (auto table : {PlainPaperSizes(), BannerPaperSizes(), BorderlessPaperSizes()})
    for (const PaperSize& size : table)
      if (size.code == code) return true;
  return IsJapaneseEnvelope(code) || IsWesternEnvelope(code);
}

}  // namespace prefs
