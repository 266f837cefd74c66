// The Win32 registry calls on the store of store.h. A key handle is an entry
// of the layer's handle table naming a key row; the predefined roots are
// fixed rows and need no handle.
#include "platform/registry/registry.h"

#include "platform/base/handles.h"
#include "platform/registry/store.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace platform::registry;

// Standard and generic rights as the system numbers them; keys map the
// generic ones to their KEY_* sets.
constexpr REGSAM kDelete = 0x00010000;
constexpr REGSAM kWriteDac = 0x00040000;
constexpr REGSAM kWriteOwner = 0x00080000;
constexpr REGSAM kMaximumAllowed = 0x02000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kGenericExecute = 0x20000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericRead = 0x80000000;
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | kDelete | kWriteDac | kWriteOwner;

constexpr std::size_t kMaxValueNameLength = 16383;
// The system's registry stops at 512 levels below a root and refuses a
// deeper path as a name too long.
constexpr std::size_t kMaxKeyDepth = 512;

constexpr ULONG_PTR kFirstRoot = 0x80000000u;
constexpr ULONG_PTR kLastRoot = 0x80000005u;
constexpr ULONG_PTR kPerformanceData = 0x80000004u;
constexpr std::int64_t kClassesRootRow = 1;
constexpr std::int64_t kLocalMachineRow = 3;
constexpr std::int64_t kLastRootRow = 6;

// A self-relative security descriptor with the DACL-present flag and no
// list: everyone may do everything, which is what the layer enforces.
constexpr BYTE kOpenDescriptor[20] = {1, 0, 0x04, 0x80};

struct KeyRef {
  std::int64_t id = 0;
  std::string path;       // folded, from its root, for the fault switch
  std::int64_t root = 0;  // the row of the predefined root it lies under
  REGSAM access = 0;
  std::size_t depth = 0;  // levels below its root
  bool predefined = false;
};

class KeyHandle : public platform::HandleObject {
 public:
  KeyHandle(const KeyRef& key, unsigned generation) : key(key), generation(generation) {}
  const KeyRef key;
  const unsigned generation;  // handles do not survive a switch of roots
};

// HKLM, and HKCR whose writes the system sends to the machine's classes, are
// writable only by an administrator.
bool isMachineTree(std::int64_t root) { return root == kLocalMachineRow || root == kClassesRootRow; }

REGSAM mapGenericRights(REGSAM desired) {
  REGSAM rights = desired & ~(kGenericAll | kGenericExecute | kGenericWrite | kGenericRead | kMaximumAllowed);
  if (desired & kGenericRead) rights |= KEY_READ;
  if (desired & kGenericWrite) rights |= KEY_WRITE;
  if (desired & kGenericExecute) rights |= KEY_EXECUTE;
  if (desired & kGenericAll) rights |= KEY_ALL_ACCESS;
  return rights;
}

// The rights a new handle under `root` gets for `desired`; a plain user is
// refused write access to the machine tree, and MAXIMUM_ALLOWED gives him
// reading only.
LONG grantAccess(std::int64_t root, REGSAM desired, REGSAM* granted) {
  const REGSAM rights = mapGenericRights(desired);
  const bool maximum = (desired & kMaximumAllowed) != 0;
  if (isMachineTree(root) && ((rights & kWriteRights) || maximum) && !platform::rootAccountIsAdministrator()) {
    if (rights & kWriteRights) return ERROR_ACCESS_DENIED;
    *granted = rights | KEY_READ;
    return ERROR_SUCCESS;
  }
  *granted = rights | (maximum ? KEY_ALL_ACCESS : 0);
  return ERROR_SUCCESS;
}

LONG requireAccess(const KeyRef& key, REGSAM needed) {
  if (key.predefined) {
    if ((needed & kWriteRights) && isMachineTree(key.root) && !platform::rootAccountIsAdministrator())
      return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
  }
  return (key.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The fault switch of the tests: (root row, folded path) -> calls left and
// their error. `anyFault` keeps the common case to one load.
struct Fault {
  DWORD left = 0;
  LONG error = ERROR_SUCCESS;
};
std::mutex faultLock;
std::map<std::pair<std::int64_t, std::string>, Fault> faults;
std::atomic<bool> anyFault{false};
// The root the switches were set in: they end with it.
unsigned faultRoot = 0;

std::string foldPath(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return foldName(path);
}

std::string joinPath(const std::string& base, const std::vector<std::string_view>& parts) {
  std::string path = base;
  for (std::string_view part : parts) {
    if (!path.empty()) path += '\\';
    path += foldName(part);
  }
  return path;
}

// The error a switch gives this call on `key`, or ERROR_SUCCESS.
LONG injectedFault(std::int64_t root, const std::string& path) {
  if (!anyFault.load(std::memory_order_acquire)) return ERROR_SUCCESS;
  const std::lock_guard<std::mutex> hold(faultLock);
  if (faultRoot != platform::rootGeneration()) {
    faults.clear();
    anyFault.store(false, std::memory_order_release);
    return ERROR_SUCCESS;
  }
  const auto found = faults.find({root, path});
  if (found == faults.end()) return ERROR_SUCCESS;
  const LONG error = found->second.error;
  if (--found->second.left == 0) faults.erase(found);
  anyFault.store(!faults.empty(), std::memory_order_release);
  return error;
}

LONG injectedFault(const KeyRef& key) { return injectedFault(key.root, key.path); }

// The key a handle names. Leaves the thread's last error as it was: these
// calls report through their result only.
LONG resolve(HKEY handle, KeyRef* key) {
  const auto value = reinterpret_cast<ULONG_PTR>(handle);
  if (value >= kFirstRoot && value <= kLastRoot && value != kPerformanceData) {
    key->id = static_cast<std::int64_t>(value - kFirstRoot) + 1;
    key->root = key->id;
    key->access = KEY_ALL_ACCESS;
    key->predefined = true;
    return ERROR_SUCCESS;
  }
  const DWORD lastError = GetLastError();
  auto object = std::dynamic_pointer_cast<KeyHandle>(platform::lookupHandle(reinterpret_cast<HANDLE>(handle)));
  SetLastError(lastError);
  if (!object || object->generation != platform::rootGeneration()) return ERROR_INVALID_HANDLE;
  *key = object->key;
  return ERROR_SUCCESS;
}

HKEY makeHandle(const KeyRef& key) {
  return reinterpret_cast<HKEY>(platform::insertHandle(std::make_shared<KeyHandle>(key, platform::rootGeneration())));
}

LONG splitPath(LPCSTR subKey, std::vector<std::string_view>* parts) {
  return subKey ? static_cast<LONG>(splitKeyPath(subKey, parts)) : ERROR_SUCCESS;
}

LONG stepError(int result) { return static_cast<LONG>(errorFromSqlite(result)); }

// The written time and parent of a key: ERROR_KEY_DELETED when its row is
// gone (deleted through another handle or by another process).
LONG keyState(Session& session, std::int64_t id, std::int64_t* written = nullptr, std::int64_t* parent = nullptr) {
  DWORD error = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::KeyExists, &error);
  if (!statement) return static_cast<LONG>(error);
  Query query(statement);
  query.bind(1, id);
  const int result = query.step();
  if (result == SQLITE_ROW) {
    if (written) *written = query.integer(0);
    if (parent) *parent = query.integer(1);
    return ERROR_SUCCESS;
  }
  return result == SQLITE_DONE ? ERROR_KEY_DELETED : stepError(result);
}

// The child row of `parent` named `name` (any case): ERROR_FILE_NOT_FOUND
// when there is none.
LONG findChild(Session& session, std::int64_t parent, std::string_view name, std::int64_t* child) {
  DWORD error = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::FindChild, &error);
  if (!statement) return static_cast<LONG>(error);
  const std::string folded = foldName(name);
  Query query(statement);
  query.bind(1, parent).bindText(2, folded);
  const int result = query.step();
  if (result == SQLITE_ROW) {
    *child = query.integer(0);
    return ERROR_SUCCESS;
  }
  return result == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : stepError(result);
}

// Walks `parts` below `start` level by level, in one snapshot.
LONG walkRows(Session& session, std::int64_t start, const std::vector<std::string_view>& parts, std::int64_t* found,
              std::int64_t* parent, std::size_t* walked) {
  ReadTransaction snapshot(session);
  std::int64_t current = start;
  std::int64_t above = 0;
  *walked = 0;
  for (const auto& part : parts) {
    std::int64_t child = 0;
    const LONG error = findChild(session, current, part, &child);
    if (error == ERROR_FILE_NOT_FOUND && *walked == 0) {
      const LONG state = keyState(session, start);
      if (state != ERROR_SUCCESS) return state;
    }
    if (error != ERROR_SUCCESS) {
      *found = current;
      return error;
    }
    above = current;
    current = child;
    ++*walked;
  }
  if (parts.empty()) {
    const LONG state = keyState(session, start);
    if (state != ERROR_SUCCESS) return state;
  }
  *found = current;
  if (parent) *parent = above;
  return ERROR_SUCCESS;
}

// Walks `parts` below `start`. On success *found is the last row and
// *parent the row above it; a missing component answers 2 with *walked
// components found, or ERROR_KEY_DELETED when `start` itself is gone. A
// path walked before costs one look at its last row (see KeyPathCache).
LONG walk(Session& session, std::int64_t start, const std::vector<std::string_view>& parts, std::int64_t* found,
          std::int64_t* parent, std::size_t* walked) {
  if (parts.empty()) return walkRows(session, start, parts, found, parent, walked);
  const std::string path = KeyPathCache::pathOf(start, parts);
  const std::optional<std::uint64_t> epoch = session.cacheEpoch();
  if (KeyPathCache::Entry* cached = session.keyPaths().find(path)) {
    const KeyPathCache::Entry entry = *cached;
    if (entry.missing) {
      // Nothing was committed since it was found missing: it still is.
      if (epoch && entry.seenAt == *epoch) {
        *found = entry.id;
        *walked = entry.walked;
        return ERROR_FILE_NOT_FOUND;
      }
    } else {
      // Seen since the database last changed, it is still there.
      LONG state = epoch && entry.seenAt == *epoch ? ERROR_SUCCESS : keyState(session, entry.id);
      if (state == ERROR_SUCCESS) {
        if (epoch && entry.seenAt != *epoch && session.stillAt(*epoch)) cached->seenAt = *epoch;
        *found = entry.id;
        if (parent) *parent = entry.parent;
        *walked = parts.size();
        return ERROR_SUCCESS;
      }
    }
    // Gone, made since, or unreadable now: the walk finds what is there.
    session.keyPaths().erase(path);
  }
  // Rows read while this process writes may still be rolled back.
  const bool committedRows = !session.writing();
  std::int64_t above = 0;
  const LONG result = walkRows(session, start, parts, found, &above, walked);
  if (result == ERROR_FILE_NOT_FOUND && committedRows && epoch && session.stillAt(*epoch)) {
    // A setting looked for again and again (a handle no store holds) costs
    // no statement while nothing changes.
    KeyPathCache::Entry missing{*found, 0, *epoch};
    missing.missing = true;
    missing.walked = *walked;
    session.keyPaths().insert(path, missing);
  }
  if (result != ERROR_SUCCESS) return result;
  if (parent) *parent = above;
  if (committedRows) {
    const std::uint64_t seenAt = epoch && session.stillAt(*epoch) ? *epoch : 0;
    session.keyPaths().insert(path, KeyPathCache::Entry{*found, above, seenAt});
  }
  return ERROR_SUCCESS;
}

LONG touchKey(Session& session, std::int64_t id) {
  DWORD error = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::TouchKey, &error);
  if (!statement) return static_cast<LONG>(error);
  Query query(statement);
  query.bind(1, id).bind(2, fileTimeNow());
  const int result = query.step();
  if (result != SQLITE_DONE) return stepError(result);
  return sqlite3_changes(session.database()) == 0 ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// Runs a statement that answers no rows of interest, on key `id` (when it
// takes one).
LONG runOnKey(Session& session, Sql which, std::int64_t id) {
  DWORD error = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(which, &error);
  if (!statement) return static_cast<LONG>(error);
  Query query(statement);
  if (sqlite3_bind_parameter_count(statement) > 0) query.bind(1, id);
  const int result = query.step();
  return result == SQLITE_DONE || result == SQLITE_ROW ? ERROR_SUCCESS : stepError(result);
}

LONG openKey(HKEY handle, LPCSTR subKey, REGSAM desired, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  KeyRef base;
  LONG error = resolve(handle, &base);
  if (error != ERROR_SUCCESS) return error;
  std::vector<std::string_view> parts;
  if ((error = splitPath(subKey, &parts)) != ERROR_SUCCESS) return error;
  KeyRef key;
  key.root = base.root;
  key.depth = base.depth + parts.size();
  if (key.depth > kMaxKeyDepth) return ERROR_FILENAME_EXCED_RANGE;
  key.path = joinPath(base.path, parts);
  if ((error = injectedFault(key)) != ERROR_SUCCESS) return error;
  {
    Session session;
    if (session.error() != ERROR_SUCCESS) return static_cast<LONG>(session.error());
    std::size_t walked = 0;
    if ((error = walk(session, base.id, parts, &key.id, nullptr, &walked)) != ERROR_SUCCESS) return error;
  }
  if ((error = grantAccess(key.root, desired, &key.access)) != ERROR_SUCCESS) return error;
  *result = makeHandle(key);
  return ERROR_SUCCESS;
}

LONG createKey(HKEY handle, LPCSTR subKey, REGSAM desired, PHKEY result, LPDWORD disposition) {
  if (!subKey || !result) return ERROR_INVALID_PARAMETER;
  KeyRef base;
  LONG error = resolve(handle, &base);
  if (error != ERROR_SUCCESS) return error;
  std::vector<std::string_view> parts;
  if ((error = splitPath(subKey, &parts)) != ERROR_SUCCESS) return error;

  KeyRef key;
  key.root = base.root;
  key.depth = base.depth + parts.size();
  if (key.depth > kMaxKeyDepth) return ERROR_FILENAME_EXCED_RANGE;
  key.path = joinPath(base.path, parts);
  if ((error = injectedFault(key)) != ERROR_SUCCESS) return error;
  DWORD outcome = REG_OPENED_EXISTING_KEY;
  {
    Session session;
    if (session.error() != ERROR_SUCCESS) return static_cast<LONG>(session.error());
    std::size_t walked = 0;
    error = walk(session, base.id, parts, &key.id, nullptr, &walked);
    if (error == ERROR_FILE_NOT_FOUND) {
      // Making a key needs write access to its parent.
      if (isMachineTree(key.root) && !platform::rootAccountIsAdministrator()) return ERROR_ACCESS_DENIED;
      WriteTransaction transaction(session);
      if (transaction.error() != ERROR_SUCCESS) return static_cast<LONG>(transaction.error());
      // Walked again inside the write: another process may have made part
      // of the path meanwhile.
      error = walk(session, base.id, parts, &key.id, nullptr, &walked);
      if (error == ERROR_FILE_NOT_FOUND) {
        if ((error = touchKey(session, key.id)) != ERROR_SUCCESS) return error;
        DWORD failure = ERROR_SUCCESS;
        sqlite3_stmt* insert = session.statement(Sql::InsertKey, &failure);
        if (!insert) return static_cast<LONG>(failure);
        for (std::size_t i = walked; i < parts.size(); ++i) {
          const std::string folded = foldName(parts[i]);
          Query query(insert);
          query.bind(1, key.id).bindText(2, folded).bindText(3, parts[i]).bind(4, fileTimeNow());
          const int step = query.step();
          if (step != SQLITE_DONE) return stepError(step);
          key.id = sqlite3_last_insert_rowid(session.database());
        }
        outcome = REG_CREATED_NEW_KEY;
        error = static_cast<LONG>(transaction.commit());
      }
    }
    if (error != ERROR_SUCCESS) return error;
  }
  if ((error = grantAccess(key.root, desired, &key.access)) != ERROR_SUCCESS) return error;
  *result = makeHandle(key);
  if (disposition) *disposition = outcome;
  return ERROR_SUCCESS;
}

// Copies a value the way the query calls do: the type always, the size
// always, the bytes when they fit (else ERROR_MORE_DATA).
LONG answerValue(DWORD valueType, const void* bytes, DWORD size, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (type) *type = valueType;
  if (!dataSize) return ERROR_SUCCESS;
  if (data) {
    if (*dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(data, bytes, size);
  }
  *dataSize = size;
  return ERROR_SUCCESS;
}

LONG answerValue(const Query& query, int typeColumn, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  return answerValue(static_cast<DWORD>(query.integer(typeColumn)), query.blob(typeColumn + 1),
                     static_cast<DWORD>(query.size(typeColumn + 1)), type, data, dataSize);
}

// Steps an enumeration query bound to a key and an index: ERROR_SUCCESS on
// its row, ERROR_NO_MORE_ITEMS past the last one (or the key's own error
// when it was deleted meanwhile).
LONG stepEnumeration(Session& session, Query& query, const KeyRef& ref) {
  const int result = query.step();
  if (result == SQLITE_ROW) return ERROR_SUCCESS;
  if (result != SQLITE_DONE) return stepError(result);
  const LONG error = keyState(session, ref.id);
  return error == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : error;
}

// Copies an enumerated name with its terminator and answers its length
// without it; ERROR_MORE_DATA, the buffer untouched, when it does not fit.
LONG answerName(std::string_view found, LPSTR name, LPDWORD nameLength) {
  if (found.size() + 1 > *nameLength) return ERROR_MORE_DATA;
  std::memcpy(name, found.data(), found.size());
  name[found.size()] = '\0';
  *nameLength = static_cast<DWORD>(found.size());
  return ERROR_SUCCESS;
}

enum class DeleteScope { KeyOnly, Tree };

LONG deleteKey(HKEY handle, LPCSTR subKey, DeleteScope scope) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  KeyRef base;
  LONG error = resolve(handle, &base);
  if (error != ERROR_SUCCESS) return error;
  std::vector<std::string_view> parts;
  if ((error = splitPath(subKey, &parts)) != ERROR_SUCCESS) return error;

  Session session;
  if (session.error() != ERROR_SUCCESS) return static_cast<LONG>(session.error());
  WriteTransaction transaction(session);
  if (transaction.error() != ERROR_SUCCESS) return static_cast<LONG>(transaction.error());
  std::int64_t target = 0;
  std::int64_t parent = 0;
  std::size_t walked = 0;
  if ((error = walk(session, base.id, parts, &target, &parent, &walked)) != ERROR_SUCCESS) return error;
  // A predefined root cannot be deleted, and only an administrator deletes
  // in the machine tree.
  if (target <= kLastRootRow) return ERROR_ACCESS_DENIED;
  if (isMachineTree(base.root) && !platform::rootAccountIsAdministrator()) return ERROR_ACCESS_DENIED;
  if (parts.empty() && (error = keyState(session, target, nullptr, &parent)) != ERROR_SUCCESS) return error;
  if (scope == DeleteScope::KeyOnly) {
    DWORD failure = ERROR_SUCCESS;
    sqlite3_stmt* statement = session.statement(Sql::HasChild, &failure);
    if (!statement) return static_cast<LONG>(failure);
    {
      Query query(statement);
      query.bind(1, target);
      const int result = query.step();
      if (result == SQLITE_ROW) return ERROR_ACCESS_DENIED;  // NT refuses a key with subkeys
      if (result != SQLITE_DONE) return stepError(result);
    }
    if ((error = runOnKey(session, Sql::DeleteKeyValues, target)) != ERROR_SUCCESS) return error;
    if ((error = runOnKey(session, Sql::DeleteKeyRow, target)) != ERROR_SUCCESS) return error;
  } else {
    if ((error = runOnKey(session, Sql::DeleteTreeValues, target)) != ERROR_SUCCESS) return error;
    if ((error = runOnKey(session, Sql::DeleteTreeKeys, target)) != ERROR_SUCCESS) return error;
  }
  if (parent != 0 && (error = touchKey(session, parent)) != ERROR_SUCCESS) return error;
  return static_cast<LONG>(transaction.commit());
}

}  // namespace

// ------------------------------------------------------------------ keys

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM desired, const void*, PHKEY result,
                     LPDWORD disposition) {
  return createKey(key, subKey, desired, result, disposition);
}

LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  if (!subKey || !*subKey) {
    // The old call answers the handle it was given.
    KeyRef base;
    const LONG error = resolve(key, &base);
    if (error == ERROR_SUCCESS) *result = key;
    return error;
  }
  return createKey(key, subKey, kMaximumAllowed, result, nullptr);
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  return openKey(key, subKey, desired, result);
}

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  if (!subKey || !*subKey) {
    KeyRef base;
    const LONG error = resolve(key, &base);
    if (error == ERROR_SUCCESS) *result = key;
    return error;
  }
  return openKey(key, subKey, kMaximumAllowed, result);
}

LONG RegCloseKey(HKEY key) {
  KeyRef ref;
  const LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS || ref.predefined) return error;
  const DWORD lastError = GetLastError();
  platform::removeHandle(reinterpret_cast<HANDLE>(key));
  SetLastError(lastError);
  return ERROR_SUCCESS;
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) { return deleteKey(key, subKey, DeleteScope::KeyOnly); }

LONG SHDeleteKeyA(HKEY key, LPCSTR subKey) { return deleteKey(key, subKey, DeleteScope::Tree); }

// ---------------------------------------------------------------- values

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  if ((error = injectedFault(ref)) != ERROR_SUCCESS) return error;
  if ((error = requireAccess(ref, KEY_QUERY_VALUE)) != ERROR_SUCCESS) return error;
  const std::string folded = foldName(valueName ? valueName : "");

  Session session;
  // Settings are read again and again, and rarely change.
  const std::optional<std::uint64_t> epoch = session.cacheEpoch();
  if (epoch) {
    if (const ValueCache::Entry* kept = session.values().find(ref.id, folded)) {
      if (kept->missing) return ERROR_FILE_NOT_FOUND;
      return answerValue(kept->type, kept->data.data(), static_cast<DWORD>(kept->data.size()), type, data, dataSize);
    }
  }
  DWORD failure = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::GetValue, &failure);
  if (!statement) return static_cast<LONG>(failure);
  Query query(statement);
  query.bind(1, ref.id).bindText(2, folded);
  const int result = query.step();
  if (result == SQLITE_ROW) {
    if (epoch && session.stillAt(*epoch))
      session.values().insert(ref.id, folded, static_cast<DWORD>(query.integer(0)), query.blob(1), query.size(1));
    return answerValue(query, 0, type, data, dataSize);
  }
  if (result != SQLITE_DONE) return stepError(result);
  error = keyState(session, ref.id);
  if (error != ERROR_SUCCESS) return error;
  // A value looked for and not there (a record of a handle never stored)
  // is answered from memory until the database changes.
  if (epoch && session.stillAt(*epoch)) session.values().insertMissing(ref.id, folded);
  return ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  if ((error = injectedFault(ref)) != ERROR_SUCCESS) return error;
  if ((error = requireAccess(ref, KEY_SET_VALUE)) != ERROR_SUCCESS) return error;
  if (!data && dataSize) return ERROR_NOACCESS;
  const std::string_view name(valueName ? valueName : "");
  if (name.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  const std::string folded = foldName(name);

  Session session;
  WriteTransaction transaction(session);
  if (transaction.error() != ERROR_SUCCESS) return static_cast<LONG>(transaction.error());
  if ((error = touchKey(session, ref.id)) != ERROR_SUCCESS) return error;
  DWORD failure = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::SetValue, &failure);
  if (!statement) return static_cast<LONG>(failure);
  {
    Query query(statement);
    query.bind(1, ref.id).bindText(2, folded).bindText(3, name).bind(4, type).bindBlob(5, data, dataSize);
    const int result = query.step();
    if (result != SQLITE_DONE) return stepError(result);
  }
  return static_cast<LONG>(transaction.commit());
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  if ((error = injectedFault(ref)) != ERROR_SUCCESS) return error;
  if ((error = requireAccess(ref, KEY_SET_VALUE)) != ERROR_SUCCESS) return error;
  const std::string folded = foldName(valueName ? valueName : "");

  Session session;
  WriteTransaction transaction(session);
  if (transaction.error() != ERROR_SUCCESS) return static_cast<LONG>(transaction.error());
  if ((error = touchKey(session, ref.id)) != ERROR_SUCCESS) return error;
  DWORD failure = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::DeleteValue, &failure);
  if (!statement) return static_cast<LONG>(failure);
  {
    Query query(statement);
    query.bind(1, ref.id).bindText(2, folded);
    const int result = query.step();
    if (result != SQLITE_DONE) return stepError(result);
  }
  if (sqlite3_changes(session.database()) == 0) return ERROR_FILE_NOT_FOUND;
  return static_cast<LONG>(transaction.commit());
}

// ----------------------------------------------------------- enumeration

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWriteTime) {
  if (!name || !nameLength || reserved) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  if ((error = injectedFault(ref)) != ERROR_SUCCESS) return error;
  if ((error = requireAccess(ref, KEY_ENUMERATE_SUB_KEYS)) != ERROR_SUCCESS) return error;

  Session session;
  DWORD failure = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::EnumKey, &failure);
  if (!statement) return static_cast<LONG>(failure);
  Query query(statement);
  query.bind(1, ref.id).bind(2, index);
  if ((error = stepEnumeration(session, query, ref)) != ERROR_SUCCESS) return error;
  if ((error = answerName(query.text(0), name, nameLength)) != ERROR_SUCCESS) return error;
  if (keyClass && classLength && *classLength) keyClass[0] = '\0';
  if (classLength) *classLength = 0;
  if (lastWriteTime) {
    const auto written = static_cast<std::uint64_t>(query.integer(1));
    lastWriteTime->dwLowDateTime = static_cast<DWORD>(written);
    lastWriteTime->dwHighDateTime = static_cast<DWORD>(written >> 32);
  }
  return ERROR_SUCCESS;
}

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
  DWORD length = nameSize;
  return RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize) {
  if (!valueName || !valueNameLength || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  if ((error = injectedFault(ref)) != ERROR_SUCCESS) return error;
  if ((error = requireAccess(ref, KEY_QUERY_VALUE)) != ERROR_SUCCESS) return error;

  Session session;
  DWORD failure = ERROR_SUCCESS;
  sqlite3_stmt* statement = session.statement(Sql::EnumValue, &failure);
  if (!statement) return static_cast<LONG>(failure);
  Query query(statement);
  query.bind(1, ref.id).bind(2, index);
  if ((error = stepEnumeration(session, query, ref)) != ERROR_SUCCESS) return error;
  if ((error = answerName(query.text(0), valueName, valueNameLength)) != ERROR_SUCCESS) return error;
  return answerValue(query, 1, type, data, dataSize);
}

LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                      LPDWORD maxValueLength, LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime) {
  if (reserved || (keyClass && !classLength)) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  if ((error = requireAccess(ref, KEY_QUERY_VALUE)) != ERROR_SUCCESS) return error;

  Session session;
  std::int64_t written = 0;
  if ((error = keyState(session, ref.id, &written)) != ERROR_SUCCESS) return error;
  DWORD failure = ERROR_SUCCESS;
  sqlite3_stmt* keyStatistics = session.statement(Sql::KeyStatistics, &failure);
  sqlite3_stmt* valueStatistics = keyStatistics ? session.statement(Sql::ValueStatistics, &failure) : nullptr;
  if (!valueStatistics) return static_cast<LONG>(failure);
  {
    Query query(keyStatistics);
    query.bind(1, ref.id);
    const int result = query.step();
    if (result != SQLITE_ROW) return stepError(result);
    if (subKeys) *subKeys = static_cast<DWORD>(query.integer(0));
    if (maxSubKeyLength) *maxSubKeyLength = static_cast<DWORD>(query.integer(1));
  }
  {
    Query query(valueStatistics);
    query.bind(1, ref.id);
    const int result = query.step();
    if (result != SQLITE_ROW) return stepError(result);
    if (values) *values = static_cast<DWORD>(query.integer(0));
    if (maxValueNameLength) *maxValueNameLength = static_cast<DWORD>(query.integer(1));
    if (maxValueLength) *maxValueLength = static_cast<DWORD>(query.integer(2));
  }
  // Classes are not kept: every key has the empty class.
  if (keyClass && *classLength) keyClass[0] = '\0';
  if (classLength) *classLength = 0;
  if (maxClassLength) *maxClassLength = 0;
  if (securityDescriptorSize) *securityDescriptorSize = sizeof kOpenDescriptor;
  if (lastWriteTime) {
    lastWriteTime->dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(written));
    lastWriteTime->dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(written) >> 32);
  }
  return ERROR_SUCCESS;
}

// -------------------------------------------------------- flush, security

LONG RegFlushKey(HKEY key) {
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  Session session;
  if ((error = keyState(session, ref.id)) != ERROR_SUCCESS) return error;
  // Every change is already committed; a checkpoint makes it durable across
  // a power cut too. Inside a batch of writes there is nothing to do yet.
  if (session.transactionDepth() > 0) return ERROR_SUCCESS;
  return runOnKey(session, Sql::Checkpoint, 0);
}

LONG RegGetKeySecurity(HKEY key, DWORD, void* descriptor, LPDWORD descriptorSize) {
  if (!descriptorSize) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  {
    Session session;
    if ((error = keyState(session, ref.id)) != ERROR_SUCCESS) return error;
  }
  if (!descriptor || *descriptorSize < sizeof kOpenDescriptor) {
    *descriptorSize = sizeof kOpenDescriptor;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  std::memcpy(descriptor, kOpenDescriptor, sizeof kOpenDescriptor);
  *descriptorSize = sizeof kOpenDescriptor;
  return ERROR_SUCCESS;
}

LONG RegSetKeySecurity(HKEY key, DWORD, void* descriptor) {
  if (!descriptor) return ERROR_INVALID_PARAMETER;
  KeyRef ref;
  LONG error = resolve(key, &ref);
  if (error != ERROR_SUCCESS) return error;
  Session session;
  return keyState(session, ref.id);
}

namespace {

// The hive calls need privileges no process of the layer holds.
LONG privilegedCall(HKEY key) {
  KeyRef ref;
  const LONG error = resolve(key, &ref);
  return error != ERROR_SUCCESS ? error : static_cast<LONG>(ERROR_PRIVILEGE_NOT_HELD);
}

}  // namespace

LONG RegSaveKeyA(HKEY key, LPCSTR, const void*) { return privilegedCall(key); }
LONG RegRestoreKeyA(HKEY key, LPCSTR, DWORD) { return privilegedCall(key); }
LONG RegLoadKeyA(HKEY key, LPCSTR, LPCSTR) { return privilegedCall(key); }
LONG RegUnLoadKeyA(HKEY key, LPCSTR) { return privilegedCall(key); }

namespace platform {

std::optional<std::uint64_t> registryState() {
  // A switched call must fail, not be answered from what was read before.
  if (anyFault.load(std::memory_order_acquire)) return std::nullopt;
  Session session;
  return session.cacheEpoch();
}

void failRegistryCalls(HKEY root, std::string_view path, DWORD count, LONG error) {
  KeyRef key;
  if (resolve(root, &key) != ERROR_SUCCESS || !key.predefined) return;
  const std::lock_guard<std::mutex> hold(faultLock);
  if (faultRoot != platform::rootGeneration()) faults.clear();
  faultRoot = platform::rootGeneration();
  const std::pair<std::int64_t, std::string> where{key.root, foldPath(path)};
  if (count == 0) {
    faults.erase(where);
  } else {
    faults[where] = Fault{count, error};
  }
  anyFault.store(!faults.empty(), std::memory_order_release);
}

void clearRegistryFaults() {
  const std::lock_guard<std::mutex> hold(faultLock);
  faults.clear();
  anyFault.store(false, std::memory_order_release);
}

}  // namespace platform
