// Numbers of the templates, controls and strings that the preferences core
// takes from its resource library "pnqtprpr.dll".
#pragma once

// The conflict question: three choices, the two conflicting settings named
// and two explanations.
#define IDD_CONFLICT 5004
#define IDC_CONFLICT_FIRST 5252
#define IDC_CONFLICT_SECOND 5253
#define IDC_CONFLICT_BOTH 5254
#define IDC_CONFLICT_NAME1 5256
#define IDC_CONFLICT_NAME2 5257
#define IDC_CONFLICT_TEXT1 5259
#define IDC_CONFLICT_TEXT2 5260

// The text of a custom paper size and its two units.
#define IDS_CUSTOM_SIZE 73
#define IDS_UNIT_INCHES 451
#define IDS_UNIT_MILLIMETRES 452
// The best quality and the two texts that stand for it in editions without it.
#define IDS_QUALITY_BEST 11
#define IDS_QUALITY_HIGH 338
#define IDS_QUALITY_PHOTO 516
