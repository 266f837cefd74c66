// Resources of the platform layer: dialogs, string tables, menus,
// accelerators, version records, bitmaps, icons and raw data that belong to
// a module (a program, a library, or a resource-only library loaded by
// name), found by module handle, type and name.
//
// How a module gets them. Resources are written in the layer's own text
// format (platform/resources/compiler/ResourceCompiler.h), compiled in the
// build (CMake: pnqt_resources(target file.rc)) and embedded in the module
// as one read-only block (in the file's section kResourceSection) that
// registers itself with this module when the module loads and leaves when
// it unloads. So a handle from LoadLibraryA, GetModuleHandleA or a
// window's GWLP_HINSTANCE finds its module's resources. A library loaded
// as a data file (LoadLibraryExA, LOAD_LIBRARY_AS_DATAFILE) runs no code:
// the modules module reads the block from that section of its file and
// attaches it to the data file's handle until its last FreeLibrary. A
// module has one resource script; with several, a data-file load finds the
// first block only.
//
// The block. A directory of entries (type, name, language, offset, size)
// followed by the data; names and types are numbers below 0x10000 or
// upper-case strings. Data is in the system's in-memory forms:
// RT_DIALOG the extended dialog template, RT_STRING blocks of 16 counted
// UTF-16 strings (block id / 16 + 1), RT_MENU the plain menu template,
// RT_ACCELERATOR 8-byte entries (the last flagged 0x80), RT_VERSION a
// VS_VERSIONINFO tree, RT_BITMAP a packed DIB (no file header), RT_ICON and
// RT_RCDATA or named types the file's own bytes. A block is checked whole
// when first used: a damaged one (cut short, offsets outside, names not
// terminated) makes every lookup of that module fail with
// ERROR_INVALID_DATA, and the data of each kind is read with bounds, so
// damaged resources never crash a caller.
//
// Languages. FindResourceA prefers the neutral language, then US English,
// then the first language the block holds for that type and name;
// FindResourceExA wants the language given (ERROR_RESOURCE_LANG_NOT_FOUND).
//
// Loading this module installs the window system's and the drawing
// module's lookups (dialog templates by id, LoadMenuA, LoadAcceleratorsA,
// LoadBitmapA, LoadIconA, LoadImageA of a module).
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <string>
#include <vector>

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;
using LANGID = WORD;

// Resource types.
inline LPCSTR const RT_CURSOR = reinterpret_cast<LPCSTR>(1);
inline LPCSTR const RT_BITMAP = reinterpret_cast<LPCSTR>(2);
inline LPCSTR const RT_ICON = reinterpret_cast<LPCSTR>(3);
inline LPCSTR const RT_MENU = reinterpret_cast<LPCSTR>(4);
inline LPCSTR const RT_DIALOG = reinterpret_cast<LPCSTR>(5);
inline LPCSTR const RT_STRING = reinterpret_cast<LPCSTR>(6);
inline LPCSTR const RT_ACCELERATOR = reinterpret_cast<LPCSTR>(9);
inline LPCSTR const RT_RCDATA = reinterpret_cast<LPCSTR>(10);
inline LPCSTR const RT_VERSION = reinterpret_cast<LPCSTR>(16);

// A resource of the module (NULL: the running program). Names and types
// are MAKEINTRESOURCEA numbers or strings ("#12" is the number 12; strings
// compare without case). Errors: ERROR_RESOURCE_DATA_NOT_FOUND for a module
// with no resources (or a handle that names no module),
// ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND,
// ERROR_INVALID_DATA for damaged resources.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The data stays valid while the module is loaded; LockResource answers
// its address, FreeResource does nothing (FALSE, as on NT). A resource
// handle of another module: NULL / 0 with ERROR_INVALID_HANDLE.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// The string `id` of the module's string table, converted to the ANSI code
// page (characters it lacks become '?'), cut to bufferMax - 1 characters
// and terminated; the answer is the number of characters copied, 0 for a
// missing string (ERROR_RESOURCE_NAME_NOT_FOUND, or the error of the
// lookup) or a bufferMax of 0 or less (ERROR_INSUFFICIENT_BUFFER).
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// The version API. A file's version record (RT_VERSION 1 of the module
// that the name loads, as LoadLibraryExA finds it) copied into the
// caller's buffer: GetFileVersionInfoSizeA answers the size that copy
// needs (0 with the last error when the file is no module, has no record
// (FindResourceA's error) or a damaged one (ERROR_INVALID_DATA)); GetFileVersionInfoA fills a buffer of at least that
// size (ERROR_INSUFFICIENT_BUFFER, and a zeroed buffer, when shorter).
// VerQueryValueA answers pointers into that copy: "\\" the
// VS_FIXEDFILEINFO, "\\VarFileInfo\\Translation" the language and code
// page pairs (bytes), "\\StringFileInfo\\<table>\\<name>" the ANSI
// text (length in characters with the NUL); names compare without case.
// The handle argument is unused (0). The module is loaded as a data file
// (LoadLibraryExA, LOAD_LIBRARY_AS_DATAFILE): none of its code runs.
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data);
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);

namespace platform::resources {

// A module's compiled block, registered for the module that holds `data`
// (found by its address) while the object lives. The build's generated
// source makes one static Attachment per module; tests may attach blocks
// of their own, damaged ones too.
class Attachment {
 public:
  Attachment(const void* data, std::size_t size);
  // For a given module (tests, fuzzing: blocks that do not lie in a
  // module's image). The block replaces the module's block while attached.
  Attachment(HMODULE module, const void* data, std::size_t size);
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

 private:
  HMODULE module_;
  const void* data_;
};

// One entry of a block: a type or name is a number (isNumber) or an upper
// case string.
struct Key {
  bool isNumber = true;
  WORD number = 0;
  std::string text;
};
struct Entry {
  Key type;
  Key name;
  WORD language = 0;
  DWORD offset = 0;
  DWORD size = 0;
};

// Reads and checks a whole block: ERROR_INVALID_DATA when anything is out
// of place (the entries are then empty). Never reads past `size`.
DWORD readBlock(const void* data, std::size_t size, std::vector<Entry>& entries);
// Writes a block of the entries, with each entry's data (`contents`, in the
// order of `entries`; their offsets and sizes are filled in).
std::vector<BYTE> writeBlock(std::vector<Entry> entries, const std::vector<std::vector<BYTE>>& contents);

// The checks and decoders the loader applies to the data of each kind;
// each is bounded by `size` and answers false for damaged data.
// A string of a string block (index 0-15), as UTF-16.
bool stringOfBlock(const void* data, std::size_t size, unsigned index, std::u16string& text);
// The accelerator entries (fVirt, key, cmd) of an RT_ACCELERATOR resource.
struct AcceleratorEntry {
  BYTE flags;
  WORD key;
  WORD command;
};
bool readAccelerators(const void* data, std::size_t size, std::vector<AcceleratorEntry>& entries);

// The value of a version record's string ("CompanyName" ...) in the first
// string table, or of "\\" (the fixed part's file version as "a.b.c.d").
bool versionValue(const void* data, std::size_t size, const std::string& key, std::string& value);

// UTF-16 to the ANSI code page 1252 ('?' for what it lacks) and back.
std::string toAnsi(const std::u16string& text);
std::u16string fromAnsi(const std::string& text);

}  // namespace platform::resources
