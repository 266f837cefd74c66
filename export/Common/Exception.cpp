#include "export/Common/Exception.h"

#include <utility>

Exception::Exception(std::string message, DWORD code, std::string sourceFile, int line)
    : message(std::move(message)), code(code), sourceFile(std::move(sourceFile)), line(line) {}

Exception::~Exception() = default;

std::string Exception::getDetail() const { return code == 0 ? std::string() : std::to_string(code); }

DWORD Exception::getCode() const { return code; }

std::string Exception::getMessage() const { return message; }

std::string Exception::toString() const {
  std::string text;
  if (!sourceFile.empty()) text += "file:" + sourceFile + ":" + std::to_string(line) + ": ";
  text += getMessage();
  const std::string detail = getDetail();
  if (!detail.empty()) text += ": " + detail;
  return text;
}
