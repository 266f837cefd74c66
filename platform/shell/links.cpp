// The shell link object: a shortcut held in memory and kept in a file of
// our own format (see shell.h).
#include "platform/base/scoped.h"
#include "platform/files/files.h"
#include "platform/shell/ShortcutFile.h"
#include "platform/shell/shell.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

// The extern declarations in shell.h give these constants external linkage; a namespace-scope
// const without one would be local to this file, and other files naming it would fail to link.
const CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

using platform::ScopedHandle;
using platform::shell::ShortcutFile;

// Here `size` counts the terminator, so at most size - 1 characters are copied: with size 8,
// "C:\Program Files" comes out as "C:\Prog". A cut text still answers S_OK, so the caller is not
// told of it.
HRESULT copyOut(const std::string& value, LPSTR out, int size) {
  // A size of 0 has to be refused before the subtraction below, which would wrap to the largest
  // std::size_t and let the whole value be copied.
  if (!out || size <= 0) return E_INVALIDARG;
  const std::size_t length = std::min<std::size_t>(value.size(), static_cast<std::size_t>(size) - 1);
  value.copy(out, length);
  out[length] = '\0';
  return S_OK;
}

// Converts in two passes, first asking for the size and then filling. The length -1 makes both
// counts include the NUL: "C:\a.lnk" gives size 9 and a string of 8. The longest name accepted is
// therefore MAX_PATH - 1 bytes.
bool toAnsi(LPCOLESTR wide, std::string& out) {
  if (!wide) return false;
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0 || size > static_cast<int>(MAX_PATH)) return false;
  out.assign(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, wide, -1, out.data(), size, nullptr, nullptr) != size) return false;
  // Drops the NUL that the conversion wrote into the string. An empty name thus becomes a truly
  // empty string, which Save's path.empty() check relies on.
  out.resize(static_cast<std::size_t>(size - 1));
  return true;
}

// One object behind two interfaces: texts set through IShellLinkA are what IPersistFile saves, and
// a Load changes what the getters answer. The private destructor leaves Release as the way to end
// it.
class ShellLink final : public IShellLinkA, public IPersistFile {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown is inherited twice, so one base must be chosen. Answering it through IShellLinkA
    // each time keeps the pointer the same, as COM's identity rule demands.
    if (riid == IID_IUnknown || riid == IID_IShellLinkA) *object = static_cast<IShellLinkA*>(this);
    else if (riid == IID_IPersistFile) *object = static_cast<IPersistFile*>(this);
    else *object = nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The new count is held in a local because no member may be touched after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetPath(LPSTR path, int size, void*, DWORD) override { return copyOut(fields_.target, path, size); }
  HRESULT SetPath(LPCSTR path) override { return set(fields_.target, path); }
  HRESULT GetArguments(LPSTR arguments, int size) override { return copyOut(fields_.arguments, arguments, size); }
  HRESULT SetArguments(LPCSTR arguments) override { return set(fields_.arguments, arguments); }
  HRESULT GetWorkingDirectory(LPSTR directory, int size) override {
    return copyOut(fields_.directory, directory, size);
  }
  HRESULT SetWorkingDirectory(LPCSTR directory) override { return set(fields_.directory, directory); }
  HRESULT GetDescription(LPSTR description, int size) override {
    return copyOut(fields_.description, description, size);
  }
  HRESULT SetDescription(LPCSTR description) override { return set(fields_.description, description); }
  HRESULT GetIconLocation(LPSTR iconFile, int size, int* index) override {
    if (!index) return E_INVALIDARG;
    *index = fields_.iconIndex;
    return copyOut(fields_.iconFile, iconFile, size);
  }
  HRESULT SetIconLocation(LPCSTR iconFile, int index) override {
    const HRESULT result = set(fields_.iconFile, iconFile);
    // The index changes only when the file name was accepted, so the two stay a pair.
    if (SUCCEEDED(result)) fields_.iconIndex = index;
    return result;
  }

  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
  }
  // S_FALSE is a success code too, so callers must compare with S_OK; SUCCEEDED cannot tell the
  // two answers apart.
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(LPCOLESTR fileName, DWORD) override;
  HRESULT Save(LPCOLESTR fileName, BOOL remember) override;
  HRESULT SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT GetCurFile(LPOLESTR* fileName) override;

 private:
  ~ShellLink() = default;
  // A value that does not fit (a line break would make a line of its own
  // in the file) is refused.
  HRESULT set(std::string& field, LPCSTR value) {
    // A refused value leaves both the field and the dirty flag as they were. Null is tested first,
    // before the text is looked at.
    if (!value || !ShortcutFile::fits(value)) return E_INVALIDARG;
    field = value;
    dirty_ = true;
    return S_OK;
  }
  // Starts at 1 for the creator, a reference that createShellLink gives up again.
  std::atomic<ULONG> references_{1};
  ShortcutFile fields_;
  bool dirty_ = false;
  // The current file's name in the ANSI code page. It is empty until a Load succeeds or a Save
  // makes its name the current one.
  std::string file_;
};

HRESULT ShellLink::Load(LPCOLESTR fileName, DWORD) {
  std::string path;
  if (!toAnsi(fileName, path)) return E_INVALIDARG;
  ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return HRESULT_FROM_WIN32(GetLastError());
  const DWORD size = GetFileSize(file.get(), nullptr);
  if (size == INVALID_FILE_SIZE || size > ShortcutFile::kLargestFile) return E_FAIL;
  std::string bytes(size, '\0');
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), size, &read, nullptr) || read != size)
    return HRESULT_FROM_WIN32(GetLastError());
  if (!fields_.read(bytes)) return E_FAIL;
  // Name and flag change only after the text was accepted, so a failed Load keeps the current file
  // and the unsaved state.
  file_ = path;
  dirty_ = false;
  return S_OK;
}

HRESULT ShellLink::Save(LPCOLESTR fileName, BOOL remember) {
  std::string path = file_;
  if (fileName && !toAnsi(fileName, path)) return E_INVALIDARG;
  if (path.empty()) return E_INVALIDARG;
  ScopedHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return HRESULT_FROM_WIN32(GetLastError());
  const std::string bytes = fields_.text();
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    return HRESULT_FROM_WIN32(GetLastError());
  // Saving under another name without `remember` writes a copy and leaves the object as dirty as
  // before. A null name wrote the current file itself, so the object is clean whatever `remember`
  // says.
  if (remember || !fileName) {
    file_ = path;
    dirty_ = false;
  }
  return S_OK;
}

HRESULT ShellLink::GetCurFile(LPOLESTR* fileName) {
  if (!fileName) return E_POINTER;
  *fileName = nullptr;
  if (file_.empty()) return S_FALSE;
  // The count includes the NUL: "C:\Café.lnk" has 11 characters and needs 12 WCHARs.
  const int size = MultiByteToWideChar(CP_ACP, 0, file_.c_str(), -1, nullptr, 0);
  if (size <= 0) return E_FAIL;
  auto* wide = static_cast<WCHAR*>(CoTaskMemAlloc(static_cast<SIZE_T>(size) * sizeof(WCHAR)));
  if (!wide) return E_OUTOFMEMORY;
  MultiByteToWideChar(CP_ACP, 0, file_.c_str(), -1, wide, size);
  *fileName = wide;
  return S_OK;
}

HRESULT createShellLink(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  auto* link = new ShellLink;
  // The new object holds 1 reference; a successful query makes it 2 and the Release below leaves
  // the caller's 1. After a failed query the same Release brings it to 0 and deletes the object.
  const HRESULT result = link->QueryInterface(riid, object);
  static_cast<IShellLinkA*>(link)->Release();
  return result;
}

// Registers the class while the module is loaded.
struct Registration {
  // Runs with the static objects, whose order between source files is not fixed, so another file's
  // static constructor cannot count on the class being there.
  Registration() { platform::com::registerInprocClass(CLSID_ShellLink, createShellLink); }
  ~Registration() { platform::com::unregisterInprocClass(CLSID_ShellLink); }
} registration;

}  // namespace
