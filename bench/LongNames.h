// Document names as long as applications may hand them to the host: a web
// address without spaces, or a title of words. The drawing and job status
// benchmarks time text of 1,000 to 100,000 characters with them.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

inline std::string longDocumentName(std::size_t length, bool words) {
  const char* piece =
      words ? "Quarterly figures of the northern region with notes " : "reports/2024/quarterly-figures_";
  std::string name = words ? "" : "https://example.com/";
  while (name.size() < length) name += piece;
  name.resize(length);
  return name;
}

}  // namespace bench
