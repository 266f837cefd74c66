#include "ui/util/CQZShell32Ext.h"

#include <cstring>

CQZShell32Ext::CQZShell32Ext() = default;

CQZShell32Ext::~CQZShell32Ext() {
  CloseDesktop();
  if (m_pDesktop) m_pDesktop->Release();
  if (m_pMalloc) m_pMalloc->Release();
  m_items.RemoveAll();
}

HRESULT CQZShell32Ext::IsInitialized() { return m_bInitialized && m_pMalloc && m_pDesktop ? S_OK : E_FAIL; }

HRESULT CQZShell32Ext::InitializeEnvironment() {
  if (m_bInitialized) return 0;
  if (!m_pMalloc) {
    const HRESULT result = SHGetMalloc(&m_pMalloc);
    if (FAILED(result)) return result;
  }
  if (!m_pDesktop) {
    const HRESULT result = SHGetDesktopFolder(&m_pDesktop);
    if (FAILED(result)) return result;
  }
  m_bInitialized = TRUE;
  return 1;
}

HRESULT CQZShell32Ext::GetDesktop() {
  const HRESULT ready = InitializeEnvironment();
  if (FAILED(ready)) return ready;
  CloseDesktop();
  return SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &m_pDesktopList);
}

void CQZShell32Ext::CloseDesktop() {
  if (m_pDesktopList && m_pMalloc) m_pMalloc->Free(m_pDesktopList);
  m_pDesktopList = nullptr;
}

tagTREEITEMINFO* CQZShell32Ext::GetDesktopInfo() {
  if (FAILED(GetDesktop()) || !m_pDesktopList) return nullptr;
  auto* info = new (std::nothrow) tagTREEITEMINFO;
  if (!info) return nullptr;
  // The record owns a copy: the object's own list goes with the next call.
  info->list = ILClone(m_pDesktopList);
  if (!info->list) {
    delete info;
    return nullptr;
  }
  info->fullList = info->list;
  return info;
}

HRESULT CQZShell32Ext::GetNode(int csidl, IShellFolder** folder) {
  LPITEMIDLIST list = nullptr;
  HRESULT result = SHGetSpecialFolderLocation(nullptr, csidl, &list);
  if (FAILED(result)) return result;
  result = m_pDesktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(folder));
  m_pMalloc->Free(list);
  return result;
}

HRESULT CQZShell32Ext::GetIconsForFolderNode(IShellFolder* folder, LPITEMIDLIST item, HICON& smallIcon,
                                             HICON& largeIcon) {
  smallIcon = largeIcon = nullptr;
  LPCITEMIDLIST items[] = {item};
  IExtractIconA* icons = nullptr;
  HRESULT result =
      folder->GetUIObjectOf(nullptr, 1, items, IID_IExtractIconA, nullptr, reinterpret_cast<void**>(&icons));
  if (FAILED(result)) return result;
  char location[MAX_PATH] = {};
  int index = 0;
  UINT flags = 0;
  result = icons->GetIconLocation(0, location, sizeof location, &index, &flags);
  if (SUCCEEDED(result))
    result = icons->Extract(location, static_cast<UINT>(index), &largeIcon, &smallIcon, MAKELONG(32, 16));
  icons->Release();
  return result;
}

HRESULT CQZShell32Ext::StrRetToBuf(LPITEMIDLIST item, STRRET* name, char*& out, bool& allocated) {
  allocated = false;
  switch (name->uType) {
    case STRRET_WSTR: {
      const int size = WideCharToMultiByte(CP_ACP, 0, name->pOleStr, -1, nullptr, 0, nullptr, nullptr);
      out = size > 0 ? static_cast<char*>(m_pMalloc->Alloc(static_cast<SIZE_T>(size))) : nullptr;
      if (out) WideCharToMultiByte(CP_ACP, 0, name->pOleStr, -1, out, size, nullptr, nullptr);
      CoTaskMemFree(name->pOleStr);
      name->pOleStr = nullptr;
      if (!out) return E_OUTOFMEMORY;
      allocated = true;
      return S_OK;
    }
    case STRRET_OFFSET:
      out = reinterpret_cast<char*>(item) + name->uOffset;
      return S_OK;
    case STRRET_CSTR:
      out = name->cStr;
      return S_OK;
    default:
      return E_FAIL;
  }
}

HRESULT CQZShell32Ext::enumerate(int csidl) {
  HRESULT result = InitializeEnvironment();
  if (FAILED(result)) return result;
  IShellFolder* folder = nullptr;
  result = GetNode(csidl, &folder);
  if (FAILED(result)) return result;
  IEnumIDList* items = nullptr;
  result = folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items);
  if (SUCCEEDED(result) && items) {
    for (;;) {
      LPITEMIDLIST item = nullptr;
      ULONG fetched = 0;
      result = items->Next(1, &item, &fetched);
      if (result == S_FALSE || fetched == 0) break;
      STRRET name{};
      result = folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &name);
      if (FAILED(result)) {
        m_pMalloc->Free(item);
        break;
      }
      tagMYFOLDERITEM entry;
      GetIconsForFolderNode(folder, item, entry.smallIcon, entry.largeIcon);
      char* text = nullptr;
      bool allocated = false;
      if (SUCCEEDED(StrRetToBuf(item, &name, text, allocated))) entry.name = text;
      if (allocated) m_pMalloc->Free(text);
      m_pMalloc->Free(item);
      m_items.AddHead(entry);
    }
    items->Release();
  }
  folder->Release();
  return result;
}

CQZShell32Ext::ItemList* CQZShell32Ext::query(int csidl) { return FAILED(enumerate(csidl)) ? nullptr : &m_items; }

CQZShell32Ext::ItemList* CQZShell32Ext::GetCompsOnNetwork() { return query(CSIDL_NETWORK); }
CQZShell32Ext::ItemList* CQZShell32Ext::GetPrintersOnNetwork() { return query(CSIDL_PRINTERS); }
CQZShell32Ext::ItemList* CQZShell32Ext::GetRecycleBinItems() { return query(CSIDL_BITBUCKET); }
