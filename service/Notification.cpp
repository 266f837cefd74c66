#include "service/Notification.h"

Notification::Notification() = default;

Notification::~Notification() = default;
