/*
 * Keeps a session and its read transaction open while the batch lives; the transaction is
 * destroyed before the session.
 */
#include "platform/registry/RegistryReadBatch.h"

#include "platform/registry/store.h"

namespace platform {

struct RegistryReadBatch::Open {
  registry::Session session;
  registry::ReadTransaction snapshot{session};
};

RegistryReadBatch::RegistryReadBatch() : open_(std::make_unique<Open>()) {}

RegistryReadBatch::~RegistryReadBatch() = default;

}  // namespace platform
