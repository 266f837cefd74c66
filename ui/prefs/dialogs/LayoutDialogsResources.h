// Numbers of the templates, controls, strings and pictures of the task
// dialogs that set the layout of the sheet in the resource library
// "pnqtprpr.dll" and the bitmap library "pnqtprpb.dll": the paper-saving
// dialog (quality, pages per sheet, two sides), the two-sided printing
// dialog, and the multi-page dialog with its poster and pages-per-sheet
// pages. Texts and pictures the pages and the layout page use as well keep
// their names there.
#pragma once

// The paper-saving dialog.
#define IDD_SAVE_PAPER 5211
#define IDC_SP_BEST 5111
#define IDC_SP_NORMAL 5112
#define IDC_SP_DRAFT 5113
#define IDC_SP_BEST_PICTURE 5114
#define IDC_SP_NORMAL_PICTURE 5116
#define IDC_SP_DRAFT_PICTURE 5117
#define IDC_SP_NUP 5136
#define IDC_SP_NUP_2 5140
#define IDC_SP_NUP_3 5144
#define IDC_SP_NUP_4 5145
#define IDC_SP_NUP_8 5146
#define IDC_SP_BORDERS 5138
#define IDC_SP_PREVIEW_2 5139
#define IDC_SP_PREVIEW_3 5141
#define IDC_SP_PREVIEW_4 5142
#define IDC_SP_PREVIEW_8 5143
#define IDC_SP_ORIENTATION_PICTURE 5137
#define IDC_SP_TWO_SIDED 5135
#define IDC_SP_LONG_EDGE 5132
#define IDC_SP_SHORT_EDGE 5131
#define IDC_SP_LONG_EDGE_PICTURE 5133
#define IDC_SP_SHORT_EDGE_PICTURE 5134
#define IDC_SP_TWO_SIDED_PICTURE 5129
#define IDC_SP_FRAME 5110
#define IDC_SP_PANEL1 5123
#define IDC_SP_PANEL2 5125
#define IDC_SP_PANEL3 5126
#define IDS_SP_TITLE 144
#define IDS_SP_PANEL1_CAPTION 242
#define IDS_SP_PANEL2_CAPTION 243
#define IDS_SP_PANEL3_CAPTION 244
#define IDS_SP_PANEL1_TITLE 245
#define IDS_SP_PANEL2_TITLE 246
#define IDS_SP_PANEL3_TITLE 247
#define IDS_SP_PANEL1_TEXT 248
#define IDS_SP_PANEL2_TEXT 249
#define IDS_SP_PANEL3_TEXT 250
#define IDB_SP_LONG_EDGE 5294
#define IDB_SP_SHORT_EDGE 5295
#define IDB_ORIENTATION_PORTRAIT 5293
#define IDB_ORIENTATION_LANDSCAPE 5292

// The two-sided printing dialog.
#define IDD_TWO_SIDED 5215
#define IDC_TS_TWO_SIDED 5152
#define IDC_TS_LONG_EDGE 5070
#define IDC_TS_SHORT_EDGE 5071
#define IDC_TS_LONG_EDGE_PICTURE 5066
#define IDC_TS_SHORT_EDGE_PICTURE 5069
#define IDC_TS_INSTRUCTIONS 5014
#define IDC_TS_TEXT 5151
#define IDC_TS_FRAME 5110
#define IDC_TS_PANEL1 5123
#define IDC_TS_PANEL2 5125
#define IDC_TS_PANEL3 5126
#define IDS_TS_TITLE 150
#define IDS_TS_TWO_SIDED 151
#define IDS_TS_INSTRUCTIONS 152
#define IDS_TS_TEXT 153
#define IDS_TS_PANEL1_CAPTION 274
#define IDS_TS_PANEL2_CAPTION 275
#define IDS_TS_PANEL1_TITLE 276
#define IDS_TS_PANEL2_TITLE 277
#define IDS_TS_PANEL1_TEXT 278
#define IDS_TS_PANEL2_TEXT 393
#define IDS_TS_PANEL3_CAPTION 280

// The multi-page dialog: poster, pages per sheet or neither, the pages'
// sheet over 5296.
#define IDD_MULTI_PAGE 5295
#define IDC_MP_POSTER 5290
#define IDC_MP_NUP 5291
#define IDC_MP_NEITHER 5292
#define IDC_MP_POSTER_PICTURE 5293
#define IDC_MP_NUP_PICTURE 5294
#define IDC_MP_SHEET_PLACE 5296
#define IDC_MP_FRAME 5110
#define IDC_MP_PANEL 5123
#define IDS_MP_TITLE 304
#define IDS_MP_POSTER 292
#define IDS_MP_NUP 293
#define IDS_MP_NEITHER 294
#define IDS_MP_PANEL_CAPTION 295
#define IDS_MP_PANEL_TITLE 298
#define IDS_MP_PANEL_TEXT 394

// The multi-page dialog's poster page.
#define IDD_MP_POSTER_PAGE 5298
#define IDC_MPP_2X2 5087
#define IDC_MPP_3X3 5088
#define IDC_MPP_4X4 5089
#define IDC_MPP_CROP_MARKS 5014
#define IDC_MPP_SHEETS 5297
#define IDC_MPP_PREVIEW 5090
#define IDC_MPP_PANEL 5125
#define IDS_MPP_PANEL_CAPTION 296
#define IDS_MPP_PANEL_TITLE 299
#define IDS_MPP_PANEL_TEXT 302

// The multi-page dialog's pages-per-sheet page.
#define IDD_MP_NUP_PAGE 5301
#define IDC_MPN_2 5284
#define IDC_MPN_3 5285
#define IDC_MPN_4 5286
#define IDC_MPN_8 5287
#define IDC_MPN_BORDERS 5300
#define IDC_MPN_PORTRAIT 5038
#define IDC_MPN_LANDSCAPE 5039
#define IDC_MPN_PORTRAIT_PICTURE 5302
#define IDC_MPN_LANDSCAPE_PICTURE 5303
#define IDC_MPN_PREVIEW_2 5096
#define IDC_MPN_PREVIEW_3 5097
#define IDC_MPN_PREVIEW_4 5098
#define IDC_MPN_PREVIEW_8 5099
#define IDC_MPN_ORIENTATION_PICTURE 5299
#define IDC_MPN_PANEL1 5125
#define IDC_MPN_PANEL2 5126
#define IDS_MPN_PANEL1_CAPTION 297
#define IDS_MPN_PANEL2_CAPTION 391
#define IDS_MPN_PANEL_TITLE 300
#define IDS_MPN_PANEL1_TEXT 303
#define IDS_MPN_PANEL2_TEXT 395
