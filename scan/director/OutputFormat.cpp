/*
 * Settles which format a send writes by looking up file extensions in a fixed table and type
 * numbers in a switch. chooseFormat hands the first in-file to chooseFormatFor, which holds the
 * order of precedence. The lookups set their output parameter only when they succeed, so a caller
 * must test the answer before it uses the format.
 */
#include "scan/director/OutputFormat.h"

#include "scan/director/DataDirector.h"

#include <algorithm>
#include <cctype>

namespace scan {

namespace {

// With `written` false, `format` is only a filler: formatOfName returns before reading it.
struct Extension {
  const char* text;
  bool written;
  OutputFormat format;
};

// The extensions of the SC_FILETYPE_ types, also those not written: a name
// of theirs is never given other content.
constexpr Extension kExtensions[] = {
    {"bmp", true, OutputFormat::Bmp},   {"dib", true, OutputFormat::Bmp},      {"jpg", true, OutputFormat::Jpeg},
    {"jpeg", true, OutputFormat::Jpeg}, {"jpe", true, OutputFormat::Jpeg},     {"png", true, OutputFormat::Png},
    {"tif", true, OutputFormat::Tiff},  {"tiff", true, OutputFormat::Tiff},    {"pdf", true, OutputFormat::Pdf},
    {"txt", true, OutputFormat::Text},  {"rtf", true, OutputFormat::RichText}, {"gif", false, OutputFormat::Bmp},
    {"psd", false, OutputFormat::Bmp},  {"pct", false, OutputFormat::Bmp},     {"pict", false, OutputFormat::Bmp},
    {"pcx", false, OutputFormat::Bmp},  {"cmp", false, OutputFormat::Bmp},     {"ras", false, OutputFormat::Bmp},
    {"doc", false, OutputFormat::Bmp},  {"ppt", false, OutputFormat::Bmp},
};

// Gives the text after the last dot, without the dot and in lower case. A dot in a folder name
// does not count: "C:\a.b\scan" yields an empty string, as does a name ending in a dot.
std::string lowerExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a non-ASCII character can be in a signed char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// None lets the caller go on to its next rule, while Refused ends the choice with an error.
enum class NamedFormat { None, Written, Refused };

// What a file name's extension says of its format.
NamedFormat formatOfName(const std::string& path, OutputFormat& format) {
  const std::string extension = lowerExtension(path);
  if (extension.empty()) return NamedFormat::None;
  for (const Extension& known : kExtensions) {
    if (extension == known.text) {
      if (!known.written) return NamedFormat::Refused;
      format = known.format;
      return NamedFormat::Written;
    }
  }
  // An extension outside the table, such as "dat", counts like no extension at all.
  return NamedFormat::None;
}

}  // namespace

// SC_FILETYPE_DEFAULT has no case of its own; chooseFormatFor resolves it from the in-file before
// it comes here.
bool formatOfType(int type, OutputFormat& format) {
  switch (type) {
    case SC_FILETYPE_BMP:
      format = OutputFormat::Bmp;
      return true;
    case SC_FILETYPE_JPG:
      format = OutputFormat::Jpeg;
      return true;
    case SC_FILETYPE_TIF:
      format = OutputFormat::Tiff;
      return true;
    case SC_FILETYPE_PNG:
      format = OutputFormat::Png;
      return true;
    case SC_FILETYPE_PDF:
      format = OutputFormat::Pdf;
      return true;
    case SC_FILETYPE_TXT:
      format = OutputFormat::Text;
      return true;
    case SC_FILETYPE_RTF:
      format = OutputFormat::RichText;
      return true;
    default:
      return false;
  }
}

// The out file's name beats the type: "a.pdf" with SC_FILETYPE_JPG gives Pdf, and "a.gif" fails
// whatever the type is. With a plain "a" the type decides.
int chooseFormatFor(const SendRecord& record, const std::string& inFile, OutputFormat& format) {
  switch (formatOfName(record.outFile(), format)) {
    case NamedFormat::Written:
      return DDS_SUCCESS;
    case NamedFormat::Refused:
      return DDS_ERROR_FILE_TYPE;
    case NamedFormat::None:
      break;
  }
  // The default type changes nothing of the pages' form: a send of in-files
  // writes what the file is.
  if (record.GetOutFileType() == SC_FILETYPE_DEFAULT && !inFile.empty())
    return formatOfName(inFile, format) == NamedFormat::Written ? DDS_SUCCESS : DDS_ERROR_FILE_TYPE;
  // The default type gets this far only without an in-file, and then fails.
  return formatOfType(record.GetOutFileType(), format) ? DDS_SUCCESS : DDS_ERROR_FILE_TYPE;
}

int chooseFormat(const SendRecord& record, OutputFormat& format) {
  // Only the first in-file counts: "a.png" and "b.jpg" under the default type give Png.
  return chooseFormatFor(record, record.inFiles().empty() ? std::string() : record.inFiles().front(), format);
}

bool formatOfFile(const std::string& path, OutputFormat& format) {
  // A refused extension and an unknown one look the same to the caller here.
  return formatOfName(path, format) == NamedFormat::Written;
}

// The result includes the dot, unlike the texts in kExtensions, so it can be appended straight to
// a stem.
const char* extensionOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::Bmp:
      return ".bmp";
    case OutputFormat::Jpeg:
      return ".jpg";
    case OutputFormat::Png:
      return ".png";
    case OutputFormat::Tiff:
      return ".tif";
    case OutputFormat::Pdf:
      return ".pdf";
    case OutputFormat::Text:
      return ".txt";
    case OutputFormat::RichText:
      return ".rtf";
  }
  // Reached only by a value outside the enumerators. With no default case above, a compiler can
  // warn when a new format lacks its extension.
  return "";
}

bool holdsPages(OutputFormat format) {
  // Where this is false, the mail sender writes one file per page, so a new multi-page format has
  // to be added here.
  return format == OutputFormat::Tiff || format == OutputFormat::Pdf || holdsText(format);
}

bool holdsText(OutputFormat format) { return format == OutputFormat::Text || format == OutputFormat::RichText; }

}  // namespace scan
