// What the document page's summary shows of a devmode: the preferences
// string of each value control and the pictures of quality, paper and
// layout (ids of the preferences' string and bitmap libraries).
#pragma once

#include "driver/common/DriverDevmode.h"

namespace driver::ui {

// Value controls of the summary.
inline constexpr int kQualityValue = 1142;
inline constexpr int kCollateValue = 1146;
inline constexpr int kMediaValue = 1147;
inline constexpr int kPaperValue = 1152;
inline constexpr int kOrientationValue = 1154;
inline constexpr int kLayoutValue = 1155;
inline constexpr int kDuplexValue = 1159;
// Other controls of the page.
inline constexpr int kPreferencesButton = 1128;
inline constexpr int kHelpButton = 1132;
inline constexpr int kSummaryArea = 1151;
inline constexpr int kQualityPicture = 1160;
inline constexpr int kLogoPicture = 1161;
inline constexpr int kPaperPicture = 1162;
inline constexpr int kLayoutPicture = 1163;
inline constexpr int kDuplexLabel = 1158;

// The string id a value control shows for the record (196 for a value the
// summary does not name).
int SummaryValueString(int control, const DriverDevmode& record);

// Picture ids; 0 for none.
int QualityPicture(const DriverDevmode& record);
int PaperPicture(const DriverDevmode& record);
int LayoutPicture(const DriverDevmode& record);

}  // namespace driver::ui
