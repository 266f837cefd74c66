#include "transports/dov3/core/Dov3ConnectionLookup.h"

#include <atomic>

namespace {
std::atomic<Dov3ConnectionLookup*> registered{nullptr};
}

Dov3ConnectionLookup::~Dov3ConnectionLookup() = default;

Dov3ConnectionLookup* Dov3ConnectionLookup::get() { return registered.load(); }

void Dov3ConnectionLookup::set(Dov3ConnectionLookup* lookup) { registered.store(lookup); }
