// CString: value semantics on std::string; positions are clamped the way
// callers rely on (Mid past the end is empty, never an exception).
#include "platform/classlib/classlib.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

std::string clampedSub(const std::string& text, int first, int count) {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  const std::size_t start = static_cast<std::size_t>(first);
  if (start >= text.size()) return {};
  return text.substr(start, static_cast<std::size_t>(count));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string formatV(LPCSTR format, va_list arguments) {
  if (!format) return {};
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, arguments);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace

CString::CString(LPCSTR text) {
  if (text && IS_INTRESOURCE(text)) {
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
  } else if (text) {
    text_ = text;
  }
}

CString::CString(LPCSTR text, int length) {
  if (text && length > 0) text_.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char c, int repeat) {
  if (repeat > 0) text_.assign(static_cast<std::size_t>(repeat), c);
}

CString& CString::operator=(LPCSTR text) {
  *this = CString(text);
  return *this;
}

CString& CString::operator=(char c) {
  text_.assign(1, c);
  return *this;
}

char CString::GetAt(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < text_.size() ? text_[static_cast<std::size_t>(index)] : '\0';
}

void CString::SetAt(int index, char c) {
  if (index >= 0 && static_cast<std::size_t>(index) < text_.size()) text_[static_cast<std::size_t>(index)] = c;
}

CString& CString::operator+=(const CString& other) {
  text_ += other.text_;
  return *this;
}

CString& CString::operator+=(LPCSTR text) {
  if (text) text_ += text;
  return *this;
}

CString& CString::operator+=(char c) {
  text_ += c;
  return *this;
}

int CString::Compare(LPCSTR other) const {
  const int result = std::strcmp(text_.c_str(), other ? other : "");
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CString::CompareNoCase(LPCSTR other) const {
  const char* a = text_.c_str();
  const char* b = other ? other : "";
  for (;; ++a, ++b) {
    const int x = std::tolower(static_cast<unsigned char>(*a));
    const int y = std::tolower(static_cast<unsigned char>(*b));
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

int CString::Find(char c, int start) const {
  if (start < 0 || static_cast<std::size_t>(start) >= text_.size()) return -1;
  const auto at = text_.find(c, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub, int start) const {
  if (!sub || start < 0 || static_cast<std::size_t>(start) > text_.size()) return -1;
  const auto at = text_.find(sub, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const {
  const auto at = text_.rfind(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCSTR set) const {
  if (!set) return -1;
  const auto at = text_.find_first_of(set);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const { return CString(clampedSub(text_, first, GetLength())); }
CString CString::Mid(int first, int count) const { return CString(clampedSub(text_, first, count)); }
CString CString::Left(int count) const { return CString(clampedSub(text_, 0, count)); }
CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.substr(text_.size() - static_cast<std::size_t>(count)));
}

CString CString::SpanIncluding(LPCSTR set) const {
  const auto end = text_.find_first_not_of(set ? set : "");
  return CString(text_.substr(0, end));
}

CString CString::SpanExcluding(LPCSTR set) const {
  const auto end = text_.find_first_of(set ? set : "");
  return CString(text_.substr(0, end));
}

CString& CString::MakeUpper() {
  for (char& c : text_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : text_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

CString& CString::TrimLeft() {
  std::size_t n = 0;
  while (n < text_.size() && isSpace(text_[n])) ++n;
  text_.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(char c) {
  const auto first = text_.find_first_not_of(c);
  text_.erase(0, first == std::string::npos ? text_.size() : first);
  return *this;
}

CString& CString::TrimLeft(LPCSTR set) {
  const auto first = text_.find_first_not_of(set ? set : "");
  text_.erase(0, first == std::string::npos ? text_.size() : first);
  return *this;
}

CString& CString::TrimRight() {
  while (!text_.empty() && isSpace(text_.back())) text_.pop_back();
  return *this;
}

CString& CString::TrimRight(char c) {
  while (!text_.empty() && text_.back() == c) text_.pop_back();
  return *this;
}

CString& CString::TrimRight(LPCSTR set) {
  const auto last = text_.find_last_not_of(set ? set : "");
  text_.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

int CString::Replace(char from, char to) {
  int count = 0;
  for (char& c : text_)
    if (c == from) c = to, ++count;
  return count;
}

int CString::Replace(LPCSTR from, LPCSTR to) {
  // An empty pattern replaces nothing.
  if (!from || !*from) return 0;
  const std::string pattern(from), replacement(to ? to : "");
  int count = 0;
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const auto found = text_.find(pattern, at);
    if (found == std::string::npos) break;
    out.append(text_, at, found - at);
    out += replacement;
    at = found + pattern.size();
    ++count;
  }
  if (count) {
    out.append(text_, at, std::string::npos);
    text_ = std::move(out);
  }
  return count;
}

int CString::Remove(char c) {
  const auto before = text_.size();
  text_.erase(std::remove(text_.begin(), text_.end(), c), text_.end());
  return static_cast<int>(before - text_.size());
}

int CString::Insert(int index, char c) {
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), text_.size());
  text_.insert(at, 1, c);
  return GetLength();
}

int CString::Insert(int index, LPCSTR text) {
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), text_.size());
  if (text) text_.insert(at, text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index >= 0 && count > 0 && static_cast<std::size_t>(index) < text_.size())
    text_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return GetLength();
}

CString CString::Tokenize(LPCSTR delimiters, int& position) const {
  const std::string set(delimiters ? delimiters : "");
  if (position < 0 || static_cast<std::size_t>(position) >= text_.size()) {
    position = -1;
    return CString();
  }
  const auto start = text_.find_first_not_of(set, static_cast<std::size_t>(position));
  if (start == std::string::npos) {
    position = -1;
    return CString();
  }
  auto end = text_.find_first_of(set, start);
  if (end == std::string::npos) end = text_.size();
  position = static_cast<int>(end) + 1;
  return CString(text_.substr(start, end - start));
}

void CString::Format(LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  text_ = formatV(format, arguments);
  va_end(arguments);
}

void CString::FormatV(LPCSTR format, va_list arguments) { text_ = formatV(format, arguments); }

void CString::AppendFormat(LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  text_ += formatV(format, arguments);
  va_end(arguments);
}

void CString::Format(UINT formatId, ...) {
  CString format;
  format.LoadString(formatId);
  va_list arguments;
  va_start(arguments, formatId);
  text_ = formatV(format, arguments);
  va_end(arguments);
}

void CString::FormatMessage(LPCSTR format, ...) {
  // %1 .. %9 name the LPCSTR arguments in order; "%%" is a percent sign.
  va_list arguments;
  va_start(arguments, format);
  LPCSTR inserts[9] = {};
  const std::string pattern(format ? format : "");
  int highest = 0;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
    if (pattern[i] == '%' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') highest = std::max(highest, pattern[i + 1] - '0');
  for (int i = 0; i < highest; ++i) inserts[i] = va_arg(arguments, LPCSTR);
  va_end(arguments);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      const char next = pattern[i + 1];
      if (next >= '1' && next <= '9') {
        if (LPCSTR insert = inserts[next - '1']) out += insert;
        ++i;
        continue;
      }
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  text_ = std::move(out);
}

BOOL CString::LoadString(UINT id) { return LoadString(AfxFindStringResourceHandle(id), id); }

BOOL CString::LoadString(HINSTANCE instance, UINT id) {
  // Most strings fit a small buffer; one that may have been cut (a
  // double-byte page cuts before a character, a byte short) is read again
  // whole: strings of a table are at most 65535 characters.
  char small[256];
  int length = ::LoadStringA(instance, id, small, static_cast<int>(sizeof small));
  if (length + 2 < static_cast<int>(sizeof small)) {
    text_.assign(small, static_cast<std::size_t>(length));
    return length > 0;
  }
  std::vector<char> buffer(65536);
  length = ::LoadStringA(instance, id, buffer.data(), static_cast<int>(buffer.size()));
  text_.assign(buffer.data(), static_cast<std::size_t>(length));
  return length > 0;
}

LPSTR CString::GetBuffer(int minimum) {
  if (minimum > GetLength()) text_.resize(static_cast<std::size_t>(minimum));
  return text_.data();
}

LPSTR CString::GetBufferSetLength(int length) {
  text_.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(std::strlen(text_.c_str()));
  text_.resize(std::min(static_cast<std::size_t>(newLength), text_.size()));
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, LPCSTR b) { return CString(a.str() + (b ? b : "")); }
CString operator+(LPCSTR a, const CString& b) { return CString((a ? std::string(a) : std::string()) + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
CString operator+(char a, const CString& b) { return CString(a + b.str()); }
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, LPCSTR b) { return a.str() == (b ? b : ""); }
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
