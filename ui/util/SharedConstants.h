// The text constants that every library of the older user-interface group
// shares: registry paths, companion file names, help files and help-window
// names, the maintenance pages sent to the printer. Names of companion
// files are formed from the product prefix written here, not from the
// running module's name. Each library that includes this header has its own
// copy of each constant, built when it loads, in the order below.
#pragma once

#include "platform/classlib/classlib.h"

inline constexpr const char* kProductPrefix = "pnqt";

// Registry and system names.
inline const CString g_strGuiSubkey = "\\GUI\\";
inline const CString g_strPrintersKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
inline const CString g_strPrinterDriverData = "\\PrinterDriverData";
inline const CString g_strOriginalFriendlyName = "OriginalFriendlyName";
inline const CString g_strUserPrintersKey = "Printers\\";
inline const CString g_strPrintersKey9x = "System\\CurrentControlSet\\control\\Print\\Printers\\";
inline const CString g_strWindowsCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline const CString g_strAdvapi32 = "advapi32.dll";

// Product files and texts.
inline const CString g_strSpoolDriversDir = "\\spool\\drivers\\w32x86\\";
inline const CString g_strXkuHelpFile = CString(kProductPrefix) + "xku.hlp";
inline const CString g_strDriverHelpFile = CString(kProductPrefix) + "drv.hlp";
inline const CString g_strXkuHelpFile2 = CString(kProductPrefix) + "xku.hlp";
inline const CString g_strSccpHelpFile = CString(kProductPrefix) + "sccp.hlp";
inline const CString g_strXkuHelpFile3 = CString(kProductPrefix) + "xku.hlp";
inline const CString g_strUtilDll = CString(kProductPrefix) + "util.dll";
inline const CString g_strStatusProgram = CString(kProductPrefix) + "diro.exe";
inline const CString g_strStatusProgram2 = CString(kProductPrefix) + "diro.exe";
inline const CString g_strHelpWindowMain = ">main2";
inline const CString g_strHelpWindowHowTo = ">howtos";
inline const CString g_strHelpWindowCueCard = ">cue card";
inline const CString g_strHelpWindowStatus = ">status";
inline const CString g_strOutAlbu = CString(kProductPrefix) + "albu.out";
inline const CString g_strOutAlbi = CString(kProductPrefix) + "albi.out";
inline const CString g_strOutCln = CString(kProductPrefix) + "cln.out";
inline const CString g_strOutCln2 = CString(kProductPrefix) + "cln.out";
inline const CString g_strOutPhcl = CString(kProductPrefix) + "phcl.out";
inline const CString g_strOutCln3 = CString(kProductPrefix) + "cln.out";
inline const CString g_strOutKcln = CString(kProductPrefix) + "kcln.out";
inline const CString g_strOutCcln = CString(kProductPrefix) + "ccln.out";
inline const CString g_strOutKaln = CString(kProductPrefix) + "kaln.out";
inline const CString g_strOutCaln = CString(kProductPrefix) + "caln.out";
inline const CString g_strOutKaln2 = CString(kProductPrefix) + "kaln.out";
inline const CString g_strOutCaln2 = CString(kProductPrefix) + "caln.out";
inline const CString g_strOutPhal = CString(kProductPrefix) + "phal.out";
inline const CString g_strOutAlgn = CString(kProductPrefix) + "algn.out";
inline const CString g_strOutAual = CString(kProductPrefix) + "aual.out";
inline const CString g_strOutPhau = CString(kProductPrefix) + "phau.out";
inline const CString g_strOutKau = CString(kProductPrefix) + "kau.out";
inline const CString g_strOutCau = CString(kProductPrefix) + "cau.out";
inline const CString g_strOutMcal = CString(kProductPrefix) + "mcal.out";
inline const CString g_strSuppliesPage = CString(kProductPrefix) + "sply.htm";
inline const CString g_strTechSupportPage = CString(kProductPrefix) + "tcsp.htm";
inline const CString g_strContactPage = "contact.htm";
inline const CString g_strStatusProgramName = CString(kProductPrefix) + "diro";
inline const CString g_strStatusProgramArgs = "/M=Nuvela K470 /T=100 /L=a";
inline const CString g_strStatusProgramName2 = CString(kProductPrefix) + "diro";
inline const CString g_strStatusProgramArgs2 = "/M=Nuvela K470 /T=100 /L=a";
inline const CString g_strDriverDirNT4 = "spool\\drivers\\w32x86\\2\\";
inline const CString g_strDriverDirW2K = "spool\\drivers\\w32x86\\3\\";
inline const CString g_strXkuResDll = CString(kProductPrefix) + "xkur.dll";
inline const CString g_strOutFile = CString(kProductPrefix) + ".out";
inline const CString g_strProductName = "Nuvela K470";
inline const CString g_strMaker = "Nuvela";
inline const CString g_strModel = "K470";
inline const CString g_strFaxSetupCommand = CString(kProductPrefix) + "Fax.exe InvokeFSU";
inline const CString g_strFaxCenterProgram = "FaxCtr.exe";
inline const CString g_strProductKey = "Software\\" + g_strMaker + "Inkjet\\" + g_strModel + "\\";
inline const CString g_strProductDir = "\\" + g_strMaker + " " + g_strModel + "\\";
inline const CString g_strProductDir2 = "\\" + g_strMaker + " " + g_strModel + "\\";
inline const CString g_strDriversSubdir = "Drivers\\";
inline const CString g_strThankYouBitmap = "thankyoupage.bmp";
