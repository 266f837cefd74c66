// The file formats the director writes and how a send chooses one: the
// out file's extension when it names a type, else the record's type; the
// default type keeps the format of the record's first in-file.
#pragma once

#include "scan/director/SendRecord.h"

#include <string>

namespace scan {

enum class OutputFormat { Bmp, Jpeg, Png, Tiff, Pdf, Text, RichText };

// The record's format: DDS_SUCCESS with it, or DDS_ERROR_FILE_TYPE: an out
// file's extension of a type that is not written, or no extension of ours
// and a type that is not written (SC_FILETYPE_DEFAULT without an in-file,
// or with a first in-file whose extension names none that is written).
int chooseFormat(const SendRecord& record, OutputFormat& format);
// As chooseFormat for one of the record's in-files sent on its own: the
// default type keeps that file's format.
int chooseFormatFor(const SendRecord& record, const std::string& inFile, OutputFormat& format);
// The written format that a file's extension names; false for none.
bool formatOfFile(const std::string& path, OutputFormat& format);
// The format of an SC_FILETYPE_ value; false for one that is not written.
bool formatOfType(int type, OutputFormat& format);
// ".jpg" ...
const char* extensionOf(OutputFormat format);
// Types that hold several pages (a record appends to them).
bool holdsPages(OutputFormat format);
// Types whose content is recognised text.
bool holdsText(OutputFormat format);

}  // namespace scan
