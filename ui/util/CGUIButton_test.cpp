#include "ui/util/CGUIButton.h"
