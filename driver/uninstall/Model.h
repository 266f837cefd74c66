// What the uninstaller removes is fixed when it is built: one model of the
// maker, its registry keys, files and devices.
#pragma once

namespace uninstall {

inline constexpr const char* kModelName = "Nuvela K470";
inline constexpr const char* kMakerName = "Nuvela";
inline constexpr const char* kModelNumber = "K470";
inline constexpr const char* kPrintProcessorName = "Nuvela K470 Print Processor";
inline constexpr const char* kResourceLibrary = "pnqtunrs.dll";
inline constexpr const char* kCompanionProgram = "pnqtlsnt.exe";
inline constexpr const char* kResourceErrorCaption = "Nuvela K470 Uninstall";
inline constexpr const char* kWindowClass = "UninstallClass";
// The product prefix of the model's file names, upper-cased.
inline constexpr const char* kProductPrefix = "PNQT";
// The model's spooler folder below the driver folder.
inline constexpr const char* kModelDriverFolder = "Nuvela_K47071FF";
// The folders the driver's files are installed to, below the system
// directory.
inline constexpr const char* kDriverFolders[] = {"\\", "\\spool\\drivers\\w32x86\\", "\\spool\\drivers\\w32x86\\3\\",
                                                 "\\spool\\prtprocs\\w32x86\\",
                                                 "\\spool\\drivers\\w32x86\\Nuvela_K47071FF\\"};

}  // namespace uninstall
