// Numbers of the page templates, their controls, strings and pictures that
// the preferences pages take from the resource library "pnqtprpr.dll" and
// the bitmap library "pnqtprpb.dll".
#pragma once

// The tab selector's three faces (tab 1, 2 or 3 in front), also the
// pictures whose colours make the pages' palette.
#define IDB_TABS_FIRST 5009
#define IDB_TABS_SECOND 5007
#define IDB_TABS_THIRD 5006

// The five pages, by their index in the container.
#define IDD_PAGE_QUALITY 5041
#define IDD_PAGE_PAPER 5042
#define IDD_PAGE_LAYOUT 5043
#define IDD_PAGE_MEDIA_PAPER 5316
#define IDD_PAGE_QUALITY_LIST 5392

// The quality and copies page.
#define IDC_QUALITY_AUTO 5193
#define IDC_QUALITY_AUTO_PICTURE 5407
#define IDC_QUALITY_DRAFT 5017
#define IDC_QUALITY_DRAFT_PICTURE 5042
#define IDC_QUALITY_NORMAL 5016
#define IDC_QUALITY_NORMAL_PICTURE 5041
#define IDC_QUALITY_BEST 5015
#define IDC_QUALITY_BEST_PICTURE 5040
#define IDC_QUALITY_MAXIMUM 5328
#define IDC_QUALITY_MAXIMUM_PICTURE 5329
#define IDC_GRAYSCALE 5020
#define IDC_GRAYSCALE_PICTURE 5043
#define IDC_COPIES_LABEL 5023
#define IDC_COPIES 5025
#define IDC_COPIES_SPIN 5026
#define IDC_COLLATE 5018
#define IDC_PAGE_ORDER 5019
#define IDC_COPIES_PICTURE 5044
#define IDC_MEDIA_AUTO 5402
#define IDC_MEDIA_CHOSEN 5404
#define IDC_MEDIA_LIST 5403
#define IDC_SHARPENING 5417
#define IDC_SHARPENING_PICTURE 5418
#define IDC_SENSED_LINK 5405
#define IDC_QUALITY_HELP_LINK 5406
#define IDC_HEADING_QUALITY 5021
#define IDC_HEADING_COPIES 5022
#define IDC_HEADING_MEDIA 5408
#define IDC_SEPARATOR_VERTICAL 5409
#define IDC_SEPARATOR_COPIES 5410
#define IDC_SEPARATOR_SHARPENING 5427

#define IDS_HEADING_QUALITY 10
#define IDS_HEADING_COPIES 15
#define IDS_HEADING_MEDIA 500
#define IDS_QUALITY_AUTO 497
#define IDS_QUALITY_DRAFT 13
#define IDS_QUALITY_NORMAL 12
#define IDS_QUALITY_MAXIMUM 337
#define IDS_GRAYSCALE 14
#define IDS_COPIES 5
#define IDS_COLLATE 16
#define IDS_PAGE_ORDER 17
#define IDS_MEDIA_AUTO 490
#define IDS_MEDIA_CHOSEN 491
#define IDS_SHARPENING 508
#define IDS_SENSED_LINK 495
#define IDS_QUALITY_HELP_LINK 496
#define IDS_MEDIA_PLAIN 108
#define IDS_MEDIA_GLOSSY 109
#define IDS_MEDIA_COATED 113
#define IDS_MEDIA_TRANSPARENCY 311
#define IDS_MEDIA_IRON_ON 312
#define IDS_MEDIA_CARD_STOCK 319
#define IDS_MEDIA_EVERYDAY_GLOSSY 542
#define IDS_MEDIA_PREMIUM_GLOSSY 543
// The first of four regional photo media names, per region 1 to 3.
#define IDS_REGION1_PHOTO 517
#define IDS_REGION2_PHOTO 521
#define IDS_REGION3_PHOTO 525

#define IDB_QUALITY_AUTO 5380
#define IDB_QUALITY_DRAFT 5031
#define IDB_QUALITY_NORMAL 5039
#define IDB_QUALITY_BEST 5038
#define IDB_QUALITY_MAXIMUM 5320
#define IDB_GRAYSCALE 5040
#define IDB_SHARPENING 5428
#define IDB_LINK 5379
// The copies illustration: uncollated last-first, uncollated first-first,
// one copy, one copy first-first, collated last-first, collated first-first.
#define IDB_COPIES_FIRST 5032

// The custom paper size dialog.
#define IDD_CUSTOM_PAPER 5208
#define IDC_CUSTOM_WIDTH_LABEL 5101
#define IDC_CUSTOM_HEIGHT_LABEL 5102
#define IDC_CUSTOM_UNITS_LABEL 5307
#define IDC_CUSTOM_INCHES 5308
#define IDC_CUSTOM_MILLIMETRES 5309
#define IDC_CUSTOM_WIDTH 5105
#define IDC_CUSTOM_HEIGHT 5106
#define IDC_CUSTOM_WIDTH_SLIDER 5305
#define IDC_CUSTOM_HEIGHT_SLIDER 5306
#define IDC_CUSTOM_WIDTH_SPIN 5304
#define IDC_CUSTOM_HEIGHT_SPIN 5318
#define IDC_CUSTOM_SHEET 5317
#define IDC_CUSTOM_WARNING 5330
#define IDS_CUSTOM_TITLE 105
#define IDS_CUSTOM_WIDTH 106
#define IDS_CUSTOM_HEIGHT 107
#define IDS_CUSTOM_UNITS 305
#define IDS_CUSTOM_INCHES 306
#define IDS_CUSTOM_MILLIMETRES 307
#define IDS_CUSTOM_OK 313
// Too narrow or too wide (millimetres, inches), too short or too long.
#define IDS_CUSTOM_BAD_WIDTH_MM 339
#define IDS_CUSTOM_BAD_WIDTH_IN 340
#define IDS_CUSTOM_BAD_HEIGHT_MM 341
#define IDS_CUSTOM_BAD_HEIGHT_IN 342
