/*
 * Keeps sets of print settings per printer in the registry and moves them to and from the
 * PPDevModeManager. Saving takes a record out of the manager and stores it with a name and the
 * automatic-media state under the slot's key. Loading reads the record, puts in the current
 * printer name, checks it, hands it to the manager, settles automatic media and then tells the
 * view. Registry access goes through PrinterKey inside guarded, which turns a thrown registry
 * error into the returned number. The manager's printer name chooses the keys, so it must be set
 * before any operation runs.
 */
#include "ui/prefs/core/PPSavedSettings.h"

#include "driver/common/TzDevMode.h"
#include "ui/prefs/core/DevModeCheck.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstring>
#include <string>

namespace {

// These numbers must stay equal to kPrintQuality, kPageOrder, kAutoMedia and kAutoMediaWork in
// prefs::QualitySlot, as both index the same group.
constexpr int kQualityPrintQuality = 3;
constexpr int kQualityPageOrder = 8;
constexpr int kQualityAutoMedia = 13;
constexpr int kQualityAutoMediaWork = 14;

// slotKey(1) builds this same key, so the default set lies beside whatever is stored for number 1
// and is told apart by its value name.
constexpr const char* kDefaultKey = "SLOT1";
constexpr const char* kDefaultRecord = "Default Dev Mode";
// The automatic-media state is stored in two places: for the printer as "Auto Media" under
// AUTOMEDIA, and for each set as "AutoMedia" in the set's own key.
constexpr const char* kAutoMediaKey = "AUTOMEDIA";
constexpr const char* kAutoMediaValue = "Auto Media";
constexpr const char* kSlotAutoMedia = "AutoMedia";
constexpr const char* kInternalAutoMedia = "Internal Automedia";
constexpr const char* kRememberKey = "PRP";
constexpr const char* kRememberType = "Remember Type";

// Slot 3 gives the key "SLOT3" with the values "Slot3 Name" and "Slot3 DevMode". Changing these
// texts would cut users off from the sets they have stored.
std::string slotKey(int slot) { return "SLOT" + std::to_string(slot); }
std::string slotName(int slot) { return "Slot" + std::to_string(slot) + " Name"; }
std::string slotRecord(int slot) { return "Slot" + std::to_string(slot) + " DevMode"; }

// One per-printer key, closed when it goes. It is opened for reading, so
// that reading makes no key and a user who may not write the machine's
// settings still reads them; the first write (or Make) makes the key, or
// the user's own copy of it, and keeps it open for writing.
class PrinterKey {
 public:
  PrinterKey(const CString& printer, const char* subkey) : m_subkey(subkey) {
    m_registry.SetFriendlyName(printer);
    m_readable = m_registry.Open(nullptr, subkey, 0, KEY_READ) != FALSE;
    // A missing key reads as empty; any other failure ends the operation.
    const LONG result = m_registry.GetLastError();
    // Thrown by pointer, so whoever catches it must call Delete. A PrinterKey can therefore throw
    // while it is being built and belongs inside a guarded body.
    if (!m_readable && result != static_cast<LONG>(ERROR_FILE_NOT_FOUND)) throw new CRegistryException(result);
  }
  ~PrinterKey() { m_registry.Close(); }
  PrinterKey(const PrinterKey&) = delete;
  PrinterKey& operator=(const PrinterKey&) = delete;

  // Makes the key when there is none to read.
  void Make() {
    if (!m_readable) ForWriting();
  }
  // False when the value is missing or longer than `size`; `size` becomes
  // the number of bytes read.
  bool ReadValue(const char* name, void* data, DWORD& size) {
    if (!m_readable) return false;
    try {
      m_registry.Read(static_cast<BYTE*>(data), &size, nullptr, name);
    } catch (CRegistryException* error) {
      // Whatever Read throws ends here, so callers go on with their fallback value instead of
      // ending the whole operation.
      error->Delete();
      return false;
    }
    return true;
  }
  // False when the value is missing or is no 32-bit number.
  bool ReadLong(const char* name, LONG& value) {
    // The number is read into a local first, so `value` keeps what the caller put there when the
    // read fails. LoadRecord relies on this for its fallbacks.
    LONG read = 0;
    DWORD size = sizeof read;
    if (!ReadValue(name, &read, size) || size != sizeof read) return false;
    value = read;
    return true;
  }
  void WriteLong(const char* name, LONG value) {
    ForWriting();
    m_registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  }
  // A name fills at most its 32 bytes; one stored without its zero is cut
  // there, and nothing beyond the 32 bytes is read.
  bool ReadName(const char* name, CString& text) {
    char buffer[PPSavedSettings::kNameBytes + 1] = {};
    DWORD size = PPSavedSettings::kNameBytes;
    if (!ReadValue(name, buffer, size)) return false;
    text = CString(buffer);
    return true;
  }
  void WriteName(const char* name, const CString& text) {
    ForWriting();
    // The closing zero is counted in, so an empty name is still stored as one byte. A slot with an
    // empty name thus differs from one whose name was never written.
    m_registry.Write(name, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)), text.GetLength() + 1, REG_SZ);
  }
  // Only a whole record is taken: a short, long or missing one is refused.
  bool ReadRecord(const char* name, TZDEVMODE& record) {
    TZDEVMODE read{};
    DWORD size = sizeof read;
    if (!ReadValue(name, &read, size) || size != sizeof read) return false;
    record = read;
    return true;
  }
  void WriteRecord(const char* name, const TZDEVMODE& record) {
    ForWriting();
    m_registry.Write(name, reinterpret_cast<const BYTE*>(&record), sizeof record, REG_BINARY);
  }

 private:
  void ForWriting() {
    if (m_writable) return;
    DWORD disposition = 0;
    m_registry.Create(disposition, nullptr, m_subkey.c_str(), 0, KEY_ALL_ACCESS);
    // Set only once Create has returned; from then on reads through this object also reach a key
    // that did not exist before.
    m_readable = m_writable = true;
  }

  CRegistry m_registry;
  std::string m_subkey;
  bool m_readable = false;
  bool m_writable = false;
};

// Runs one operation; a registry failure ends it where it happened and is
// logged and answered as its number.
template <class Body>
DWORD guarded(const char* operation, Body body) {
  // Nothing is rolled back: values written before the failure stay. Exceptions other than
  // CRegistryException pointers pass through.
  try {
    return body();
  } catch (CRegistryException* error) {
    const DWORD code = static_cast<DWORD>(error->m_lError);
    error->Delete();
    PrefsLibrary::Instance().Spy().OutputData(CString(
        (std::string("saved settings: ") + operation + " failed, registry error " + std::to_string(code)).c_str()));
    // An exception that carries 0 would otherwise be answered as success.
    return code == ERROR_SUCCESS ? static_cast<DWORD>(ERROR_GEN_FAILURE) : code;
  }
}

}  // namespace

// The manager cannot be copied, so it is held by reference and must outlive this object.
PPSavedSettings::PPSavedSettings(PPDevModeManager& manager) : m_manager(manager) {}

bool PPSavedSettings::LacksAutoMedia(LONG portType) {
  return portType == 5 || portType == 6 || portType == 7 || portType == 10;
}

// Brings each slot to a state with a key and a name, writing an empty name where none can be read.
// A slot is reset just before its key is opened, so after a failure the later entries still hold
// what the caller passed in.
DWORD PPSavedSettings::NamePass(Slots& slots) {
  return guarded("name pass", [&] {
    PrinterKey(m_manager.GetPrinterName(), kDefaultKey).Make();
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
      Slot& entry = slots[slot - kFirstSlot];
      entry = Slot{};
      PrinterKey key(m_manager.GetPrinterName(), slotKey(slot).c_str());
      if (!key.ReadName(slotName(slot).c_str(), entry.name)) key.WriteName(slotName(slot).c_str(), CString());
      entry.readable = true;
    }
    return static_cast<DWORD>(ERROR_SUCCESS);
  });
}

// The counterpart of NamePass that only reads: it makes no key and marks a slot without a name as
// not readable.
DWORD PPSavedSettings::ReadNames(Slots& slots) {
  return guarded("name read", [&] {
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
      Slot& entry = slots[slot - kFirstSlot];
      entry = Slot{};
      PrinterKey key(m_manager.GetPrinterName(), slotKey(slot).c_str());
      entry.readable = key.ReadName(slotName(slot).c_str(), entry.name);
    }
    return static_cast<DWORD>(ERROR_SUCCESS);
  });
}

DWORD PPSavedSettings::Save(int slot, const CString& name) {
  if (!IsSlot(slot) || name.IsEmpty() || name.GetLength() > kMaxNameLength)
    return static_cast<DWORD>(ERROR_INVALID_PARAMETER);
  return guarded("save", [&] {
    LONG ignored = 0;
    {
      PrinterKey autoMedia(m_manager.GetPrinterName(), kAutoMediaKey);
      // Only the presence of the value matters here; a state that is already stored is left alone.
      if (!autoMedia.ReadLong(kAutoMediaValue, ignored)) autoMedia.WriteLong(kAutoMediaValue, 1);
    }
    LONG rememberType = 0;
    {
      PrinterKey remember(m_manager.GetPrinterName(), kRememberKey);
      if (!remember.ReadLong(kRememberType, rememberType)) {
        rememberType = 0;
        remember.WriteLong(kRememberType, 0);
      }
    }
    // Zeroed first, because CopyToDevMode leaves the fields that no group holds untouched; they
    // are stored as 0.
    TZDEVMODE record{};
    m_manager.CopyToDevMode(&record);
    PrinterKey key(m_manager.GetPrinterName(), slotKey(slot).c_str());
    key.WriteName(slotName(slot).c_str(), name);
    key.WriteRecord(slotRecord(slot).c_str(), record);
    key.WriteLong(kSlotAutoMedia, m_manager.Quality().GetSlot(kQualityAutoMedia));
    key.WriteLong(kRememberType, rememberType);
    // A nonzero value here makes a later load store its automatic-media state for the printer too;
    // see ApplyAutoMedia.
    key.WriteLong(kInternalAutoMedia, 1);
    return static_cast<DWORD>(ERROR_SUCCESS);
  });
}

DWORD PPSavedSettings::Load(int slot, PPMainSheetView* view) {
  if (!IsSlot(slot)) return static_cast<DWORD>(ERROR_INVALID_PARAMETER);
  return LoadRecord(slotKey(slot).c_str(), slotRecord(slot).c_str(), view, false);
}

DWORD PPSavedSettings::LoadDefault(PPMainSheetView* view) {
  return LoadRecord(kDefaultKey, kDefaultRecord, view, true);
}

DWORD PPSavedSettings::LoadRecord(const char* keyName, const char* value, PPMainSheetView* view, bool localeDefaults) {
  return guarded("load", [&] {
    // Taken before CopyFromDevMode refills the quality group, so a set without its own "AutoMedia"
    // value keeps the state that was in force before the load.
    LONG slotAutoMedia = m_manager.Quality().GetSlot(kQualityAutoMedia);
    LONG internalAutoMedia = 1;
    {
      PrinterKey key(m_manager.GetPrinterName(), keyName);
      TZDEVMODE record{};
      // Refused before the manager is touched, so the current settings stay as they are.
      if (!key.ReadRecord(value, record)) return static_cast<DWORD>(ERROR_INVALID_DATA);
      // The stored name may be an older name of the printer.
      const CString printer = m_manager.GetPrinterName();
      // CopyFromDevMode also replaces the manager's printer name, which chooses the registry keys.
      // With an older name left in the record, ApplyAutoMedia would write under another printer.
      // Clearing first and copying one byte less than the field keeps the closing zero.
      std::memset(record.dmPrinterFriendlyName, 0, sizeof record.dmPrinterFriendlyName);
      std::strncpy(record.dmPrinterFriendlyName, printer, sizeof record.dmPrinterFriendlyName - 1);
      // The store is the registry, open to any program: a set is checked as
      // a record from the driver is before it becomes the settings.
      prefs::CheckDevMode(record, prefs::UserLocaleText());
      m_manager.CopyFromDevMode(&record);
      key.ReadLong(kSlotAutoMedia, slotAutoMedia);
      key.ReadLong(kInternalAutoMedia, internalAutoMedia);
    }
    ApplyAutoMedia(slotAutoMedia, internalAutoMedia);
    // Must follow the copy, since loading overwrites the plain size slot with the record's saved
    // size.
    if (localeDefaults) m_manager.SetLocaleDefaults();
    if (view) view->UpdateMediaButton();
    return static_cast<DWORD>(ERROR_SUCCESS);
  });
}

// Runs inside LoadRecord's guarded body, which catches what PrinterKey throws here. With port type
// 5 and a stored state of 1, the state becomes 0, media type 1 and print quality -2 are set, and 0
// is stored for the printer. With a port that has automatic media, the stored 1 is applied and
// then passes the conflict rules.
void PPSavedSettings::ApplyAutoMedia(LONG slotAutoMedia, LONG internalAutoMedia) {
  auto setAutoMedia = [this](LONG state) {
    m_manager.Quality().SetSlot(kQualityAutoMedia, state);
    m_manager.Quality().SetSlot(kQualityAutoMediaWork, state);
    m_manager.CheckConflicts();
  };
  if (LacksAutoMedia(m_manager.GetPortType())) {
    setAutoMedia(0);
    m_manager.Paper().SetMediaType(1);
    m_manager.CheckConflicts();
    m_manager.Quality().SetSlot(kQualityPrintQuality, -2);
    m_manager.CheckConflicts();
  } else {
    setAutoMedia(slotAutoMedia);
  }
  if (internalAutoMedia != 0) {
    PrinterKey key(m_manager.GetPrinterName(), kAutoMediaKey);
    // The slot is read again instead of using slotAutoMedia, because the port or a conflict rule
    // may have changed it.
    key.WriteLong(kAutoMediaValue, m_manager.Quality().GetSlot(kQualityAutoMedia));
  } else {
    setAutoMedia(0);
  }
}

DWORD PPSavedSettings::Empty(int slot) {
  if (!IsSlot(slot)) return static_cast<DWORD>(ERROR_INVALID_PARAMETER);
  return guarded("emptying", [&] {
    PrinterKey key(m_manager.GetPrinterName(), slotKey(slot).c_str());
    // Only the name is overwritten; the slot's record and its other values stay in the key.
    key.WriteName(slotName(slot).c_str(), CString());
    return static_cast<DWORD>(ERROR_SUCCESS);
  });
}

// Can run again without harm to a stored default: the record is written only when no whole one can
// be read, which includes one of the wrong size.
DWORD PPSavedSettings::CreateDefaults() {
  return guarded("first run", [&] {
    const CString printer = m_manager.GetPrinterName();
    {
      PrinterKey key(printer, kDefaultKey);
      TZDEVMODE record{};
      if (!key.ReadRecord(kDefaultRecord, record)) {
        record = prefs::DefaultDevMode(prefs::UserLocaleText());
        std::memset(record.dmPrinterFriendlyName, 0, sizeof record.dmPrinterFriendlyName);
        std::strncpy(record.dmPrinterFriendlyName, printer, sizeof record.dmPrinterFriendlyName - 1);
        // Set to agree with the "AutoMedia" value of 1 stored beside the record below.
        record.dmAutoMedia = 1;
        m_manager.Quality().SetSlot(kQualityPageOrder, record.dmPageOrder);
        m_manager.CheckConflicts();
        key.WriteRecord(kDefaultRecord, record);
        key.WriteLong(kSlotAutoMedia, 1);
        key.WriteLong("Show JSW", 1);
      }
    }
    // Each temporary closes its key at the end of the statement, and a key that can already be
    // read is not opened for writing.
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) PrinterKey(printer, slotKey(slot).c_str()).Make();
    if (!LacksAutoMedia(m_manager.GetPortType())) {
      PrinterKey key(printer, kAutoMediaKey);
      LONG state = 0;
      if (key.ReadLong(kAutoMediaValue, state)) m_manager.SetAutoMediaState(state);
      else key.WriteLong(kAutoMediaValue, 1);
    } else {
      m_manager.SetAutoMediaState(0);
    }
    return static_cast<DWORD>(ERROR_SUCCESS);
  });
}
