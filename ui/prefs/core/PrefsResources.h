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
// The question's fixed texts and its picture.
#define IDC_CONFLICT_INTRO 5255
#define IDC_CONFLICT_HEADING1 5250
#define IDC_CONFLICT_HEADING2 5258
#define IDC_CONFLICT_HEADING3 5251
#define IDC_CONFLICT_PICTURE 5249
#define IDS_CONFLICT_TITLE 204
#define IDS_CONFLICT_HEADING1 205
#define IDS_CONFLICT_HEADING2 206
#define IDS_CONFLICT_HEADING3 207
#define IDS_CONFLICT_BOTH 208
#define IDS_CONFLICT_INTRO 218
#define IDB_CONFLICT 5307

// The text of a custom paper size and its two units.
#define IDS_CUSTOM_SIZE 73
#define IDS_UNIT_INCHES 451
#define IDS_UNIT_MILLIMETRES 452
// The best quality and the two texts that stand for it in editions without it.
#define IDS_QUALITY_BEST 11
#define IDS_QUALITY_HIGH 338
#define IDS_QUALITY_PHOTO 516

// The main preferences dialog: the three menu buttons, the tab captions
// above the page area, the summary captions and values beside it, help.
#define IDD_MAIN_SHEET 5001
#define IDC_MAIN_TABS 5001
#define IDC_TAB_QUALITY 5004
#define IDC_TAB_PAPER 5007
#define IDC_TAB_LAYOUT 5011
#define IDC_MENU_WANTTO 5049
#define IDC_MENU_SAVED 5048
#define IDC_MENU_SIDE 5050
#define IDC_MAIN_HELP 5210
#define IDC_PAGE_AREA 5342
#define IDC_SUMMARY_FIRST_CAPTION 5076
// The summary: three icons and six values.
#define IDC_SUMMARY_QUALITY_ICON 5073
#define IDC_SUMMARY_PAPER_ICON 5074
#define IDC_SUMMARY_LAYOUT_ICON 5075
#define IDC_SUMMARY_QUALITY 5077
#define IDC_SUMMARY_MEDIA 5079
#define IDC_SUMMARY_PAPER 5081
#define IDC_SUMMARY_ORIENTATION 5083
#define IDC_SUMMARY_LAYOUT 5085
#define IDC_SUMMARY_DUPLEX 5087
#define IDS_MENU_WANTTO 316
#define IDS_MENU_SIDE 317
#define IDS_MENU_SAVED 318
// The dialog's two pictures: the device beside the summary and the mark at
// the top right (drawn in the system's colours).
#define IDC_MAIN_PICTURE 5000
#define IDC_MAIN_MARK 5002
#define IDB_MAIN_PICTURE 5011
#define IDB_MAIN_MARK 5010
// The tab selector's first face, which also gives the dialog's palette.
#define IDB_TABS_PALETTE 5009
// The menu buttons' pictures: normal, hover, pressed.
#define IDB_MENU_NORMAL 5310
#define IDB_MENU_HOVER 5309
#define IDB_MENU_PRESSED 5308

// The saved-settings panel under its menu button: save and delete entries,
// the default set and the five slots with a label beside each.
#define IDD_SAVED_MENU 5053
#define IDC_SAVED_SAVE 5048
#define IDC_SAVED_DELETE 5049
#define IDC_SAVED_HEADING 5277
#define IDC_SAVED_DEFAULT 5278
#define IDC_SAVED_SLOT2 5279
#define IDC_SAVED_DEFAULT_LABEL 5256
// The icons beside the save and delete entries, and their pictures.
#define IDC_SAVED_SAVE_ICON 5057
#define IDC_SAVED_DELETE_ICON 5058
#define IDB_SAVED_SAVE 5055
#define IDB_SAVED_DELETE 5054
#define IDS_EMPTY_SLOT 285

// The task menu under the first menu button: the help entry, the box that
// opens the menu with the main dialog, a close button.
#define IDD_WANTTO_MENU 5044
#define IDC_WANT_HELP 5062
#define IDC_WANT_SHOW_AT_START 5276
#define IDS_WANT_HELP 45
#define IDS_WANT_SHOW_AT_START 282
// The task menu's paper-saving (a command without an entry), two-sided
// printing and multi-page dialogs, by their entries' and icons' commands.
#define IDC_WANT_SAVE_PAPER 5050
#define IDC_WANT_TWO_SIDED 5054
#define IDC_WANT_TWO_SIDED_ICON 5060
#define IDS_WANT_TWO_SIDED 44
#define IDC_WANT_MULTI_PAGE 5275
#define IDC_WANT_MULTI_PAGE_ICON 5274
#define IDS_WANT_MULTI_PAGE 283
#define IDC_WANT_ENVELOPE 5052
#define IDS_WANT_ENVELOPE 42
// The print quality task: its command opens the print quality dialog.
#define IDC_WANT_QUALITY 5049
#define IDS_WANT_QUALITY 138
// The task menu's photo and banner printing dialogs.
#define IDC_WANT_PHOTO 5051
#define IDS_WANT_PHOTO 41
#define IDC_WANT_BANNER 5053
#define IDS_WANT_BANNER 43
// The icons beside the task menu's entries, their pictures (the two-sided
// one also greyed), and the corner picture that shapes the menu.
#define IDC_WANT_QUALITY_ICON 5055
#define IDC_WANT_PHOTO_ICON 5057
#define IDC_WANT_ENVELOPE_ICON 5058
#define IDC_WANT_BANNER_ICON 5059
#define IDC_WANT_HELP_ICON 5061
#define IDB_WANT_QUALITY 5052
#define IDB_WANT_PHOTO 5051
#define IDB_WANT_ENVELOPE 5050
#define IDB_WANT_BANNER 5047
#define IDB_WANT_TWO_SIDED 5048
#define IDB_WANT_TWO_SIDED_GREY 5325
#define IDB_WANT_MULTI_PAGE 5296
#define IDB_WANT_HELP 5046
#define IDC_WANT_CORNER 5388
#define IDB_WANT_CORNER 5376

// The envelope dialog: the size list, the orientation as radio buttons and
// as pictures, the envelope's picture, three explaining panels.
#define IDD_ENVELOPE 5213
#define IDC_ENV_LIST 5144
#define IDC_ENV_PORTRAIT 5038
#define IDC_ENV_LANDSCAPE 5039
#define IDC_ENV_PORTRAIT_PICTURE 5076
#define IDC_ENV_LANDSCAPE_PICTURE 5075
#define IDC_ENV_PICTURE 5145
#define IDC_ENV_FIXED_PICTURE 5325
#define IDC_ENV_PANEL1 5123
#define IDC_ENV_PANEL2 5125
#define IDC_ENV_PANEL3 5126
#define IDC_ENV_HELP 5146
#define IDC_ENV_TEXT 5147
#define IDC_ENV_HIDDEN 5327
#define IDC_ENV_FRAME 5110
#define IDS_ENV_TITLE 329
#define IDS_ENV_TEXT 147
#define IDS_ENV_HELP 143
#define IDS_ENV_HIDDEN 331
#define IDB_ENV_FIXED 5311
#define IDB_ENV_LANDSCAPE 5327
#define IDB_ENV_PORTRAIT 5330
#define IDB_ENV_PORTRAIT_JAPANESE 5365

// The side menu under the third menu button: the status program's pages,
// the automatic media dialog and a close button.
#define IDD_SIDE_MENU 5056
#define IDC_SIDE_INK 5060
#define IDC_SIDE_ORDER 5061
#define IDC_SIDE_TOOLBOX 5063
#define IDS_SIDE_INK 48
#define IDS_SIDE_ORDER 49
#define IDS_SIDE_TOOLBOX 50
#define IDS_SIDE_CLOSE 164
#define IDC_SIDE_AUTOMEDIA 5389
#define IDS_SIDE_AUTOMEDIA 438
// The side menu's advanced colour and booklet options dialogs.
#define IDC_SIDE_ADVANCED_COLOR 5058
#define IDC_SIDE_BOOKLET 5059
#define IDS_SIDE_ADVANCED_COLOR 417
#define IDS_SIDE_BOOKLET 439
// The side menu's job status options and version information, the dialogs
// of the shared library (their templates are this resource library's).
#define IDC_SIDE_JOB_STATUS 5064
#define IDC_SIDE_VERSION 5065
#define IDS_SIDE_JOB_STATUS 419
#define IDS_SIDE_VERSION 55

// The automatic media dialog: its switch, the status program's calibration
// page, the explanation beside them.
#define IDD_AUTOMEDIA 5390
#define IDC_AUTOMEDIA_BOX 5016
#define IDC_AUTOMEDIA_CALIBRATE 5392
#define IDC_AUTOMEDIA_TEXT 5387
#define IDC_AUTOMEDIA_HEADING 5391
#define IDC_AUTOMEDIA_HELP 5393
#define IDS_AUTOMEDIA_TEXT 443

// The save dialog: a radio button and a name edit per slot, the warning
// shown when the chosen slot holds a set already.
#define IDD_SAVE_SETTINGS 5219
#define IDC_SAVE_RADIO2 5261
#define IDC_SAVE_EDIT2 5266
#define IDC_SAVE_WARNING 5344
#define IDC_SAVE_HELP 5214

// The delete dialog: a radio button and the name per slot.
#define IDD_DELETE_SETTINGS 5220
#define IDC_DELETE_RADIO2 5284
#define IDC_DELETE_NAME2 5279
#define IDC_DELETE_HELP 5216
