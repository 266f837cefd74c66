#include "service/model/events/Notification.h"

Notification::Notification() = default;

Notification::~Notification() = default;
