#include "service/model/NullVisitorManager.h"

NullVisitorManager::NullVisitorManager() = default;

NullVisitorManager::~NullVisitorManager() = default;
