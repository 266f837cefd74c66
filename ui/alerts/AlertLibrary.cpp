/*
 * Holds what the alert windows share: the dispatcher, the two companion libraries with resources
 * and bitmaps, and the folders the help files are found in. LoadResources redirects MFC's resource
 * lookups to the companion, and FreeCompanions turns them back. Freeing waits while modal windows
 * run and is then made up by ModalRunEnded.
 */
#include "ui/alerts/AlertLibrary.h"

#include "platform/modules/modules.h"
#include "platform/user/user.h"
#include "ui/alerts/PSWMainClass.h"
#include "ui/util/CompanionLibrary.h"

namespace alerts {
namespace {

using InitResourceChainFunction = BOOL (*)();

// Does nothing; its address lies in this library and so leads OwnFolder to the right module.
void anchor() {}

int busyDepth = 0;

}  // namespace

AlertLibrary& AlertLibrary::Instance() {
  static AlertLibrary library;
  return library;
}

AlertLibrary::AlertLibrary() : m_dispatcher(std::make_unique<PSWMainClass>()) {}

// The dispatcher goes first: its windows close while the log still exists.
AlertLibrary::~AlertLibrary() {
  m_dispatcher.reset();
  if (m_hResources) FreeLibrary(m_hResources);
  if (m_hBitmaps) FreeLibrary(m_hBitmaps);
}

std::string AlertLibrary::OwnFolder() { return util::moduleFolder(util::moduleOf(&anchor)); }

std::string AlertLibrary::LibraryHelpFile() { return OwnFolder() + kHelpFileName; }

CString AlertLibrary::OptionHelpFile() {
  CString module;
  CString file;
  m_product.GetSetting("IDO_PSW_DLL", module);
  m_product.GetSetting("IDO_PSW_HELPFILE", file);
  // Both names must be bare file names, else the result is empty. The named module gives the
  // folder if it is already loaded; GetModuleHandleA loads nothing.
  if (!util::isBareFileName(module) || !util::isBareFileName(file)) return CString();
  HMODULE named = GetModuleHandleA(module);
  const std::string folder = named ? util::moduleFolder(named) : OwnFolder();
  return folder.empty() ? CString() : CString(folder.c_str()) + file;
}

bool AlertLibrary::LoadResources() {
  const std::string folder = OwnFolder();
  const std::string path = folder + kResourceLibraryName;
  m_spy.OutputData(CString("PSW_RESDLL fullpath"));
  m_spy.OutputData(CString(path.c_str()));
  // Loading again cancels a free that is still waiting for the modal windows.
  m_bFreePending = false;
  // The companions come from this library's own folder by full path,
  // never through the search path.
  if (!m_hResources && !folder.empty()) m_hResources = LoadLibraryA(path.c_str());
  if (!m_hResources) {
    MessageBoxA(nullptr, "PSW_RESDLL not loaded", "ERROR", MB_OK);
    return false;
  }
  AfxSetResourceHandle(m_hResources);
  return true;
}

void AlertLibrary::LoadBitmaps() {
  if (m_hBitmaps) return;
  const std::string folder = OwnFolder();
  if (!folder.empty()) m_hBitmaps = LoadLibraryA((folder + kBitmapLibraryName).c_str());
  if (!m_hBitmaps) {
    MessageBoxA(nullptr, "JSW Bitmap DLL not loaded", "ERROR", MB_OK);
    return;
  }
  if (auto chain = reinterpret_cast<InitResourceChainFunction>(
          reinterpret_cast<void (*)()>(GetProcAddress(m_hBitmaps, "InitResourceChain"))))
    chain();
}

void AlertLibrary::FreeCompanions() {
  // A modal window still running would lose its resources under it: free
  // them when the last one has returned.
  if (m_nModalRuns > 0) {
    m_bFreePending = true;
    return;
  }
  m_bFreePending = false;
  if (m_hResources) FreeLibrary(m_hResources);
  m_hResources = nullptr;
  if (m_hBitmaps) FreeLibrary(m_hBitmaps);
  m_hBitmaps = nullptr;
  m_paintSurface.DeleteObject();
  // MFC must not keep the handle of the library just freed.
  AfxSetResourceHandle(AfxGetInstanceHandle());
}

void AlertLibrary::ModalRunEnded() {
  --m_nModalRuns;
  // With two nested windows and a free pending, the count goes from 2 to 1 without effect, and the
  // free happens at 0.
  if (m_nModalRuns == 0 && m_bFreePending) FreeCompanions();
}

AlertLibrary::BusyScope::BusyScope() { ++busyDepth; }
AlertLibrary::BusyScope::~BusyScope() { --busyDepth; }
int AlertLibrary::BusyDepth() { return busyDepth; }

}  // namespace alerts
