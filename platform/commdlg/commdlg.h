// The common dialogs. The file dialogs: GetOpenFileNameA and GetSaveFileNameA over the
// root's drives, as dialogs of the window system that a person (or the
// test driver) drives: find a folder, type or pick a name, OK or Cancel.
//
// Two looks, as the system has them:
// - The Explorer look (OFN_EXPLORER): "Look in" (the drives and the
//   folders above the current one, cmb2), the folder's items (a list view,
//   lst1), the name (edt1), the file types (cmb1), "Open as read-only"
//   (chx1), OK, Cancel and Help (pshHelp). A template (OFN_ENABLETEMPLATE
//   from hInstance, OFN_ENABLETEMPLATEHANDLE from memory in hInstance) is a
//   child dialog (WS_CHILD, DS_CONTROL) added below the standard controls,
//   or laid around them where it holds a control of id stc32 (the standard
//   controls then take that control's place). The hook (OFN_ENABLEHOOK)
//   is the child dialog's procedure: WM_INITDIALOG with lParam the record,
//   then WM_NOTIFY with an OFNOTIFYA: CDN_INITDONE, CDN_FOLDERCHANGE,
//   CDN_SELCHANGE, CDN_TYPECHANGE, CDN_HELP and CDN_FILEOK (a nonzero
//   result keeps the dialog open). The child asks its parent (the dialog)
//   with the CDM_ messages. A hook without a template gets an empty child.
// - The old look (a hook or template without OFN_EXPLORER): the name
//   (edt1), the files (lst1), the current folder (stc1) and its ancestors
//   and sub-folders (lst2), the file types (cmb1), the drives (cmb2, "c:"),
//   "Read only" (chx1), OK, Cancel and Help. A template replaces the whole
//   dialog and must hold these controls (by id; what it lacks is left
//   out). The hook filters the dialog's own messages (nonzero: handled)
//   and gets WM_INITDIALOG after the dialog's own start, lParam the
//   record; the registered messages FILEOKSTRINGA (nonzero keeps the
//   dialog open) and LBSELCHSTRINGA (wParam the list or combo box id,
//   lParam MAKELPARAM(index, CD_LBSEL*)) reach the dialog window and
//   through it the hook.
//
// Help (OFN_SHOWHELP shows the button) sends HELPMSGSTRINGA to the owner,
// wParam the dialog and lParam the record; in the Explorer look the child
// hears CDN_HELP first.
//
// What OK does with the name (both looks): a name with '*' or '?' becomes
// the files' pattern; a folder's name opens that folder; OK with the focus
// on a list whose selected item is a folder opens it. A file's name is
// taken relative to the current folder, gets lpstrDefExt (or, in the
// Explorer look, the chosen type's extension when lpstrDefExt is not null)
// when it has no extension, and is checked as the flags ask:
// OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST, OFN_CREATEPROMPT,
// OFN_OVERWRITEPROMPT (save), and names with characters a file name cannot
// hold (unless OFN_NOVALIDATE); a failed check is told in a message box
// and the dialog stays. Then lpstrFile gets the full path, nFileOffset and
// nFileExtension its parts, lpstrFileTitle the name, nFilterIndex the
// type, Flags OFN_READONLY and OFN_EXTENSIONDIFFERENT, and the hook has its
// say (FILEOKSTRINGA, CDN_FILEOK); lpstrFile is filled before it asks.
//
// The first folder is the folder of a path in lpstrFile, else
// lpstrInitialDir, else the current directory. The dialog changes the
// process's current directory as the user moves between folders; with
// OFN_NOCHANGEDIR it is put back when the dialog ends. Hidden files show
// only with OFN_FORCESHOWHIDDEN. One file is chosen at a time
// (OFN_ALLOWMULTISELECT is not kept) and the dialog is not resizable.
//
// The calls answer TRUE for OK. FALSE for Cancel (CommDlgExtendedError 0)
// and for failures: a record of another size (CDERR_STRUCTSIZE), a
// template that cannot be found (CDERR_FINDRESFAILURE) or made
// (CDERR_DIALOGFAILURE), a hook flag without a hook (CDERR_NOHOOK), a
// missing lpstrFile (CDERR_INITIALIZATION), and a path longer than nMaxFile
// (FNERR_BUFFERTOOSMALL: the first two bytes of lpstrFile then hold the
// size needed, in characters).
#pragma once

#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <cstddef>

using LPOFNHOOKPROC = UINT_PTR (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// lStructSize holds this build's sizeof(OPENFILENAMEA), or the size of the
// first form without the three last members (OPENFILENAME_SIZE_VERSION_400A).
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of description and patterns ("*.txt;*.log"), ended by an empty one
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // from 1; 0 the custom filter (or the first)
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;
inline constexpr DWORD OPENFILENAME_SIZE_VERSION_400A = offsetof(OPENFILENAMEA, pvReserved);

BOOL GetOpenFileNameA(LPOPENFILENAMEA record);
BOOL GetSaveFileNameA(LPOPENFILENAMEA record);
// Why the last dialog of the calling thread failed (0 for Cancel).
DWORD CommDlgExtendedError();

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_SHAREAWARE = 0x00004000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr DWORD OFN_NOLONGNAMES = 0x00040000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_ENABLEINCLUDENOTIFY = 0x00400000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;
inline constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;
inline constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;

// CommDlgExtendedError's answers.
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
inline constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
inline constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
inline constexpr DWORD CDERR_NOHOOK = 0x000B;
inline constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// The registered messages of the old look (RegisterWindowMessageA names).
inline constexpr char LBSELCHSTRINGA[] = "commdlg_LBSelChangedNotify";
inline constexpr char FILEOKSTRINGA[] = "commdlg_FileNameOK";
inline constexpr char HELPMSGSTRINGA[] = "commdlg_help";
inline constexpr int CD_LBSELNOITEMS = -1;
inline constexpr int CD_LBSELCHANGE = 0;
inline constexpr int CD_LBSELSUB = 1;
inline constexpr int CD_LBSELADD = 2;

// The Explorer look's notifications to the child dialog (WM_NOTIFY).
inline constexpr UINT CDN_FIRST = 0U - 601U;
inline constexpr UINT CDN_INITDONE = CDN_FIRST - 0;
inline constexpr UINT CDN_SELCHANGE = CDN_FIRST - 1;
inline constexpr UINT CDN_FOLDERCHANGE = CDN_FIRST - 2;
inline constexpr UINT CDN_HELP = CDN_FIRST - 4;
inline constexpr UINT CDN_FILEOK = CDN_FIRST - 5;
inline constexpr UINT CDN_TYPECHANGE = CDN_FIRST - 6;
struct OFNOTIFYA {
  NMHDR hdr;
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
};
using LPOFNOTIFYA = OFNOTIFYA*;

// What the child asks the dialog. The texts' answers are their size with
// the NUL (the text is cut to the buffer); CDM_GETFILEPATH answers -1 when
// no name is typed and no item chosen.
//   CDM_GETSPEC      lParam buffer, wParam its size: the name as typed
//   CDM_GETFILEPATH  the path OK would take for the typed name (with the
//                    extension it would add), else the selected item's
//   CDM_GETFOLDERPATH  the current folder
//   CDM_GETFOLDERIDLIST  the current folder's item list (its size; into the buffer)
//   CDM_SETCONTROLTEXT  wParam a control id, lParam the text
//   CDM_HIDECONTROL  wParam a control id
//   CDM_SETDEFEXT    lParam the new default extension (without the point)
inline constexpr UINT CDM_FIRST = WM_USER + 100;
inline constexpr UINT CDM_GETSPEC = CDM_FIRST + 0;
inline constexpr UINT CDM_GETFILEPATH = CDM_FIRST + 1;
inline constexpr UINT CDM_GETFOLDERPATH = CDM_FIRST + 2;
inline constexpr UINT CDM_GETFOLDERIDLIST = CDM_FIRST + 3;
inline constexpr UINT CDM_SETCONTROLTEXT = CDM_FIRST + 4;
inline constexpr UINT CDM_HIDECONTROL = CDM_FIRST + 5;
inline constexpr UINT CDM_SETDEFEXT = CDM_FIRST + 6;

// The ids of the dialogs' standard controls.
inline constexpr int chx1 = 0x0410;     // read only
inline constexpr int pshHelp = 0x040E;  // Help
inline constexpr int stc1 = 0x0440;     // the current folder (old look)
inline constexpr int stc2 = 0x0441;     // "Files of type" label
inline constexpr int stc3 = 0x0442;     // "File name" label
inline constexpr int stc4 = 0x0443;     // "Look in" / "Drives" label
inline constexpr int stc32 = 0x045F;    // where a child template puts the standard controls
inline constexpr int lst1 = 0x0460;     // the files (a list box; in the Explorer look a list view)
inline constexpr int lst2 = 0x0461;     // the folders (old look)
inline constexpr int cmb1 = 0x0470;     // the file types
inline constexpr int cmb2 = 0x0471;     // the drives (old look) / "Look in" (Explorer look)
inline constexpr int edt1 = 0x0480;     // the file name
inline constexpr int ctl1 = 0x04A0;     // "Up one level" (Explorer look)

// The colour dialog: ChooseColorA shows a modal dialog of basic colours
// (COLOR_BOX1, 8 columns by 6 rows) and of the caller's 16 custom colours
// (COLOR_CUSTOM1, 8 by 2), each grid a control that a click or the arrow
// keys choose in. "Define Custom Colors >>" (COLOR_MIX; disabled with
// CC_PREVENTFULLOPEN) widens it to its full form, which CC_FULLOPEN shows
// at once: the current colour (COLOR_CURRENT), its red, green and blue
// values (COLOR_RED, COLOR_GREEN, COLOR_BLUE; typed values above 255 are
// cut to 255) and "Add to Custom Colors" (COLOR_ADD). Choosing a cell makes
// its colour the current one and fills in the values; typing values makes
// their colour the current one.
//
// The first colour is rgbResult with CC_RGBINIT (its cell chosen when a
// grid holds it), else black. "Add to Custom Colors" writes the current
// colour into lpCustColors at once, whatever ends the dialog: into the
// custom cell last clicked, else into the cell after the last one added
// (starting with the first), so the caller keeps its array between calls.
// OK puts the current colour in rgbResult and answers TRUE; Cancel, Escape
// and the close box answer FALSE with rgbResult unchanged
// (CommDlgExtendedError 0). Help (CC_SHOWHELP shows it) sends
// HELPMSGSTRINGA to the owner, wParam the dialog and lParam the record.
//
// The hook (CC_ENABLEHOOK) filters the dialog's messages (nonzero:
// handled) and gets WM_INITDIALOG after the dialog's own start, lParam the
// record; before OK ends the dialog COLOROKSTRINGA reaches it with lParam
// the record (rgbResult filled in; nonzero keeps the dialog open).
// SETRGBSTRINGA sent to the dialog (lParam the colour) makes that colour
// the current one. A template (CC_ENABLETEMPLATE from hInstance,
// CC_ENABLETEMPLATEHANDLE from memory in hInstance) replaces the dialog
// and holds the controls by id; what it lacks is left out.
//
// Failures answer FALSE with CommDlgExtendedError: a record of another
// size (CDERR_STRUCTSIZE), no custom colours (CDERR_INITIALIZATION), a
// hook flag without a hook (CDERR_NOHOOK), a template flag without its
// template (CDERR_NOTEMPLATE, CDERR_NOHINSTANCE), a template that cannot
// be found (CDERR_FINDRESFAILURE), an owner that is no window or a dialog
// that cannot be made (CDERR_DIALOGFAILURE).
using LPCCHOOKPROC = UINT_PTR (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;  // the template's module, or the template itself
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours, read and written
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
using LPCHOOSECOLORA = CHOOSECOLORA*;

BOOL ChooseColorA(LPCHOOSECOLORA record);

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SHOWHELP = 0x00000008;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;
inline constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
inline constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

inline constexpr char COLOROKSTRINGA[] = "commdlg_ColorOK";
inline constexpr char SETRGBSTRINGA[] = "commdlg_SetRGBColor";

// The ids of the colour dialog's controls.
inline constexpr int COLOR_RED = 706;
inline constexpr int COLOR_GREEN = 707;
inline constexpr int COLOR_BLUE = 708;
inline constexpr int COLOR_CURRENT = 709;
inline constexpr int COLOR_ADD = 712;
inline constexpr int COLOR_MIX = 719;
inline constexpr int COLOR_BOX1 = 720;
inline constexpr int COLOR_CUSTOM1 = 721;

// The print dialog: PrintDlgA hands back the printer a person chose, as a
// DEVNAMES block (driver, device, port; the spooler's) in hDevNames and the
// printer's settings in hDevMode (global memory the caller frees; blocks
// the caller passed in are used no further and left to the caller). With
// PD_RETURNDEFAULT nothing is shown and the default printer comes back
// (PDERR_NODEFAULTPRN when there is none; hDevMode and hDevNames must be
// null, else PDERR_RETDEFFAILURE). Otherwise a modal dialog "Print" shows
// the printers (cmb4, the default one chosen), OK and Cancel: OK answers
// TRUE with the chosen printer, Cancel FALSE (CommDlgExtendedError 0).
// PD_RETURNDC and PD_RETURNIC add a device or information context of the
// printer in hDC. Pages, copies, print to file and hooks are not offered;
// their flags are kept as given.
struct DEVMODEA;
struct PRINTDLGA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  void* lpfnPrintHook;
  void* lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
using LPPRINTDLGA = PRINTDLGA*;
BOOL PrintDlgA(LPPRINTDLGA record);

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
inline constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
inline constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
inline constexpr DWORD PDERR_NODEVICES = 0x1007;
inline constexpr int cmb4 = 0x0473;  // the print dialog's printers
