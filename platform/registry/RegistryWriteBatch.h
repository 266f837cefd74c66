// Registry writes of this process made as one: other processes see all of
// them at commit() or, when the batch ends without it, none. One record of
// many values then costs one write of the database instead of one per
// value. Meanwhile the other threads of the process wait for the registry;
// batches nest.
#pragma once

#include "platform/base/base.h"

#include <memory>

namespace platform {

class RegistryWriteBatch {
 public:
  RegistryWriteBatch();
  ~RegistryWriteBatch();
  RegistryWriteBatch(const RegistryWriteBatch&) = delete;
  RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;

  // ERROR_SUCCESS when the batch is open; the writes still work without it,
  // each on its own.
  DWORD error() const;
  // Makes the writes visible; a Win32 number when they could not be.
  DWORD commit();

 private:
  struct Open;
  std::unique_ptr<Open> open_;
};

}  // namespace platform
