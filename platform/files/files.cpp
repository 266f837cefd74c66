#include "platform/files/files.h"
#include "platform/files/io.h"
