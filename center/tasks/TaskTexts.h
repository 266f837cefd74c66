// The constant texts every part of the task framework uses, defined once.
#pragma once

namespace center::tasks {

inline constexpr const char* kExeExtension = ".EXE";
inline constexpr const char* kGuiFolder = "\\GUI\\";
inline constexpr const char* kPrintersKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
inline constexpr const char* kPrinterDriverData = "\\PrinterDriverData";
inline constexpr const char* kOriginalFriendlyName = "OriginalFriendlyName";
inline constexpr const char* kPrintersSubkey = "Printers\\";
inline constexpr const char* kPrintersKeyLower = "System\\CurrentControlSet\\control\\Print\\Printers\\";
inline constexpr const char* kWindowsVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const char* kAdvapi32 = "advapi32.dll";
inline constexpr const char* kPhotoListFolderHeading = "[Folder]";
inline constexpr const char* kPhotoListFilesHeading = "[Files Checked]";

// The dialogs library and its entries.
inline constexpr const char* kDisplayTaskDlg = "DisplayTaskDlg";
inline constexpr const char* kDisplayThreeDProgress = "DisplayThreeDProgress";
inline constexpr const char* kCreateHiddenWnd = "CreateHiddenWnd";
inline constexpr const char* kDisplayProgress = "DisplayProgress";

// Companion files: the fixed prefix and what follows it.
inline constexpr const char* kPrefix = "pnqt";
inline constexpr const char* kFrameworkSuffix = "afcn.dll";
inline constexpr const char* kScanCoreSuffix = "SCW.DLL";
inline constexpr const char* kDialogsSuffix = "atg.dll";
inline constexpr const char* kJobStatusProgram = "pnqtjswx.exe";

}  // namespace center::tasks
