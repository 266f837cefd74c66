/*
 * Keeps one event list, made on the first call and shared by reference.
 */
#include "platform/classlib/testing/AppEvents.h"

std::vector<std::string>& classlibAppEvents() {
  static std::vector<std::string> events;
  return events;
}
