// Modules of the platform layer: loading the system's libraries by their
// Windows names, finding their exports, counting their users, and their
// file names.
//
// Names. "PNQTserv.dll" is the file PNQTserv.so; a name without extension
// means ".dll" as on Windows ("PNQTserv" finds PNQTserv.so as well); any
// other extension is kept ("PNQTserv.so"). A name without a folder is looked
// for, without regard to case, in the program folder (the folder of the
// layer's own libraries) and then in the running program's folder. A name
// with a folder is a Windows path (platform/files): the program folder's
// "C:\Program Files\PNQT\PNQTserv.dll" is the same module, and
// "C:\plugins\x.dll" is x.so in the root.
//
// Handles. An HMODULE is the address at which the module is loaded, as on
// Windows; GetModuleHandleA(nullptr) is the running program. Loading a module
// that is loaded already (by any name that leads to the same file) answers
// the same HMODULE and counts one more user; FreeLibrary unloads it when its
// last LoadLibrary user frees it. Modules that the program was linked with
// stay loaded; FreeLibrary on them succeeds and does nothing.
//
// Entry. A library that exports "DllMain" (BOOL DllMain(HINSTANCE, DWORD
// reason, LPVOID)) is told DLL_PROCESS_ATTACH when LoadLibraryA loads it
// (not when it only counts another user); FALSE there unloads it again and
// LoadLibraryA fails with ERROR_DLL_INIT_FAILED. It is told
// DLL_PROCESS_DETACH before FreeLibrary unloads it for its last user. The
// calls run outside the loader's lock (a library may load others), so two
// threads loading one library for the first time at once are not ordered.
//
// File names. GetModuleFileNameA answers the Windows form of the module's
// real file (platform::toWindowsPath): "C:\Program Files\PNQT\PNQTserv.so"
// for a library of the program folder, so that the four characters after the
// last backslash are the module's prefix and the folder finds its
// companions. A module from elsewhere on the host (a system library) is
// shown in the system folder under its file name.
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
inline constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
using DLLMAIN = BOOL (*)(HINSTANCE module, DWORD reason, LPVOID reserved);

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x00000001;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x00000002;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x00000004;

// Not found: ERROR_MOD_NOT_FOUND; a file that is no loadable library:
// ERROR_BAD_EXE_FORMAT. Libraries are loaded with every symbol bound at
// once and their own symbols kept to themselves.
HMODULE LoadLibraryA(LPCSTR fileName);
// `file` must be null. Without LOAD_LIBRARY_AS_DATAFILE the flags are
// accepted and ignored: LoadLibraryA.
//
// LOAD_LIBRARY_AS_DATAFILE reads the module's resources from its file
// (the section kResourceSection, where the build embeds them) and runs
// none of its code: no constructors, no DllMain. A module already loaded
// as code answers its own HMODULE with one more user. Otherwise the
// handle is odd (its low bit set, as the system marks data files) and
// serves the resource calls (FindResourceA, LoadResource, LoadStringA,
// LoadBitmapA ...) only: GetProcAddress and GetModuleFileNameA refuse it
// (ERROR_MOD_NOT_FOUND) and GetModuleHandleA does not find it. Loading the
// same file again answers the same handle with one more user; FreeLibrary
// releases it with its last user. A file without resources loads (its
// lookups fail); a file that is no library of this machine:
// ERROR_BAD_EXE_FORMAT.
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
// By name, or by ordinal (a "name" below 0x10000) when the module declares it (OrdinalExport, below); a name the
// module does not export itself (only a library it uses does), or an ordinal it does not declare:
// ERROR_PROC_NOT_FOUND. A null module is the running program. FARPROC is the generic type: cast it through
// void (*)() to the export's real type.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// An HMODULE that names no loaded module: ERROR_MOD_NOT_FOUND.
BOOL FreeLibrary(HMODULE module);
// A loaded module by name (the same names as LoadLibraryA), without
// counting a user; null or "<program>.exe": the running program.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// FLAG_FROM_ADDRESS: `moduleName` is an address inside the module (how a
// library finds its own HMODULE). Without FLAG_UNCHANGED_REFCOUNT the module
// gains a user as with LoadLibraryA; FLAG_PIN keeps it loaded for good.
BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module);
// Null: the running program. A buffer too small receives the name cut to
// size - 1 characters and a NUL; the answer is then `size` and the last
// error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

namespace platform {
// The section of a module's file that holds its compiled resources.
inline constexpr char kResourceSection[] = "pnqt_resources";

// Reads the section `name` of a 64-bit little-endian ELF file through
// `read` (false when the file has fewer bytes than asked). False for a file
// that is no such ELF file, or whose headers or section lie outside it or
// exceed kMaxSection bytes; an absent section leaves `bytes` empty and
// answers true. Reads only the headers, the section names and the section.
using ReadAt = std::function<bool(std::uint64_t offset, void* buffer, std::size_t size)>;
inline constexpr std::size_t kMaxSection = 64u << 20;
bool readElfSection(const ReadAt& read, const std::string& name, std::vector<BYTE>& bytes);

// What the resources module is told of the data files: `attach` when one
// is loaded (and, when the hooks are set, for those loaded already),
// `detach` before it is released. The data stays valid in between.
using DataFileAttach = void (*)(HMODULE module, const void* data, std::size_t size);
using DataFileDetach = void (*)(HMODULE module, const void* data);
void setDataFileHooks(DataFileAttach attach, DataFileDetach detach);

// Whether `name` is a plain module file name ("PNQTusb1.dll"): letters,
// digits, '_', '.' and '-', not starting with '.' or '-', at most
// MAX_PATH characters. No folder, drive, blank or switch can hide in it.
bool isPlainModuleName(const std::string& name);
}  // namespace platform

// Exports by number. A library whose functions other modules import by
// ordinal exports, under the name kOrdinalExportTable, an array of these
// entries ended by one of ordinal 0; each maps a number to the name of one
// of the library's own exports. Numbers run from 1 to 0xFFFF. Declared as
// `extern "C" const OrdinalExport PnqtOrdinalExports[] = {...};` (that form
// gives the constant its external name).
struct OrdinalExport {
  WORD ordinal;
  LPCSTR name;
};
inline constexpr const char* kOrdinalExportTable = "PnqtOrdinalExports";
