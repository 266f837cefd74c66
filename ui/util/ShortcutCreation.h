// Puts shortcuts and program-group folders on the desktop, in the Start
// menu or in its Programs folder, for all users where the system keeps
// common folders. The post-install wizard makes the icons of the installed
// applications with it. Each call initialises COM for its own duration.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/com/com.h"
#include "ui/util/CRegistry.h"

class ShortcutCreation {
 public:
  // The folder kinds of CreateShortcut.
  static constexpr int kDesktop = 1;
  static constexpr int kPrograms = 2;
  static constexpr int kStartMenu = 3;

  ShortcutCreation() = default;
  virtual ~ShortcutCreation() = default;
  ShortcutCreation(const ShortcutCreation&) = default;
  ShortcutCreation& operator=(const ShortcutCreation&) = default;

  // The link `name` (".lnk" added unless the name holds it) to `target`
  // in the folder of `folderKind`, or with `makeFolder` the folder `name`
  // there instead. Answers the link's save result, the object's creation
  // failure, in folder mode 0 or -1 (an existing folder included), 0 when
  // COM cannot be had (nothing made), E_INVALIDARG for an unknown kind.
  HRESULT CreateShortcut(CString target, CString arguments, CString name, CString iconFile, int iconIndex, bool setIcon,
                         bool makeFolder, int folderKind);
  // The same inside the sub-folder `subFolder` of the chosen folder.
  HRESULT CreateShortcut(CString target, CString arguments, CString name, CString iconFile, int iconIndex, bool setIcon,
                         bool makeFolder, int folderKind, CString subFolder);

 private:
  HRESULT create(const CString& target, const CString& arguments, const CString& name, const CString& iconFile,
                 int iconIndex, bool setIcon, bool makeFolder, int folderKind, const CString* subFolder);
  // Fills m_szFolder for the kind (see the .cpp); false for an unknown kind.
  bool findFolder(int folderKind);
  // One value of the "Shell Folders" key under `root`; false when it cannot
  // be read.
  bool readShellFolder(HKEY root, const char* value);
  HRESULT makeLink(const CString& target, const CString& arguments, const CString& iconFile, int iconIndex,
                   bool setIcon);

  HRESULT m_hResult = S_OK;
  CString m_strFolder;
  CString m_strWorkingDirectory;
  char m_szFolder[MAX_PATH] = {};
  // Set by a failed registry read; stays set into later calls until a
  // machine-wide read resets it.
  BOOL m_bLookupFailed = FALSE;
  CString m_strLinkPath;
};
