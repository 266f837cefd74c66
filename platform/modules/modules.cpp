#include "platform/modules/modules.h"
