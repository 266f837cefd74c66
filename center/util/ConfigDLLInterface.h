// Reads the edition's identity (maker, model, registry path) from the
// edition configuration library "pnqt" + "cfg.dll" in the system folder,
// through its export GetConfigData. The center program, the TWAIN user
// interface and the utility functions that name this edition's printer make
// one object when they need the product name, ask, and destroy it.
//
// The library is loaded by full path on the first query and kept until the
// object goes; a failed load is tried again by the next query. A value must
// fit 260 bytes with its terminator: a longer one answers 0 and leaves the
// text as it was.
#pragma once

#include "center/util/LibInterface.h"
#include "config/GetConfigData.h"

class CConfigDLLInterface : public CLibInterface {
 public:
  CConfigDLLInterface();
  ~CConfigDLLInterface() override;

  // Maker, a blank, model.
  int GetProductName(CString& text);
  int GetManufacturerName(CString& text);
  int GetModelName(CString& text);
  int GetRegistryPath(CString& text);

 private:
  GetConfigDataFunction Initialize();
  int GetConfigData(int item, CString& text);
  // The entry, loading the library when it is not yet.
  bool Ready();

  GetConfigDataFunction m_pfnGetConfigData = nullptr;
};

inline constexpr const char* kEditionConfigLibrary = "pnqtcfg.dll";
