/*
 * Keeps a session and its write transaction open while the batch lives; error() and commit() go to
 * that transaction, which is destroyed before the session.
 */
#include "platform/registry/RegistryWriteBatch.h"

#include "platform/registry/store.h"

namespace platform {

struct RegistryWriteBatch::Open {
  registry::Session session;
  registry::WriteTransaction transaction{session};
};

RegistryWriteBatch::RegistryWriteBatch() : open_(std::make_unique<Open>()) {}

RegistryWriteBatch::~RegistryWriteBatch() = default;

DWORD RegistryWriteBatch::error() const { return open_->transaction.error(); }

DWORD RegistryWriteBatch::commit() { return open_->transaction.commit(); }

}  // namespace platform
