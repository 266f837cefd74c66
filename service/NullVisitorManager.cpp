#include "service/NullVisitorManager.h"

NullVisitorManager::NullVisitorManager() = default;

NullVisitorManager::~NullVisitorManager() = default;
