#include "service/model/Notification.h"

Notification::Notification() = default;

Notification::~Notification() = default;
