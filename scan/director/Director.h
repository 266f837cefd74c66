// The data director object of the library's exports: reads the pages of a
// send and hands them to the sender of the record's destination.
#pragma once

#include "scan/director/DataDirector.h"

namespace scan {

class Director : public CDataDirector {
 public:
  Director() = default;
  virtual ~Director() = default;
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  int SendImage(HGLOBAL dib, CSendInfo* info) override;
  BOOL CanEmail() override;
};

}  // namespace scan
