#include "service/model/plugins/NullVisitorManager.h"

NullVisitorManager::NullVisitorManager() = default;

NullVisitorManager::~NullVisitorManager() = default;
