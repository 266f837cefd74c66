// Registry reads of this process seen as one snapshot of the database,
// paying for its locks once instead of once per read: a record of many
// values, or many records, read in one go. Meanwhile the other threads of
// the process wait for the registry. Inside a write batch it changes
// nothing. Only reads belong in it.
#pragma once

#include <memory>

namespace platform {

class RegistryReadBatch {
 public:
  RegistryReadBatch();
  ~RegistryReadBatch();
  RegistryReadBatch(const RegistryReadBatch&) = delete;
  RegistryReadBatch& operator=(const RegistryReadBatch&) = delete;

 private:
  struct Open;
  std::unique_ptr<Open> open_;
};

}  // namespace platform
