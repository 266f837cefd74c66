#include "export/Common/PersistenceStore.h"

#include "export/Common/InterProcessLock.h"
#include "export/Common/LazySingleton.h"
#include "export/Common/Mutex.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/XmlTagMap.h"
#include "platform/registry/registry.h"

#include <atomic>
#include <optional>

namespace {

constexpr int kShared = 1;
// A bound on memory; a full set starts afresh.
constexpr std::size_t kMaxMissing = 1024;

LazySingleton<PersistenceStore> instance;

std::string valueName(unsigned handle) { return std::to_string(handle); }

}  // namespace

PersistenceStore* PersistenceStore::getInstance() {
  return instance.get([] { return std::unique_ptr<PersistenceStore>(new PersistenceStore()); });
}

void PersistenceStore::destroyInstance() { instance.destroy(); }

PersistenceStore::PersistenceStore() : mutex(std::make_unique<Mutex>(false, "persistenceStoreMutex", true)) {}

PersistenceStore::~PersistenceStore() = default;

DWORD PersistenceStore::setEntry(const std::string& storeName, unsigned handle, const std::string& text) {
  InterProcessLock lock(*mutex);
  QmxSettings settings;
  if (settings.setString(storeName, valueName(handle), text, kShared)) return ERROR_SUCCESS;
  // A failure must never read as success.
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : ERROR_INTERNAL_ERROR;
}

DWORD PersistenceStore::removeEntry(const std::string& storeName, unsigned handle) {
  InterProcessLock lock(*mutex);
  QmxSettings settings;
  return settings.deleteValue(storeName, valueName(handle), kShared);
}

DWORD PersistenceStore::getEntry(const std::string& storeName, unsigned handle, std::string& text) {
  InterProcessLock lock(*mutex);
  QmxSettings settings;
  const std::string name = valueName(handle);
  const std::string record = settings.keyPath(kShared) + storeName + '\\' + name;
  const std::optional<std::uint64_t> state = platform::registryState();
  if (state && *state == missingState && missing.count(record) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_NOT_FOUND;
  }
  if (settings.getString(storeName, name, text, kShared)) return ERROR_SUCCESS;
  // Only a record that is not there stays so while nothing changes; one
  // that could not be read (no access for now) is read again next time.
  if (state && GetLastError() == ERROR_FILE_NOT_FOUND && platform::registryState() == state) {
    if (*state != missingState || missing.size() >= kMaxMissing) missing.clear();
    missingState = *state;
    missing.insert(record);
    SetLastError(ERROR_FILE_NOT_FOUND);
  }
  return ERROR_NOT_FOUND;
}

DWORD PersistenceStore::getEntries(const std::string& storeName, std::list<std::string>& texts) {
  InterProcessLock lock(*mutex);
  QmxSettings settings;
  std::list<std::string> names;
  settings.getValueNames(storeName, names, kShared);
  for (const std::string& name : names) {
    std::string text;
    if (settings.getString(storeName, name, text, kShared)) texts.push_back(std::move(text));
  }
  return ERROR_SUCCESS;
}

DWORD PersistenceStore::findByPortname(const std::string& storeName, const std::string& portName,
                                       std::string& text) {
  InterProcessLock lock(*mutex);
  QmxSettings settings;
  std::list<std::string> names;
  if (!settings.getValueNames(storeName, names, kShared) || names.empty()) return ERROR_UNKNOWN_PORT;
  const std::string wanted = platform::toLowerAscii(portName);
  bool found = false;
  for (const std::string& name : names) {
    std::string record;
    if (!settings.getString(storeName, name, record, kShared)) return ERROR_INTERNAL_ERROR;
    std::string recordPort;
    if (XmlTagMap::lookup(record, "Portname", recordPort) && platform::toLowerAscii(recordPort) == wanted) {
      text = record;
      found = true;
    }
  }
  return found ? ERROR_SUCCESS : ERROR_UNKNOWN_PORT;
}
