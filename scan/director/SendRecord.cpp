/*
 * Fills a send record's in-file list, skipping null and empty paths, and passes progress to the
 * caller's callback as a percentage that does not fall within one Progress.
 */
#include "scan/director/SendRecord.h"

#include <algorithm>
#include <cstring>

namespace scan {

std::string SendRecord::bounded(const char* text) {
  if (!text) return {};
  return std::string(text, strnlen(text, MAX_PATH - 1));
}

void SendRecord::SetInFile(const char* path) {
  inFiles_.clear();
  if (path && *path) inFiles_.push_back(bounded(path));
}

void SendRecord::SetInFileList(const char* const* paths, int count) {
  inFiles_.clear();
  if (!paths) return;
  for (int i = 0; i < count; ++i)
    if (paths[i] && *paths[i]) inFiles_.push_back(bounded(paths[i]));
}

bool Progress::report(int percent) {
  percent = std::clamp(percent, 0, 99);
  // After 60, a report of 45 goes out as 60; 100 is left to finished().
  if (percent < last_) percent = last_;
  last_ = percent;
  if (!record_.callback()) return true;
  return record_.callback()(percent, record_.context()) != DDS_CANCEL_ANSWER;
}

void Progress::finished() {
  last_ = 100;
  if (record_.callback()) record_.callback()(100, record_.context());
}

}  // namespace scan
