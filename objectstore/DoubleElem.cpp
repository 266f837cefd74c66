#include "objectstore/DoubleElem.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

DoubleElem::DoubleElem(double value) : value(value) {}

std::string DoubleElem::stringValue() {
  // Beyond the single-precision range the conversion gives infinity, as the
  // hardware does (a plain cast would be undefined there).
  float single;
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
    single = value > 0 ? HUGE_VALF : -HUGE_VALF;
  } else {
    single = static_cast<float>(value);
  }
  char buffer[64];
  // A float's "%f" text is at most 39 digits before the point.
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(single));
  return buffer;
}

int DoubleElem::intValue() {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return INT_MAX;
  if (value <= -2147483649.0) return INT_MIN;
  return static_cast<int>(value);
}

bool DoubleElem::booleanValue() { return value != 0.0; }

std::string DoubleElem::toString() { return ": " + stringValue(); }

ElementHolder DoubleElem::clone() { return std::make_unique<DoubleElem>(value); }

void DoubleElem::accept(ElementVisitor& visitor) { visitor.visit(*this); }

bool DoubleElem::isA(const std::string& className) const {
  return className == "DoubleElem" || DataElem::isA(className);
}
