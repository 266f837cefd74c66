/*
 * Keeps the state that the library's windows and exports share, and small helpers over the
 * registry, the options, the string resources and the sound player. OwnFolder underlies both
 * ResourceLibraryPath and PlayJobSound: when the folder cannot be told, the first gives an empty
 * path and the second hands the bare file name to the system. LoadText reads the current resource
 * module, so its callers must have the right library in use first.
 */
#include "ui/jobstatus/JobStatusLibrary.h"

#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cctype>
#include <cstdlib>

CSpy theSpy;
QzvProduct theProduct;
CString theSettingText;

CString g_strPrinterName;
INT g_nJobType = 0;
INT g_nLabelKind = 0;
INT g_nPromptCount = 0;
BOOL g_bSoundOn = FALSE;
INT g_nLastPercent = 0;
JSWCALLBACK g_pfnJswCallback = nullptr;
HMODULE g_hJswResDll = nullptr;
HMODULE g_hJswBmpDll = nullptr;
HMODULE g_hPromptResDll = nullptr;
HMODULE g_hSavedResHandle = nullptr;

namespace jobstatus {
namespace {

// Only its address is used: it lies in this module, which lets OwnFolder find the module.
void anchor() {}

}  // namespace

CString OwnFolder() { return CString(util::moduleFolder(util::moduleOf(&anchor)).c_str()); }

CString ResourceLibraryPath() {
  const CString folder = OwnFolder();
  return folder.IsEmpty() ? CString() : folder + kResourceLibraryName;
}

BOOL IsJobSoundOn(const CString& printer, INT labelKind) {
  DWORD sound = 1;
  CRegistry registry;
  registry.SetFriendlyName(printer);
  try {
    // Read only: a user who may not write the printer's key keeps sounds.
    if (registry.Open(nullptr, "XKU", 0, KEY_READ)) {
      DWORD value = 0;
      DWORD size = sizeof value;
      DWORD type = REG_DWORD;
      registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "Sound");
      // A value of another type or size is ignored and the starting 1 stays.
      if (type == REG_DWORD && size == sizeof value) sound = value;
    }
  } catch (CRegistryException* error) {
    error->Delete();
  }
  if (labelKind == 5 || labelKind == 6 || labelKind == 7) return FALSE;
  return sound != 0;
}

// The product's sounds lie beside the library; one missing there is looked
// for where the system keeps its sounds.
void PlayJobSound(LPCSTR file, bool wait) {
  const DWORD flags = SND_FILENAME | (wait ? SND_SYNC : SND_ASYNC);
  const CString folder = OwnFolder();
  if (!folder.IsEmpty()) {
    const CString beside = folder + file;
    const DWORD attributes = ::GetFileAttributesA(beside);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      ::PlaySoundA(beside, nullptr, flags);
      return;
    }
  }
  ::PlaySoundA(file, nullptr, flags);
}

CString OptionText(LPCSTR name) { return theProduct.GetSetting(name, theSettingText); }

bool OptionIs(LPCSTR name, DWORD value) { return theProduct.CompareSetting(name, value) != FALSE; }

CString LoadText(UINT id) {
  CString text;
  if (!text.LoadString(id)) return CString();
  return text;
}

int TitleSize() { return std::atoi(LoadText(8008)) * 10; }

char HotkeyOf(const CString& caption, char fallback) {
  const int amp = caption.Find('&');
  // "&Options" gives 'O'; in "Save&" the mark is the last character, so the fallback is returned.
  if (amp < 0 || amp + 1 >= caption.GetLength()) return fallback;
  return caption[amp + 1];
}

bool IsWarningWindowUp() {
  HANDLE mutex = ::CreateMutexA(nullptr, TRUE, "Warning");
  // Read straight after CreateMutexA, before another call can change it. An existing mutex is not
  // owned by this call, so only a newly made one is released.
  const bool exists = ::GetLastError() == ERROR_ALREADY_EXISTS;
  if (mutex) {
    if (!exists) ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
  }
  return exists;
}

}  // namespace jobstatus
