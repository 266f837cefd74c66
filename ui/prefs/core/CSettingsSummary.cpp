/*
 * Translates the current settings into the summary's texts and pictures and shows them. Of reads
 * the setting slots and fills a PPSummary with string and bitmap ids; TextsOf turns the string ids
 * into six lines, and Paint draws three pictures and updates six controls. Tables hold much of the
 * mapping from setting values to ids, and an id of 0 has a meaning of its own: a custom size for
 * the paper text, no picture for an icon. Attach has to run before Paint, which does nothing
 * without a dialog.
 */
#include "ui/prefs/core/CSettingsSummary.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/PrefsStrings.h"
#include "ui/prefs/pages/PaperCategories.h"

#include <cmath>

namespace {

using namespace pp::slots;

constexpr LONG kTransparency = 263;

// One row serves both colour settings: quality -4 shows text 338 either way, with bitmap 5321 for
// colour 2 and 5322 for colour 1.
struct QualityRow {
  LONG quality;
  UINT textGrey, iconGrey, textColour, iconColour;  // dmColor 2, dmColor 1
};
// Any other colour setting shows string 33 with bitmap 5075, except draft.
constexpr QualityRow kQuality[] = {
    {-3, IDS_QUALITY_BEST, 5074, IDS_QUALITY_BEST, 5078},
    {-4, 338, 5321, 338, 5322},
    {-2, 320, 5073, 320, 5077},
    {-1, 33, 5076, 33, 5075},
    {-99, 504, 5386, 504, 5386},
};

// A transparency of 0 keeps the orientation's picture for that media too. A text of 0, as for size
// 256, asks for the dimensions to be written out instead of a name.
struct PaperRow {
  LONG size;
  UINT portrait, landscape, transparency, text;
};
// Sizes may share pictures and differ in text: 274 uses the bitmaps of size 1 with text 114.
constexpr PaperRow kPaper[] = {
    {1, 5173, 5172, 5361, 349}, {5, 5171, 5168, 0, 350},   {6, 5299, 5300, 0, 357},   {7, 5175, 5177, 0, 351},
    {9, 5179, 5180, 5358, 354}, {11, 5183, 5185, 0, 356},  {13, 5182, 5184, 0, 355},  {19, 5169, 5170, 0, 361},
    {20, 5206, 5207, 0, 362},   {27, 5194, 5204, 0, 363},  {28, 5201, 5200, 0, 364},  {31, 5203, 5202, 0, 365},
    {34, 5197, 5196, 0, 355},   {37, 5195, 5205, 0, 366},  {38, 5192, 5193, 0, 360},  {256, 5186, 5188, 0, 0},
    {257, 5174, 5176, 0, 352},  {258, 5181, 5178, 0, 353}, {264, 5199, 5198, 0, 367}, {266, 5187, 5189, 0, 358},
    {271, 5191, 5190, 0, 471},  {274, 5173, 5172, 0, 114}, {275, 5179, 5180, 0, 115}, {284, 5337, 5349, 0, 404},
    {285, 5339, 5338, 0, 406},  {286, 5341, 5340, 0, 408}, {287, 5343, 5342, 0, 411}, {288, 5345, 5344, 0, 412},
    {289, 5347, 5346, 0, 414},  {290, 5336, 5348, 0, 416}, {291, 5362, 5362, 0, 426}, {292, 5359, 5359, 0, 428},
    {293, 5360, 5360, 0, 430},  {294, 5375, 5374, 0, 454}, {295, 5372, 5371, 0, 456}, {296, 5173, 5172, 0, 463},
    {297, 5179, 5180, 0, 465},  {298, 5183, 5185, 0, 467}, {299, 5187, 5189, 0, 469}, {300, 5191, 5190, 0, 359},
    {301, 5181, 5178, 0, 473},  {302, 5375, 5374, 0, 475}, {303, 5372, 5371, 0, 477}, {304, 5375, 5374, 0, 479},
    {305, 5372, 5371, 0, 481},  {306, 5375, 5374, 0, 498}, {307, 5372, 5371, 0, 499}, {308, 5171, 5168, 0, 541},
};
constexpr UINT kOtherPaperText = 349;

// Regional photo media: the text for region 2, region 3, any other region,
// and without regional media.
struct RegionalMedia {
  // A row with a plain text of 0 has to be marked as regional always, because that 0 would
  // otherwise be returned as a string id.
  LONG media;
  UINT region2, region3, other, plain;
  bool always;  // regional whatever the edition says
};
constexpr RegionalMedia kRegional[] = {
    {265, 521, 525, 517, 542, false},
    {266, 522, 526, 518, 543, false},
    {267, 523, 527, 519, 0, true},
    {268, 524, 528, 520, 0, true},
};

// The columns stand for 2, 3 and 4 pages per sheet, and the last one for any other number.
constexpr UINT kNupIcons[3][4] = {
    {5151, 5152, 5153, 5154},  // both sides, short edge
    {5163, 5148, 5149, 5150},  // both sides, long edge
    {5155, 5156, 5157, 5158},  // one side
};

QzvProduct& product() { return PrefsLibrary::Instance().Product(); }

void quality(PPDevModeManager& manager, PPSummary& summary) {
  const LONG print = manager.Quality().GetSlot(kQualityPrint);
  const LONG colour = manager.Layout().GetSlot(kLayoutColor);
  // These defaults stay when no row matches, and also when the colour setting is neither 1 nor 2.
  // Quality -99 is the exception: it takes its row under any colour setting.
  summary.qualityText = 33;
  summary.qualityIcon = 5075;
  for (const QualityRow& row : kQuality) {
    if (row.quality != print) continue;
    if (colour == 2) {
      summary.qualityText = row.textGrey;
      summary.qualityIcon = row.iconGrey;
    } else if (colour == 1 || print == -99) {
      summary.qualityText = row.textColour;
      summary.qualityIcon = row.iconColour;
    }
  }
}

void paper(PPDevModeManager& manager, PPSummary& summary) {
  const LONG size = manager.Paper().GetSlot(kPaperSize);
  const bool portrait = manager.Quality().GetSlot(kQualityOrientation) == 1;
  // A size missing from the table keeps this text and an icon of 0, so Paint draws no paper
  // picture for it.
  summary.paperText = kOtherPaperText;
  summary.paperIcon = 0;
  for (const PaperRow& row : kPaper) {
    if (row.size != size) continue;
    summary.paperText = row.text;
    summary.paperIcon = portrait ? row.portrait : row.landscape;
    // The special picture replaces the one chosen by orientation: size 9 in portrait has 5179, but
    // with transparency media it has 5358.
    if (row.transparency && manager.Paper().GetSlot(kPaperMedia) == kTransparency) summary.paperIcon = row.transparency;
  }
  summary.orientationText = portrait ? 493 : 494;
}

UINT media(PPDevModeManager& manager) {
  const LONG type = manager.Paper().GetSlot(kPaperMedia);
  // Either value of the setting, 1 or 2, counts as automatic media sensing.
  const bool automatic = product().CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1) ||
                         product().CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 2);
  // Type 257 reads as automatic just when sensing is offered and the paper source is not 2.
  // Otherwise it matches nothing below and ends at the general text 108.
  if (type == 257 && manager.Paper().GetSlot(kPaperSource) != 2 && automatic) return 492;
  switch (type) {
    case 2:
      return 311;
    case 3:
      return 109;
    case 258:
      return 312;
    case 261:
      return 113;
    case 262:
      return 319;
    case 263:
      return 424;
    default:
      break;
  }
  const LONG region = manager.Paper().GetSlot(kPaperRegion);
  for (const RegionalMedia& row : kRegional) {
    if (row.media != type) continue;
    // Media 265 gives 542 while the product setting is off; with it on, region 3 gives 525. Media
    // 267 ignores the setting, so region 2 gives 523 in both cases.
    if (!row.always && !product().CompareSetting("IDO_REGION_PHOTO_MEDIA", 1)) return row.plain;
    return region == 2 ? row.region2 : region == 3 ? row.region3 : row.other;
  }
  return 108;
}

void layout(PPDevModeManager& manager, PPSummary& summary) {
  PPSettingGroup& group = manager.Layout();
  const LONG jf = group.GetSlot(kLayoutJFOption);
  const LONG category = manager.Paper().GetSlot(kPaperCategory);
  const bool landscape = manager.Quality().GetSlot(kQualityOrientation) == 2;
  const LONG duplex = group.GetSlot(kLayoutDuplex);
  // The order of these branches is a ranking, since several settings can be on together. A poster
  // hides a banner, a banner hides borderless, and mirror printing hides the pages per sheet.
  if (jf == 4) {
    const LONG rows = group.GetSlot(kLayoutPosterRows);
    const LONG columns = group.GetSlot(kLayoutPosterColumns);
    // Only 2 by 2 and 3 by 3 posters have their own pictures; a mixed one such as 2 by 3 gets
    // 5147.
    summary.layoutIcon = rows == 2 && columns == 2 ? 5161 : rows == 3 && columns == 3 ? 5162 : 5147;
    summary.layoutText = 321;
  } else if (category & prefs::kBannerCategory) {
    // Banner and borderless paper write the orientation text again, so this function has to run
    // after paper.
    summary.orientationText = landscape ? 494 : 493;
    summary.layoutIcon = landscape ? 5159 : 5160;
    summary.layoutText = 322;
  } else if (category & prefs::kBorderlessCategory) {
    summary.orientationText = landscape ? 494 : 493;
    summary.layoutIcon = landscape ? 5390 : 5391;
    summary.layoutText = 505;
  } else if (group.GetSlot(kLayoutMirror) == 1) {
    summary.layoutIcon = 5164;
    summary.layoutText = 324;
  } else if (jf == 2) {
    summary.layoutIcon = 5165;
    summary.layoutText = 325;
  } else if (jf == 1) {
    // Duplex 2 with 3 pages gives row 1 and column 1, which is bitmap 5148. With 6 pages the
    // column is 3 and the bitmap 5150.
    const int row = duplex == 3 ? 0 : duplex == 2 ? 1 : 2;
    const LONG pages = group.GetSlot(kLayoutNup);
    const int column = pages >= 2 && pages <= 4 ? static_cast<int>(pages - 2) : 3;
    summary.layoutIcon = kNupIcons[row][column];
    summary.layoutText = 326;
  } else {
    // Plain one-sided printing has no layout picture; the 0 makes Paint skip it.
    summary.layoutIcon = duplex == 3 ? 5072 : duplex == 2 ? 5071 : 0;
    summary.layoutText = 32;
  }
  summary.duplexText = duplex == 3 ? 328 : duplex == 2 ? 327 : 30;
}

// The custom size's dimensions; sizes below the smallest custom size (3 by
// 5 inches) read as Letter.
std::string customSize(PPDevModeManager& manager) {
  PPSettingGroup& paper = manager.Paper();
  // Zero and negative values become 0 before the conversion to an unsigned type, where a negative
  // number would turn into a huge size. The 0 then falls under the minimum below.
  auto dimension = [](float value) { return value > 0 ? static_cast<DWORD>(std::lround(value)) : 0u; };
  DWORD width = dimension(paper.GetCustomPaperWidth());
  DWORD length = dimension(paper.GetCustomPaperLength());
  // Dimensions are in 300ths of an inch: 900 by 1500 is 3 by 5 inches, and 2550 by 3300 is 8.5 by
  // 11. One side that is too small replaces both, so 1200 by 1400 also reads as Letter.
  if (width < 900 || length < 1500) {
    width = 2550;
    length = 3300;
  }
  const LONG units = paper.GetSlot(kPaperUnits);
  return CustomSizeText(width, length, units,
                        PreferencesText(units == 2 ? IDS_UNIT_MILLIMETRES : IDS_UNIT_INCHES, nullptr));
}

constexpr UINT kIconIds[3] = {IDC_SUMMARY_QUALITY_ICON, IDC_SUMMARY_PAPER_ICON, IDC_SUMMARY_LAYOUT_ICON};
constexpr COLORREF kTransparent = 0x00FF00;

}  // namespace

// The order of the calls counts: layout may overwrite the orientation text that paper has set.
PPSummary CSettingsSummary::Of(PPDevModeManager& manager) {
  PPSummary summary;
  quality(manager, summary);
  paper(manager, summary);
  summary.mediaText = media(manager);
  layout(manager, summary);
  return summary;
}

CSettingsSummary::Lines CSettingsSummary::TextsOf(PPDevModeManager& manager) {
  const PPSummary summary = Of(manager);
  const auto text = [](UINT id) { return PreferencesText(id, nullptr); };
  // The lines have to stay in the order of kValueIds in Paint, which pairs them with the controls
  // by index.
  return {text(summary.qualityText),
          text(summary.mediaText),
          summary.paperText ? text(summary.paperText) : customSize(manager),
          text(summary.orientationText),
          text(summary.layoutText),
          text(summary.duplexText)};
}

std::string CSettingsSummary::FitTextToWidth(const std::string& text, int width, int textWidth,
                                             const std::function<int(const std::string&)>& widthOf) {
  // Four units of width are kept free. In a width of 60, a text of up to 55 is returned whole.
  if (textWidth + 4 < width) return text;
  // An empty text has to leave here, because size() - 1 would wrap around to a huge number in the
  // loop below.
  if (text.size() <= 1) return text + "...";
  const int dots = widthOf("...");
  // Cutting one character at a time from the end finds the longest beginning that fits. With a
  // width of 60 and dots of 9, the first cut measuring 47 or less is taken.
  for (std::size_t n = text.size() - 1; n >= 1; --n) {
    const std::string cut = text.substr(0, n);
    if (dots + widthOf(cut) + 4 <= width) return cut + "...";
  }
  // Even one character with the dots is too wide here, so the result may exceed the width; the
  // caller still gets something to show.
  return text.substr(0, 1) + "...";
}

void CSettingsSummary::Attach(CWnd* dialog) {
  m_pDialog = dialog;
  constexpr UINT kCaptions[6][2] = {{5076, 4}, {5078, 6}, {5080, 7}, {5082, 19}, {5084, 8}, {5086, 447}};
  for (const auto& caption : kCaptions) {
    CString text;
    text.LoadString(caption[1]);
    dialog->SetDlgItemText(static_cast<int>(caption[0]), text);
  }
  for (int i = 0; i < 3; ++i) {
    // Icons with an id of 0 are skipped in Paint, so 0 differs from any icon drawn there and makes
    // the first Paint load its bitmap.
    m_shownIcons[i] = 0;
    // A control the dialog lacks leaves its icon without a window, and Paint tests for that.
    if (dialog->GetDlgItem(static_cast<int>(kIconIds[i]))) m_icons[i].SubclassDlgItem(kIconIds[i], dialog);
  }
}

void CSettingsSummary::Paint(PPDevModeManager& manager, CDC* memory, CFont* font) {
  if (!m_pDialog) return;
  const PPSummary summary = Of(manager);
  const UINT icons[3] = {summary.qualityIcon, summary.paperIcon, summary.layoutIcon};
  HINSTANCE bitmaps = PrefsLibrary::Instance().BitmapLibrary();
  for (int i = 0; i < 3; ++i) {
    if (!m_icons[i].m_hWnd || !icons[i]) continue;
    // A bitmap is set up again just when its id changes. An icon that was skipped for a while
    // keeps its old id and needs no new setup if the same picture returns.
    if (icons[i] != m_shownIcons[i]) {
      m_icons[i].Initialize(icons[i], kTransparent, CTransStaticBmp::InParent, bitmaps);
      m_shownIcons[i] = icons[i];
    }
    m_icons[i].DrawBmp(memory);
  }

  const Lines lines = TextsOf(manager);
  constexpr UINT kValueIds[6] = {IDC_SUMMARY_QUALITY,     IDC_SUMMARY_MEDIA,  IDC_SUMMARY_PAPER,
                                 IDC_SUMMARY_ORIENTATION, IDC_SUMMARY_LAYOUT, IDC_SUMMARY_DUPLEX};
  // Widths depend on the font selected into the device context, so it is selected before
  // measuring. Without a font, the one already selected is used.
  CFont* previous = font ? memory->SelectObject(font) : nullptr;
  const auto widthOf = [memory](const std::string& text) {
    return memory->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
  };
  for (int i = 0; i < 6; ++i) {
    CWnd* value = m_pDialog->GetDlgItem(static_cast<int>(kValueIds[i]));
    if (!value) continue;
    CRect place;
    value->GetClientRect(&place);
    const std::string fitted = FitTextToWidth(lines[i], place.Width(), widthOf(lines[i]), widthOf);
    CString shown;
    value->GetWindowText(shown);
    // Only a changed text is set: setting one repaints its control.
    if (fitted != static_cast<LPCSTR>(shown)) value->SetWindowText(fitted.c_str());
  }
  // The context belongs to the caller, so its earlier font is put back.
  if (previous) memory->SelectObject(previous);
}
