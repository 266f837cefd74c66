// The byte buffer of the communication system: the payload of every print
// write, exchange, notification and report, and the base of the ESC command
// classes. Consumers take bytes from the front (a read position) while
// producers append at the end; two words beside the bytes report how an
// operation on the buffer went (error code, bytes transferred).
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

class Data {
 public:
  Data() = default;
  // A copy of n bytes; a null source (or n <= 0) gives an empty buffer.
  Data(const unsigned char* source, int n);
  explicit Data(const std::string& text);
  // n bytes of value fill.
  Data(int n, unsigned char fill);
  // The copy holds the other's unread bytes only; both words are taken
  // through the other's getters.
  Data(const Data& other);
  Data& operator=(const Data& other);

  virtual ~Data();
  virtual int size() const;
  virtual const unsigned char* getBuffer() const;
  // Moves the read position n bytes on when that many are unread; with
  // compact the consumed bytes leave the storage (even when none moved).
  virtual void consume(int n, bool compact);
  virtual void setErrorCode(DWORD code);
  virtual DWORD getErrorCode() const;
  virtual void setTransferred(int count);
  virtual int getTransferred() const;
  virtual const unsigned char* append(const unsigned char* source, int n);
  virtual const unsigned char* append(const Data& other);
  // Frees the storage, as a buffer that is done with.
  virtual void clear();
  // When at least n bytes are unread, the content becomes exactly these n
  // bytes (the last n unread bytes are overwritten); false otherwise.
  virtual bool putBytes(const unsigned char* source, int n);

  // The content becomes a copy of the other's unread bytes, with error code
  // and transferred count 0. Unlike a copy it keeps this buffer's storage, so
  // that a buffer refilled again and again (the print writer's queue) costs
  // no allocation once it has grown.
  void assign(const Data& other);
  // The bytes the storage holds without growing.
  std::size_t capacity() const { return bytes.capacity(); }

  // True when the other's unread bytes equal this buffer's first unread
  // bytes (callers compare sizes first).
  bool operator==(const Data& other) const;

 private:
  std::size_t readPosition = 0;
  std::vector<unsigned char> bytes;
  DWORD errorCode = 0;
  int transferred = 0;
};

// A wide (UTF-16) text, as the system's wide calls take it.
using WideString = std::basic_string<WCHAR>;

// Two lower-case hex digits per byte, each followed by a blank when separated
// (after the last pair too); empty for a null pointer or n <= 0.
std::string hexDump(const unsigned char* bytes, int n, bool separated);
// Two lower-case hex digits per byte, no separators; empty for null.
std::string toHexString(const unsigned char* bytes, int n);
// The first n bytes through the C runtime's multibyte conversion of the
// current locale; empty for null, 0 or a failed conversion. A negative n
// throws std::length_error, as the containers do.
WideString toWideString(const char* text, int n);
WideString toWideString(const std::string& text);
// Back to the current locale's multibyte text; empty when it cannot be done.
std::string toNarrowString(const WideString& text);
std::string concatenate(const char* head, const std::string& tail);
