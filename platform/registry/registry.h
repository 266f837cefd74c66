// The registry of the platform layer: the Win32 registry calls the system
// makes (keys, values, enumeration, key security), kept in one SQLite
// database under the sandbox root and shared safely by every process of that
// root. Used by the foundation library (RegistryKey, settings), the service,
// the installer and the "regedit" program, which imports REGEDIT4 files.
//
// Behaviour the system relies on:
// - Key and value names compare without case and keep the case they were
//   created with.
// - RegEnumKeyExA lists subkeys sorted without case; RegEnumValueA lists
//   values in the order they were created (setting a value again keeps its
//   place); both end with ERROR_NO_MORE_ITEMS.
// - RegSetValueExA stores exactly the bytes it is given (a REG_SZ written
//   with its NUL keeps it). A short buffer fails with ERROR_MORE_DATA and the
//   needed size; a null data pointer with a size pointer answers the size.
// - RegDeleteKeyA refuses a key that has subkeys (ERROR_ACCESS_DENIED), as NT
//   does; SHDeleteKeyA deletes a whole tree.
// - The root setting "administrator=0" makes the caller a plain user: keys
//   of HKLM (and of HKCR, whose writes the system sends to the machine's
//   classes) open for reading only; asking for write access there, making,
//   deleting or writing a key there fails with ERROR_ACCESS_DENIED.
// - Operations on a key that another handle or process deleted fail with
//   ERROR_KEY_DELETED.
// - HKEY_CLASSES_ROOT is a tree of its own (it is not merged from the
//   machine and user classes as on the system); HKEY_CURRENT_USER is the one
//   user of the root, not a subkey of HKEY_USERS.
// - Key paths pass over one trailing backslash; an empty key name (a
//   leading or doubled backslash) fails with ERROR_BAD_PATHNAME, a name of
//   more than 255 characters with ERROR_INVALID_PARAMETER. A key more than
//   512 levels below its root is neither made nor opened:
//   ERROR_FILENAME_EXCED_RANGE.
// - Key security is accepted and not enforced.
//
// Reg* calls return their Win32 error number and leave the last error alone.
#pragma once

#include "platform/base/base.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ---------------------------------------------------------------- types

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

// The predefined roots, with the system's documented handle values.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u));
inline HKEY const HKEY_USERS = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u));
inline HKEY const HKEY_CURRENT_CONFIG = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000005u));

// ------------------------------------------------------- access rights

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
// The standard rights (read control, delete, owner, list) are spelt as
// numbers: their names belong to the kernel module's security declarations.
inline constexpr REGSAM KEY_READ = 0x00020000 | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
inline constexpr REGSAM KEY_WRITE = 0x00020000 | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F0000 | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
                                         KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK;

// ------------------------------------------------- options and results

inline constexpr DWORD REG_OPTION_RESERVED = 0x0000;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0000;
// Accepted; the key is kept like any other (there is no restart to lose it).
inline constexpr DWORD REG_OPTION_VOLATILE = 0x0001;
inline constexpr DWORD REG_OPTION_BACKUP_RESTORE = 0x0004;

inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// ---------------------------------------------------------- value types

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_LINK = 6;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// ------------------------------------------------------------- calls

// `securityAttributes` is a SECURITY_ATTRIBUTES* (recorded nowhere; keys are
// not secured). `keyClass` is accepted and not kept.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM desired,
                     const void* securityAttributes, PHKEY result, LPDWORD disposition);
LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);

// Deletes a key without subkeys; a key with subkeys fails with
// ERROR_ACCESS_DENIED.
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
// Deletes a key with all its subkeys and values.
LONG SHDeleteKeyA(HKEY key, LPCSTR subKey);

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWriteTime);
LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize);
LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime);

// Every change is committed, and seen by every process, when its call
// returns, and survives a crash of the process; flushing also makes the
// changes survive a power cut.
LONG RegFlushKey(HKEY key);

// `securityInformation` is a SECURITY_INFORMATION, `descriptor` a
// PSECURITY_DESCRIPTOR. Setting is accepted and not enforced; getting answers
// a self-relative descriptor that grants everyone everything (no access list),
// ERROR_INSUFFICIENT_BUFFER with the needed size when it does not fit.
LONG RegGetKeySecurity(HKEY key, DWORD securityInformation, void* descriptor, LPDWORD descriptorSize);
LONG RegSetKeySecurity(HKEY key, DWORD securityInformation, void* descriptor);

// Saving a key to a file, restoring one from a file and loading or unloading
// a hive need the backup and restore privileges, which the layer grants to
// no process: on a valid key these answer ERROR_PRIVILEGE_NOT_HELD, as the
// system does for a process that does not hold them, and change nothing; a
// handle that names no key answers its usual error.
LONG RegSaveKeyA(HKEY key, LPCSTR file, const void* securityAttributes);
LONG RegRestoreKeyA(HKEY key, LPCSTR file, DWORD flags);
LONG RegLoadKeyA(HKEY key, LPCSTR subKey, LPCSTR file);
LONG RegUnLoadKeyA(HKEY key, LPCSTR subKey);

// ------------------------------------------------ the layer's own calls

// ------------------------------------------------------------- locale
// The user's locale settings live where the system keeps them: HKCU
// "Control Panel\International" (a test or an installer sets them there).
using LCID = DWORD;
using LCTYPE = DWORD;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCTYPE LOCALE_ICOUNTRY = 0x00000005;
inline constexpr LCTYPE LOCALE_ILDATE = 0x00000022;
// The locales of the user and of the system: the root's settings
// "userlocale" and "systemlocale", hexadecimal identifiers ("0809"); US
// English (0x0409) when not set or not such a number.
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
// The language of the user's locale: its low word ("0C04" of "00000C04").
using LANGID = WORD;
LANGID GetUserDefaultLangID();
// LOCALE_ICOUNTRY ("iCountry", the telephone country code as text; "1"
// when not set) and LOCALE_ILDATE (the long date's order: "0" month first,
// "1" day first, "2" year first; the root's setting "ildate", "0" when not
// set or another text), whatever locale is asked for. Answers the characters written with the terminator;
// size 0 asks for that count. A short buffer: 0 and
// ERROR_INSUFFICIENT_BUFFER; another type: 0 and ERROR_INVALID_FLAGS.
int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size);

namespace platform {

// The database of the current root (rootPath() + "/registry.db").
std::string registryDatabasePath();

// Closes this process's connection to the database; the next call opens it
// again. For tests that damage or replace the file.
void closeRegistryDatabase();

// The registry's state as this process sees it: a number that changes once
// any process has committed a change (or the root changed) and is never
// given again, so that a fact read under one number still holds while the
// number stays. Read from the database's shared index, without a statement
// or a database lock. Nothing when it cannot be told so: no shared index, a
// commit being made, a write of this process under way, or a fault switch
// set.
std::optional<std::uint64_t> registryState();

// Imports a REGEDIT4 file (what "regedit /s file" does): the "REGEDIT4"
// header, [key] sections, [-key] deletions, "name"="text", @= for the
// default value, dword:, hex:, hex(n): values, "name"=- deletions, ';'
// comments and lines continued with a trailing backslash. The file is parsed
// whole before anything is written, and written in one transaction, so a
// bad file changes nothing. Answers ERROR_SUCCESS, or a Win32 number with a
// message naming the line in `message` (when given).
DWORD importRegistryFile(const std::string& hostPath, std::string* message = nullptr);
DWORD importRegistryText(std::string_view text, std::string* message = nullptr);

// Class registrations (HKEY_CLASSES_ROOT), as the install commands write
// them: a text value written with its key made when missing; a key deleted
// with everything below it, a missing key being no failure. Both answer a
// Win32 number.
DWORD setClassesText(const std::string& path, const char* name, const std::string& value);
DWORD deleteClassesTree(const std::string& path);

// Fault injection for tests: the next `count` calls of this process on the
// key `path` under the predefined `root` fail with `error` and change
// nothing. The calls counted are the ones that name the key: opening or
// making it (RegOpenKeyExA, RegCreateKeyExA with its whole path) and the
// value and enumeration calls on a handle of it (RegQueryValueExA,
// RegSetValueExA, RegDeleteValueA, RegEnumValueA, RegEnumKeyExA). The path
// compares without case, over one trailing backslash. A new switch for the
// same key replaces the earlier one; count 0 removes it. The switches end
// with the root they were set in.
void failRegistryCalls(HKEY root, std::string_view path, DWORD count, LONG error);
// Removes every switch.
void clearRegistryFaults();

}  // namespace platform
