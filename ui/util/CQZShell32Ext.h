// Lists the items of three special folders of the shell (the network
// neighbourhood, the Printers folder and the Recycle Bin) with their names
// and icons, and gives the desktop's item list, for the group's libraries.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/classlib/collections.h"
#include "platform/shell/shell.h"

struct tagMYFOLDERITEM {
  CString name;
  HICON smallIcon = nullptr;  // 16 pixels
  HICON largeIcon = nullptr;  // 32 pixels
};

// The desktop as the center's folder tree takes it: the first two fields
// hold its item list, the other two are null.
struct tagTREEITEMINFO {
  LPITEMIDLIST list = nullptr;
  LPITEMIDLIST fullList = nullptr;
  void* folder = nullptr;
  void* reserved = nullptr;
};

class CQZShell32Ext {
 public:
  using ItemList = CList<tagMYFOLDERITEM, tagMYFOLDERITEM&>;

  CQZShell32Ext();
  // Releases the allocator and the desktop folder; the icons of the items
  // are the caller's.
  virtual ~CQZShell32Ext();
  CQZShell32Ext(const CQZShell32Ext&) = delete;
  CQZShell32Ext& operator=(const CQZShell32Ext&) = delete;

  // 0 when the allocator and the desktop folder are held, else E_FAIL.
  HRESULT IsInitialized();
  // Each adds the folder's items in front of those already listed (so in
  // the reverse of the shell's order) and answers the list, or null when
  // the enumeration failed.
  ItemList* GetCompsOnNetwork();
  ItemList* GetPrintersOnNetwork();
  ItemList* GetRecycleBinItems();
  // A new record for the caller to delete (and its list to free with the
  // shell allocator), or null.
  tagTREEITEMINFO* GetDesktopInfo();

 protected:
  HRESULT GetDesktop();
  void CloseDesktop();
  HRESULT InitializeEnvironment();
  HRESULT GetNode(int csidl, IShellFolder** folder);
  HRESULT GetIconsForFolderNode(IShellFolder* folder, LPITEMIDLIST item, HICON& smallIcon, HICON& largeIcon);
  // The name in `out`: a wide name converted with the ANSI code page into
  // a block of the shell allocator (`allocated`, for the caller to free),
  // an offset name pointing into the item, an inline name into `name`.
  HRESULT StrRetToBuf(LPITEMIDLIST item, STRRET* name, char*& out, bool& allocated);

  BOOL m_bInitialized = FALSE;
  LPMALLOC m_pMalloc = nullptr;
  IShellFolder* m_pDesktop = nullptr;
  ItemList m_items{10};
  LPITEMIDLIST m_pDesktopList = nullptr;

 private:
  HRESULT enumerate(int csidl);
  ItemList* query(int csidl);
};
