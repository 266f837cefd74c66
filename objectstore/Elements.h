// Every kind of the object-store tree, for users that build or read trees.
#pragma once

#include "objectstore/BinaryElem.h"
#include "objectstore/BooleanElem.h"
#include "objectstore/DoubleElem.h"
#include "objectstore/Element.h"
#include "objectstore/IntegerElem.h"
#include "objectstore/ListElem.h"
#include "objectstore/MapElem.h"
#include "objectstore/NullElem.h"
#include "objectstore/StringElem.h"
