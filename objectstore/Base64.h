// Standard base64 of the object store's byte blocks: the RFC 4648 alphabet,
// "=" padding, no line breaks written. Used by the XML writer and reader.
#pragma once

#include <cstddef>
#include <string>

// The length of the base64 text of count bytes.
inline std::size_t base64EncodedLength(std::size_t count) { return (count + 2) / 3 * 4; }
// Writes the base64 text of count bytes at out (base64EncodedLength(count)
// characters) and answers the end of what it wrote.
char* base64EncodeTo(const unsigned char* bytes, std::size_t count, char* out);
// Appends the base64 text of count bytes; an empty block adds nothing.
void base64Encode(const unsigned char* bytes, std::size_t count, std::string& text);

// Decodes text into output and answers the byte count. Blanks and line
// breaks are skipped; any other character outside the alphabet, a pad where
// none may stand, text after the padded group, an unfinished last group or
// more bytes than capacity answer -1 (a device's byte block is then refused
// rather than read as damaged bytes).
long base64Decode(const char* text, std::size_t length, unsigned char* output, std::size_t capacity);

// The most bytes that length characters of base64 text can decode to.
inline std::size_t base64DecodedCapacity(std::size_t length) { return length / 4 * 3 + 3; }
