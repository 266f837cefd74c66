// The shell's folder browser behind the class library's dialog interface
// (construct, DoModal, read the result), so that the group's libraries use
// it like any other modal dialog. Derived classes react to the browser's
// start and choices.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/shell/shell.h"

class CQZFolderDialog : public CDialog {
 public:
  DECLARE_DYNAMIC(CQZFolderDialog)

  explicit CQZFolderDialog(const char* title = nullptr, const char* selectedFolder = nullptr, CWnd* pParent = nullptr,
                           UINT flags = BIF_RETURNONLYFSDIRS);

  // IDOK when a folder with a path was chosen, IDCANCEL when the chosen
  // item has none, -1 when the user cancelled.
  INT_PTR DoModal() override;

  // At most MAX_PATH - 1 characters are kept.
  BOOL SetSelectedFolder(const char* path);
  BROWSEINFOA& GetBI() { return m_bi; }
  const BROWSEINFOA& GetBI() const { return m_bi; }
  const char* GetFolderPath() const { return m_szFolderPath; }
  const char* GetSelectedFolder() const { return m_szSelectedFolder; }
  const char* GetFolderDisplayName() const { return m_szDisplayName; }
  int GetFolderImageIndex() const { return m_bi.iImage; }

 protected:
  // The browser's start: selects the selected folder when one is set.
  virtual void OnInitialized();
  virtual void OnSelChanged(ITEMIDLIST* list);
  virtual BOOL OnValidateFailed(const char* name);

  // Only while OnInitialized or OnSelChanged runs.
  void EnableOK(BOOL enable = TRUE);
  void SetSelection(ITEMIDLIST* list);
  void SetSelection(const char* path);
  void SetStatusText(const char* text);

 private:
  static int BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data);

  HWND m_hBrowser = nullptr;
  BROWSEINFOA m_bi{};
  char m_szFolderPath[MAX_PATH] = {};
  char m_szSelectedFolder[MAX_PATH] = {};
  char m_szDisplayName[MAX_PATH] = {};
};
