// Window classes: the registered classes of the process and the system's
// own (the standard and common controls, dialogs, message boxes). Private
// to the user module.
#pragma once

#include "platform/user/Window.h"

#include <memory>
#include <string>

namespace platform::user {

// The class a window of `instance` gets for this name or atom: a local
// class of that module, else a global one, else a system class. Under the
// tree lock; null when there is none.
std::shared_ptr<WindowClass> findClassLocked(LPCSTR nameOrAtom, HINSTANCE instance);
// The name that a name-or-atom stands for ("" for an unknown atom).
std::string classNameLocked(LPCSTR nameOrAtom);

// The procedures of the system classes (one file each under controls/ and
// commctrl/, and the dialog manager).
LRESULT buttonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT staticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT editProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT dialogClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT progressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT trackbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT upDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT tabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT toolTipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT listViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT headerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT treeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT animateProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ipAddressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT comboBoxExProc(HWND, UINT, WPARAM, LPARAM);
LRESULT toolBarProc(HWND, UINT, WPARAM, LPARAM);

// A system class: registered once per process at first use of the table.
struct SystemClass {
  const char* name;
  WNDPROC proc;
  UINT style;
  int windowExtra;
  LPCSTR cursor;
};
// Adds system classes (the common controls call this when they are
// initialised; the standard ones are always there).
void addSystemClasses(const SystemClass* classes, std::size_t count);

}  // namespace platform::user
