/*
 * Matches its own class name, then defers to the base class.
 */
#include "objectstore/DataElem.h"

bool DataElem::isA(const std::string& className) const { return className == "DataElem" || TerminalElem::isA(className); }
