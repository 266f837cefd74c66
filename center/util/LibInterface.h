// The base of the classes through which the center binds, at run time and by
// file name, the libraries its tasks and controls need but do not link: it
// finds a library beside the center utilities, keeps its module handle and
// the last error, and frees the library with the object. Its path helpers
// also serve the controls, the program, the task dialogs and the TWAIN user
// interface, which find their companions with them.
//
// A library is loaded only by full path from the folder of the center
// utilities' own module, and only by a bare file name: never from the
// current folder or a search.
#pragma once

#include "platform/classlib/classlib.h"

class CLibInterface {
 public:
  CLibInterface();
  virtual ~CLibInterface();
  CLibInterface(const CLibInterface&) = delete;
  CLibInterface& operator=(const CLibInterface&) = delete;

  // A system error code, one of the codes the derived classes name, or 0.
  DWORD GetErrorCode() const;
  // Puts the folder of the module `module` loaded in this process (of the
  // running program when it is not loaded), with its backslash, before
  // `name`; 0 and `name` untouched when its file name has no backslash.
  static int GetDLLPath(const CString& module, CString& name);
  // Puts the running program's folder and a backslash before `name`.
  int GetExecutablePath(CString& name);

 protected:
  // Loads `name` (a bare file name) from the center utilities' folder, once;
  // `name` becomes the full path. Null with the last error on failure.
  HMODULE Init(CString& name);

  HMODULE m_hModule = nullptr;
  DWORD m_dwLastError = 0;
};
