/*
 * Answers questions about envelope sizes from two constant tables, one with the option, name and
 * list picture of a size, the other with its dialog bitmaps. Both carry the paper size number, so
 * a new envelope needs a row in each. The number range of the Japanese sizes decides the
 * orientation and keeps them out of the western group.
 */
#include "ui/prefs/core/EnvelopeSizes.h"

#include "ui/prefs/core/PrefsLibrary.h"

#include <iterator>

namespace {

// The order of the rows is the order in which OfferedEnvelopes returns them.
constexpr EnvelopeSize kEnvelopes[] = {
    {"IDO_ES_634", 74, 38, 5101},
    {"IDO_ES_NUM9", 75, 19, 5100},
    {"IDO_ES_NUM10", 76, 20, 5103},
    {"IDO_ES_DL", 77, 27, 5108},
    {"IDO_ES_C5", 78, 28, 5106},
    {"IDO_ES_C6", 79, 31, 5107},
    {"IDO_ES_B5", 80, 34, 5104},
    {"IDO_ES_734", 81, 37, 5102},
    {"IDO_ES_BARONIAL", 82, 264, 5105},
    {"IDO_ES_CHOKEI3", 403, 284, 5353},
    {"IDO_ES_CHOKEI4", 405, 285, 5351},
    {"IDO_ES_CHOKEI40", 407, 286, 5352},
    {"IDO_ES_KAKUGATA3", 409, 287, 5350},
    {"IDO_ES_KAKUGATA4", 410, 288, 5354},
    {"IDO_ES_KAKUGATA5", 413, 289, 5355},
    {"IDO_ES_KAKUGATA6", 415, 290, 5356},
    {"IDO_ES_CUSTOMSIZE", 73, kCustomPaperSize, 5081},
};

struct Picture {
  LONG paperSize;
  UINT landscape;
  UINT portrait;
};

// Paper size, landscape bitmap, portrait bitmap: size 20 gives 5207 lying and 5206 standing.
constexpr Picture kPictures[] = {
    {19, 5170, 5169},  {20, 5207, 5206},  {27, 5204, 5194},  {28, 5200, 5201},  {31, 5202, 5203},  {34, 5196, 5197},
    {37, 5205, 5195},  {38, 5193, 5192},  {256, 5188, 5186}, {264, 5198, 5199}, {284, 5349, 5337}, {285, 5338, 5339},
    {286, 5340, 5341}, {287, 5342, 5343}, {288, 5344, 5345}, {289, 5346, 5347}, {290, 5348, 5336},
};

}  // namespace

std::vector<EnvelopeSize> OfferedEnvelopes() {
  QzvProduct& product = PrefsLibrary::Instance().Product();
  std::vector<EnvelopeSize> offered;
  for (const EnvelopeSize& size : kEnvelopes)
    if (product.CompareSetting(size.option, 1)) offered.push_back(size);
  return offered;
}

bool IsJapaneseEnvelope(LONG paperSize) { return paperSize >= 284 && paperSize <= 290; }

bool IsWesternEnvelope(LONG paperSize) {
  // The custom size has a row in the table too, so it must be turned away before the search.
  if (paperSize == kCustomPaperSize || IsJapaneseEnvelope(paperSize)) return false;
  for (const EnvelopeSize& size : kEnvelopes)
    if (size.paperSize == paperSize) return true;
  return false;
}

LONG EnvelopeOrientation(LONG paperSize) { return IsJapaneseEnvelope(paperSize) ? kPortrait : kLandscape; }

UINT EnvelopePicture(LONG paperSize, LONG orientation) {
  // An orientation other than kLandscape, even an unknown one, gets the portrait bitmap.
  for (const Picture& picture : kPictures)
    if (picture.paperSize == paperSize) return orientation == kLandscape ? picture.landscape : picture.portrait;
  return 0;
}
