// The file formats the director writes and how a send chooses one: the
// out file's extension when it names a type, else the record's type.
#pragma once

#include <string>

namespace scan {

enum class OutputFormat { Bmp, Jpeg, Png, Tiff, Pdf, Text, RichText };

// DDS_SUCCESS with the format, or DDS_ERROR_FILE_TYPE: an extension of a
// type that is not written, or no extension of ours and a type that is
// not written (SC_FILETYPE_DEFAULT included).
int chooseFormat(const std::string& path, int type, OutputFormat& format);
// The format of an SC_FILETYPE_ value; false for one that is not written.
bool formatOfType(int type, OutputFormat& format);
// ".jpg" ...
const char* extensionOf(OutputFormat format);
// Types that hold several pages (a record appends to them).
bool holdsPages(OutputFormat format);
// Types whose content is recognised text.
bool holdsText(OutputFormat format);

}  // namespace scan
