#include "export/Common/Runnable.h"

Runnable::~Runnable() = default;

void Runnable::requestStop() { stopRequested.store(true, std::memory_order_release); }
