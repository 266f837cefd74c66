/*
 * Reports nothing and answers 0, whatever arguments it is given.
 */
#include "ui/util/CRegistryException.h"

int CRegistryException::ReportError(UINT, UINT) { return 0; }
