#include "ui/prefs/core/PrefsLibrary.h"

#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/util/CompanionLibrary.h"

namespace {

using InitResourceChainFunction = BOOL (*)();

void anchor() {}

}  // namespace

PrefsLibrary& PrefsLibrary::Instance() {
  static PrefsLibrary library;
  return library;
}

std::string PrefsLibrary::OwnFolder() { return util::moduleFolder(util::moduleOf(&anchor)); }

void PrefsLibrary::Init() {
  m_spy.OutputData(CString("PPInit"));
  const std::string folder = OwnFolder();
  const std::string resourcePath = folder + kResourceLibraryName;
  m_spy.OutputData(CString("fullpath"));
  m_spy.OutputData(CString(resourcePath.c_str()));
  // Both companions come from this library's own folder by full path, never
  // through the search path or the caller's current folder.
  if (!m_hResources) {
    m_hResources = folder.empty() ? nullptr : LoadLibraryA(resourcePath.c_str());
    if (!m_hResources) {
      m_spy.OutputData(CString("PROP_RESDLL not loaded"));
      MessageBoxA(nullptr, "Prop Res DLL not loaded", "ERROR", MB_OK);
    }
  }
  AfxSetResourceHandle(m_hResources ? m_hResources : AfxGetInstanceHandle());
  if (!m_hBitmaps) {
    m_hBitmaps = folder.empty() ? nullptr : LoadLibraryA((folder + kBitmapLibraryName).c_str());
    if (!m_hBitmaps) {
      MessageBoxA(nullptr, "Prop Bitmap DLL not loaded", "ERROR", MB_OK);
    } else if (auto chain = reinterpret_cast<InitResourceChainFunction>(
                   reinterpret_cast<void (*)()>(GetProcAddress(m_hBitmaps, "InitResourceChain")))) {
      chain();
    }
  }
  ++m_nInitCount;
}

HBITMAP PrefsLibrary::KeptPicture(UINT id) {
  if (!m_hBitmaps) return nullptr;
  if (const auto kept = m_pictures.find(id); kept != m_pictures.end()) return kept->second;
  HBITMAP picture = LoadBitmapA(m_hBitmaps, MAKEINTRESOURCEA(id));
  if (picture) m_pictures.emplace(id, picture);
  return picture;
}

void PrefsLibrary::Terminate() {
  m_spy.OutputData(CString("PPTerminate"));
  // A call without its PPInit changes nothing: the count never goes below
  // zero, so a later PPInit and PPTerminate pair still frees the companions.
  if (m_nInitCount > 0 && --m_nInitCount == 0) {
    if (m_hResources) FreeLibrary(m_hResources);
    m_hResources = nullptr;
    for (const auto& [id, picture] : m_pictures) DeleteObject(picture);
    m_pictures.clear();
    if (m_hBitmaps) FreeLibrary(m_hBitmaps);
    m_hBitmaps = nullptr;
    AfxSetResourceHandle(AfxGetInstanceHandle());
  }
  m_spy.OutputData(CString("exiting PPTerminate()"));
}
