// The image file readers and writers behind decodeImage and encodeImage.
// Internal to the gdi module.
//
// Readers take untrusted bytes: every size is checked against the input
// before it is read and against ImageByteLimit() before anything is
// allocated; a reader answers ERROR_INVALID_DATA with a message for any
// damage, never reads outside its input and never crashes.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::gdi::codecs {

DWORD decodeBmp(const BYTE* data, std::size_t size, DibImage* image, std::string* message);
DWORD encodeBmp(const DibImage& image, std::vector<BYTE>* out);
DWORD decodePng(const BYTE* data, std::size_t size, DibImage* image, std::string* message);
DWORD encodePng(const DibImage& image, std::vector<BYTE>* out);
DWORD decodeJpeg(const BYTE* data, std::size_t size, DibImage* image, std::string* message);
// `shrink` 1, 2, 4 or 8 (checked by the caller).
DWORD decodeJpegReduced(const BYTE* data, std::size_t size, int shrink, DibImage* image, LONG* fullWidth,
                        LONG* fullHeight, std::string* message);
DWORD encodeJpeg(const DibImage& image, int quality, std::vector<BYTE>* out);
DWORD decodeTiff(const BYTE* data, std::size_t size, int page, DibImage* image, std::string* message);
DWORD countTiffPages(const BYTE* data, std::size_t size, int* pages);
DWORD encodeTiff(const std::vector<DibImage>& pages, std::vector<BYTE>* out);

// Run-length rows (BI_RLE8 or BI_RLE4, `bits` 8 or 4), bottom-up, drawn over
// the pixels `image` already has (a skipped pixel keeps its index): the
// image is of that depth and size. Needs the end-of-bitmap mark.
DWORD decodeRle(const BYTE* data, std::size_t size, int bits, DibImage* image, std::string* message);

// Sets up a bottom-up BI_RGB image of the size and depth with zeroed rows
// (and, up to 8 bits, a zeroed table of 2^bits colours); refuses sizes past
// ImageByteLimit() with ERROR_NOT_ENOUGH_MEMORY.
DWORD allocateImage(long long width, long long height, int bitCount, DibImage* image, std::string* message);
// Row y counted from the top of the picture.
BYTE* rowFromTop(DibImage& image, int y);
const BYTE* rowFromTop(const DibImage& image, int y);
// True when header, table and rows agree (what the writers need).
bool consistent(const DibImage& image);
// A grey ramp of 2^bits entries (the table of grey images).
std::vector<RGBQUAD> greyColors(int bitCount);
bool isGreyRamp(const std::vector<RGBQUAD>& colors);
// The image at 24 bits (32-bit alpha dropped).
DibImage toRgb24(const DibImage& image);

DWORD fail(std::string* message, const std::string& text, DWORD error = ERROR_INVALID_DATA);

}  // namespace platform::gdi::codecs
