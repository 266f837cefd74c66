// The template file, field by field, and the records' copies and frees.
#include "center/util/templates/QZVTemplate.h"

#include "platform/files/files.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// A file opens with these two bytes and a WORD count, so the first template starts at offset 4.
constexpr BYTE kMagic[2] = {'Q', 'Z'};
// The file's count is a WORD: 65534 templates can still take one more, but at 65535 another
// increment would wrap to 0.
constexpr UINT kMaxTemplates = 0xFFFF;
// The fewest bytes a template's own fields and a frame record take in the
// file (every counted text empty): a count read from a file is checked
// against what the file still holds before anything is allocated for it.
constexpr ULONGLONG kTemplateFieldBytes = 336;
constexpr ULONGLONG kItemFieldBytes = 192;
constexpr int kClipSlot = 4;

// The block comes from malloc because the records' texts are released with free. The length must
// not be negative, as the terminator goes to text[length].
char* newText(const char* source, int length) {
  auto* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
  if (text == nullptr) throw std::bad_alloc();
  if (length > 0) std::memcpy(text, source, static_cast<std::size_t>(length));
  text[length] = '\0';
  return text;
}

int textLength(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

// Reads through the archive, never past what the file holds.
class FieldReader {
 public:
  explicit FieldReader(CArchive& archive) : m_archive(archive), m_file(*archive.GetFile()) {}

  // Taken from the file's own position, not the archive's, so the figure holds only while the
  // archive reads no further ahead than the fields handed out; skip() rests on the same condition.
  // A position past the end gives 0 instead of an unsigned wrap.
  ULONGLONG remaining() const {
    const ULONGLONG length = m_file.GetLength();
    const ULONGLONG position = m_file.GetPosition();
    return position < length ? length - position : 0;
  }
  void bytes(void* to, UINT count) {
    if (m_archive.Read(to, count) != count) throw CArchiveException(CArchiveException::endOfFile);
  }
  // Copies the raw bytes of a member, so the member types of the records are the file format:
  // widening one shifts the fields after it.
  template <typename T>
  void value(T& to) {
    bytes(&to, sizeof to);
  }
  void rect(FRECT& to) {
    value(to.left);
    value(to.top);
    value(to.right);
    value(to.bottom);
  }
  // A counted text into a new terminated block (null when empty).
  void text(int& length, char*& to) {
    int count = 0;
    value(count);
    // Checked before `to` is touched: a refused count leaves the caller's pointer as it was, so a
    // record has to be zeroed before it is read.
    if (count < 0 || static_cast<ULONGLONG>(count) > remaining()) throw CArchiveException(CArchiveException::badIndex);
    to = nullptr;
    length = count;
    if (count == 0) return;
    // The block is stored in the record before its bytes are read, so that the record's cleanup
    // frees it if the read throws. A count of 5 takes 6 bytes, the last being the terminator,
    // which the file does not hold.
    to = static_cast<char*>(std::malloc(static_cast<std::size_t>(count) + 1));
    if (to == nullptr) throw std::bad_alloc();
    to[count] = '\0';
    bytes(to, static_cast<UINT>(count));
  }
  void skip(int count) { m_file.Seek(count, CFile::current); }

 private:
  CArchive& m_archive;
  CFile& m_file;
};

class FieldWriter {
 public:
  explicit FieldWriter(CArchive& archive) : m_archive(archive) {}
  template <typename T>
  void value(const T& from) {
    m_archive.Write(&from, sizeof from);
  }
  void rect(const FRECT& from) {
    value(from.left);
    value(from.top);
    value(from.right);
    value(from.bottom);
  }
  void bytes(const void* from, int count) {
    if (count > 0) m_archive.Write(from, static_cast<UINT>(count));
  }
  // Mirrors FieldReader::text: a length, then that many bytes without a terminator. A null text or
  // a negative length is written as 0, which keeps the length and the bytes after it in step.
  void text(const char* from, int length) {
    if (from == nullptr || length < 0) length = 0;
    value(length);
    if (length > 0) m_archive.Write(from, static_cast<UINT>(length));
  }

 private:
  CArchive& m_archive;
};

void readFont(FieldReader& in, LOGFONTA& font) {
  in.value(font.lfHeight);
  in.value(font.lfWidth);
  in.value(font.lfEscapement);
  in.value(font.lfOrientation);
  in.value(font.lfWeight);
  in.value(font.lfItalic);
  in.value(font.lfUnderline);
  in.value(font.lfStrikeOut);
  in.value(font.lfCharSet);
  in.value(font.lfOutPrecision);
  in.value(font.lfClipPrecision);
  in.value(font.lfQuality);
  in.value(font.lfPitchAndFamily);
  in.bytes(font.lfFaceName, sizeof font.lfFaceName);
  // The face name is a fixed array in the file and may fill it to the last byte, so the terminator
  // is forced.
  font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
}

void writeFont(FieldWriter& out, const LOGFONTA& font) {
  out.value(font.lfHeight);
  out.value(font.lfWidth);
  out.value(font.lfEscapement);
  out.value(font.lfOrientation);
  out.value(font.lfWeight);
  out.value(font.lfItalic);
  out.value(font.lfUnderline);
  out.value(font.lfStrikeOut);
  out.value(font.lfCharSet);
  out.value(font.lfOutPrecision);
  out.value(font.lfClipPrecision);
  out.value(font.lfQuality);
  out.value(font.lfPitchAndFamily);
  out.value(font.lfFaceName);
}

void freeItemTexts(TemplateItem& item) {
  std::free(item.lpPathStr);
  std::free(item.lpBkgndPathStr);
  std::free(item.lpTextStr);
  std::free(item.szReserved);
  item.lpPathStr = item.lpBkgndPathStr = item.lpTextStr = item.szReserved = nullptr;
}

void readItem(FieldReader& in, TemplateItem& item) {
  in.value(item.dwType);
  in.value(item.iShowImage);
  in.rect(item.cropFRect);
  in.rect(item.outFRect);
  in.text(item.iszPathStr, item.lpPathStr);
  in.text(item.iszBkgndPathStr, item.lpBkgndPathStr);
  in.value(item.rgbTransImage);
  in.value(item.dwBkgndBmpStyle);
  in.text(item.iszTextSize, item.lpTextStr);
  in.value(item.iRotation);
  in.value(item.iRotationImageText);
  in.value(item.bBorder);
  in.value(item.rgbBorder);
  in.value(item.iBorderWidth);
  readFont(in, item.LogFont);
  in.value(item.rgbFont);
  in.value(item.rgbBkgnd);
  in.value(item.bkMode);
  in.value(item.iZorder);
  int clipSize = 0;
  in.value(clipSize);
  if (clipSize < 0 || static_cast<ULONGLONG>(clipSize) > in.remaining())
    throw CArchiveException(CArchiveException::badIndex);
  // Sizes 0 to 4 are kept. A size of 12 moves the file on by 12 bytes and is recorded as 0, so
  // dwRgnType is still read from its right place.
  if (clipSize <= kClipSlot) {
    in.bytes(item.clipHrgn, static_cast<UINT>(clipSize));
    item.iclipSize = clipSize;
  } else {
    // More than the record's slot holds: the data is passed over.
    in.skip(clipSize);
    item.iclipSize = 0;
  }
  in.value(item.dwRgnType);
  in.rect(item.rgnFRect);
  in.text(item.iszReserved, item.szReserved);
  in.value(item.dwReserve1);
  in.value(item.dwReserve2);
}

// Must keep the field order of readItem, as the file has no tags. The two paths are measured
// afresh, so a path changed without its count is still written whole; the frame text goes by
// iszTextSize, which must not exceed its block.
void writeItem(FieldWriter& out, const TemplateItem& item) {
  out.value(item.dwType);
  out.value(item.iShowImage);
  out.rect(item.cropFRect);
  out.rect(item.outFRect);
  // Only a picture frame stores its path; other types write an empty text to keep the field order.
  if (item.dwType == kTemplateItemPicture)
    out.text(item.lpPathStr, textLength(item.lpPathStr));
  else
    out.text(nullptr, 0);
  out.text(item.lpBkgndPathStr, textLength(item.lpBkgndPathStr));
  out.value(item.rgbTransImage);
  out.value(item.dwBkgndBmpStyle);
  out.text(item.lpTextStr, item.iszTextSize);
  out.value(item.iRotation);
  out.value(item.iRotationImageText);
  out.value(item.bBorder);
  out.value(item.rgbBorder);
  out.value(item.iBorderWidth);
  writeFont(out, item.LogFont);
  out.value(item.rgbFont);
  out.value(item.rgbBkgnd);
  out.value(item.bkMode);
  out.value(item.iZorder);
  // Clamped to 0 through 4, so 9 is written as 4 and -1 as 0, and the count matches the bytes that
  // follow.
  const int clipSize = item.iclipSize < 0 ? 0 : (item.iclipSize > kClipSlot ? kClipSlot : item.iclipSize);
  out.value(clipSize);
  out.bytes(item.clipHrgn, clipSize);
  out.value(item.dwRgnType);
  out.rect(item.rgnFRect);
  out.text(nullptr, 0);
  out.value(item.dwReserve1);
  out.value(item.dwReserve2);
}

// The frame count comes first and is stored unchecked, so a throw further down leaves a count
// without a frame array. freeTemplateContents tests the array for this case, and ReadQZVTemplate
// checks the count before using it.
void readTemplate(FieldReader& in, QZVTemplate& t) {
  in.value(t.iNumTemplateItems);
  in.value(t.dwTemplateID);
  in.value(t.dwTemplateType);
  in.value(t.fTemplateCx);
  in.value(t.fTemplateCy);
  in.value(t.iPaperSize);
  in.value(t.iBorderless);
  in.value(t.iOrientation);
  in.value(t.iResolution);
  in.value(t.iTemplateStringID);
  in.bytes(t.lpTempString, sizeof t.lpTempString);
  t.lpTempString[sizeof t.lpTempString - 1] = '\0';
  in.text(t.iszSumBmpStr, t.lpSumBmpStr);
  in.value(t.rgbBkgnd);
  in.text(t.iszBkgndBmpStr, t.lpBkgndBmpStr);
  in.value(t.dwBkBmpStyle);
  in.value(t.bBorder);
  in.value(t.rgbBorder);
  in.value(t.iBorderWidth);
  in.text(t.iszReserved, t.szReserved);
  in.value(t.dwReserve1);
  in.value(t.dwReserve2);
}

void writeTemplate(FieldWriter& out, const QZVTemplate& t) {
  out.value(t.iNumTemplateItems);
  out.value(t.dwTemplateID);
  out.value(t.dwTemplateType);
  out.value(t.fTemplateCx);
  out.value(t.fTemplateCy);
  out.value(t.iPaperSize);
  out.value(t.iBorderless);
  out.value(t.iOrientation);
  out.value(t.iResolution);
  out.value(t.iTemplateStringID);
  out.value(t.lpTempString);
  out.text(t.lpSumBmpStr, textLength(t.lpSumBmpStr));
  out.value(t.rgbBkgnd);
  out.text(t.lpBkgndBmpStr, textLength(t.lpBkgndBmpStr));
  out.value(t.dwBkBmpStyle);
  out.value(t.bBorder);
  out.value(t.rgbBorder);
  out.value(t.iBorderWidth);
  out.text(t.szReserved, t.iszReserved);
  out.value(t.dwReserve1);
  out.value(t.dwReserve2);
}

// A text read from the file at `templatePath` that names a file: kept
// only inside the template's folder.
void confinePath(const CString& templatePath, int& length, char*& text) {
  if (text == nullptr) return;
  const CString inside = center::util::pathInTemplateFolder(templatePath, text);
  // The result is already a copy, so the old block can go. The pointer is nulled before newText
  // because newText can throw, and the cleanup would then free the old block twice.
  std::free(text);
  text = nullptr;
  length = inside.GetLength();
  if (length > 0) text = newText(inside, length);
}

void confineTemplatePaths(const CString& templatePath, QZVTemplate& t) {
  confinePath(templatePath, t.iszSumBmpStr, t.lpSumBmpStr);
  confinePath(templatePath, t.iszBkgndBmpStr, t.lpBkgndBmpStr);
  for (int i = 0; i < t.iNumTemplateItems; ++i) {
    TemplateItem& item = t.lpTemplateItemArray[i];
    confinePath(templatePath, item.iszPathStr, item.lpPathStr);
    confinePath(templatePath, item.iszBkgndPathStr, item.lpBkgndPathStr);
  }
  // A dwReserve1 of 1 marks lpTempString as the path of a name library instead of the name itself,
  // so the folder rule applies to it too.
  if (t.dwReserve1 == 1) {
    const CString library = center::util::pathInTemplateFolder(templatePath, t.lpTempString);
    if (library.IsEmpty() || library.GetLength() >= static_cast<int>(sizeof t.lpTempString)) {
      // A name library elsewhere is not loaded: the template has no name.
      t.dwReserve1 = 0;
      t.lpTempString[0] = '\0';
    } else {
      std::memcpy(t.lpTempString, library.GetString(), static_cast<std::size_t>(library.GetLength()) + 1);
    }
  }
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Compares whole parts between separators: "a\..\b" has the part ".." and is refused, while "a..b"
// is a single part and passes.
bool hasParentPart(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

// Changes ASCII letters only and keeps the length, so sizes of lowered and unchanged texts can be
// compared. Other letters must match exactly.
std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

namespace center::util {

CString pathInTemplateFolder(const CString& templatePath, const char* path) {
  if (path == nullptr || *path == '\0') return CString();
  std::string full;
  if (platform::fullWindowsPath(templatePath.str(), full) != 0) return CString();
  const std::size_t slash = full.find_last_of('\\');
  if (slash == std::string::npos) return CString();
  const std::string folder = full.substr(0, slash);
  std::string text(path);
  for (char& c : text)
    if (c == '/') c = '\\';
  // Comes before the prefix test, which looks only at how a path begins and would accept
  // C:\T\..\x.bmp.
  if (hasParentPart(text)) return CString();
  std::string candidate;
  if (text.size() >= 2 && text[1] == ':') {
    candidate = text;  // a drive: must lead into the folder itself
  } else if (!text.empty() && text[0] == '\\') {
    if (text.size() >= 2 && text[1] == '\\') return CString();  // a share
    candidate = folder.substr(0, 2) + text;
  } else {
    return CString((folder + "\\" + text).c_str());
  }
  // The trailing backslash matters: for the folder C:\T the prefix is c:\t\, so C:\T2\x.bmp fails.
  // A path no longer than the prefix names the folder itself and is refused.
  const std::string prefix = lowered(folder) + "\\";
  if (candidate.size() <= prefix.size() || lowered(candidate).compare(0, prefix.size(), prefix) != 0) return CString();
  return CString(candidate.c_str());
}

// Empties the record without freeing it, since it may be one element of the block from
// ReadQZVTemplate. Pointers end null and the frame count 0, so a second call does nothing.
void freeTemplateContents(QZVTemplate& t) {
  for (int i = 0; t.lpTemplateItemArray != nullptr && i < t.iNumTemplateItems; ++i)
    freeItemTexts(t.lpTemplateItemArray[i]);
  std::free(t.lpTemplateItemArray);
  std::free(t.lpSumBmpStr);
  std::free(t.lpBkgndBmpStr);
  std::free(t.szReserved);
  t.lpTemplateItemArray = nullptr;
  t.lpSumBmpStr = t.lpBkgndBmpStr = t.szReserved = nullptr;
  t.iNumTemplateItems = 0;
}

}  // namespace center::util

using center::util::freeTemplateContents;

// Overwrites the item without freeing what it held, so pass a record that owns nothing. On failure
// the texts read so far are freed and their pointers nulled.
int CQZVTemplate::ReadTemplateItem(TemplateItem* item, CArchive& archive) {
  if (item == nullptr) return 0;
  std::memset(item, 0, sizeof *item);
  try {
    FieldReader in(archive);
    readItem(in, *item);
    return 1;
  } catch (const CArchiveException&) {
  } catch (const CFileException&) {
  } catch (const std::bad_alloc&) {
  }
  freeItemTexts(*item);
  return 0;
}

int CQZVTemplate::WriteTemplateItem(TemplateItem* item, CArchive& archive) {
  if (item == nullptr) return 0;
  try {
    FieldWriter out(archive);
    writeItem(out, *item);
    return 1;
  } catch (const CArchiveException&) {
  } catch (const CFileException&) {
  }
  return 0;
}

// Gives the number of templates and one block holding them all, or 0 with *out null. The caller
// frees the contents of each record and then the block once; an element must not go to
// DeleteTemplate, which frees the pointer it gets.
int CQZVTemplate::ReadQZVTemplate(QZVTemplate** out, char* path) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (path == nullptr) return 0;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return 0;
  QZVTemplate* templates = nullptr;
  WORD count = 0;
  try {
    CArchive archive(&file, CArchive::load);
    FieldReader in(archive);
    BYTE magic[2] = {};
    in.bytes(magic, sizeof magic);
    in.value(count);
    if (std::memcmp(magic, kMagic, sizeof magic) != 0 || count == 0) return 0;
    // Bounds the allocation by the file's size: a count of 3 needs at least 3 * 336 = 1008 bytes
    // still to come. The product is 64-bit, so 65535 templates do not overflow it.
    if (count * kTemplateFieldBytes > in.remaining()) return 0;
    // Zeroed, because the cleanup below walks all `count` records, including those not yet
    // reached.
    templates = static_cast<QZVTemplate*>(std::calloc(count, sizeof(QZVTemplate)));
    if (templates == nullptr) return 0;
    for (int read = 0; read < count; ++read) {
      QZVTemplate& t = templates[read];
      readTemplate(in, t);
      const int items = t.iNumTemplateItems;
      t.iNumTemplateItems = 0;  // frames counted as they are read
      if (items < 0 || static_cast<ULONGLONG>(items) * kItemFieldBytes > in.remaining())
        throw CArchiveException(CArchiveException::badIndex);
      if (items > 0) {
        t.lpTemplateItemArray = static_cast<TemplateItem*>(std::calloc(static_cast<std::size_t>(items), sizeof(TemplateItem)));
        if (t.lpTemplateItemArray == nullptr) throw std::bad_alloc();
      }
      for (int i = 0; i < items; ++i) {
        // A failed frame has already freed its own texts, so the cleanup rightly does not find it
        // counted.
        if (!ReadTemplateItem(&t.lpTemplateItemArray[i], archive)) throw CArchiveException(CArchiveException::endOfFile);
        t.iNumTemplateItems = i + 1;
      }
      confineTemplatePaths(CString(path), t);
    }
    *out = templates;
    return count;
  } catch (const CArchiveException&) {
  } catch (const CFileException&) {
  } catch (const std::bad_alloc&) {
  }
  // Nothing half-read reaches the caller.
  if (templates != nullptr) {
    for (int i = 0; i < count; ++i) freeTemplateContents(templates[i]);
    std::free(templates);
  }
  return 0;
}

// Adds one template to a file. A mode with 1 set starts a new file, replacing an existing one;
// with 2 set it creates the file only if missing; with neither, a missing file returns 0. Several
// templates take mode 1 for the first and 0 for the rest.
int CQZVTemplate::WriteQZVTemplate(QZVTemplate* t, char* path, unsigned long mode) {
  if (t == nullptr || path == nullptr) return 0;
  CFileStatus status;
  const bool exists = CFile::GetStatus(path, status) != FALSE;
  const bool create = (mode & 1) != 0 || (!exists && (mode & 2) != 0);
  if (!create && !exists) return 0;
  CFile file;
  const UINT flags = create ? CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary
                            : CFile::modeReadWrite | CFile::modeNoTruncate | CFile::typeBinary;
  if (!file.Open(path, flags | CFile::shareExclusive)) return 0;
  ULONGLONG before = 0;
  WORD count = 0;
  bool cut = false;
  try {
    CArchive archive(&file, CArchive::store);
    FieldWriter out(archive);
    if (!create) {
      before = file.GetLength();
      BYTE magic[2] = {};
      // Appending needs the full 4-byte header and room for one more template. Nothing has been
      // written yet, so returning here leaves the file as it was.
      if (before < 4 || file.Read(magic, sizeof magic) != sizeof magic || std::memcmp(magic, kMagic, 2) != 0 ||
          file.Read(&count, sizeof count) != sizeof count || count >= kMaxTemplates)
        return 0;
      file.SeekToEnd();
    } else {
      out.value(kMagic);
      out.value(WORD{0});
    }
    cut = true;
    writeTemplate(out, *t);
    for (int i = 0; i < t->iNumTemplateItems; ++i) {
      if (t->lpTemplateItemArray == nullptr || !WriteTemplateItem(&t->lpTemplateItemArray[i], archive))
        throw CFileException(CFileException::genericException);
    }
    // Pushes the buffered template out before the seek; otherwise its bytes would land at offset
    // 2, over the count.
    archive.Flush();
    // The count last: a file never counts a template it does not hold.
    ++count;
    file.Seek(2, CFile::begin);
    out.value(count);
    archive.Flush();
    file.Close();
    return 1;
  } catch (const CArchiveException&) {
  } catch (const CFileException&) {
  }
  if (cut) {
    try {
      // The archive is out of scope by now, so nothing is written after the cut. An append goes
      // back to its old length; a new file goes to 0 and is closed before it is removed.
      file.SetLength(before);
      file.Close();
    } catch (const CFileException&) {
      file.Abort();
    }
    if (create) {
      try {
        CFile::Remove(path);
      } catch (const CFileException&) {
      }
    }
  }
  return 0;
}

// Overwrites dst without freeing its old texts. The copy is built in a local record, so a failure
// leaves dst untouched.
int CQZVTemplate::CopyTemplateItem(TemplateItem* dst, TemplateItem* src) {
  if (src == nullptr || dst == nullptr) return 0;
  TemplateItem copy = *src;
  // The plain copy shares the source's pointers. They are cleared before the first allocation, or
  // a failure would free texts the source still owns.
  copy.lpPathStr = copy.lpBkgndPathStr = copy.lpTextStr = copy.szReserved = nullptr;
  try {
    if (src->lpPathStr != nullptr) copy.lpPathStr = newText(src->lpPathStr, textLength(src->lpPathStr));
    if (src->lpBkgndPathStr != nullptr)
      copy.lpBkgndPathStr = newText(src->lpBkgndPathStr, textLength(src->lpBkgndPathStr));
    if (src->lpTextStr != nullptr) copy.lpTextStr = newText(src->lpTextStr, src->iszTextSize < 0 ? 0 : src->iszTextSize);
    if (src->szReserved != nullptr)
      copy.szReserved = newText(src->szReserved, src->iszReserved < 0 ? 0 : src->iszReserved);
  } catch (const std::bad_alloc&) {
    freeItemTexts(copy);
    return 0;
  }
  copy.iszPathStr = textLength(copy.lpPathStr);
  copy.iszBkgndPathStr = textLength(copy.lpBkgndPathStr);
  *dst = copy;
  return 1;
}

// Allocates the record when dst is null; a record passed in is cleared without freeing, so it must
// own nothing. After a failed text or frame copy, dst still points at an emptied record that the
// caller has to release.
int CQZVTemplate::CopyQZVTemplate(QZVTemplate*& dst, QZVTemplate* src) {
  if (src == nullptr) {
    ::MessageBoxA(nullptr, "Failed to Copy Template", nullptr, MB_OK);
    return 0;
  }
  if (dst == nullptr) {
    dst = static_cast<QZVTemplate*>(std::calloc(1, sizeof(QZVTemplate)));
    if (dst == nullptr) return 0;
  }
  QZVTemplate& t = *dst;
  std::memset(&t, 0, sizeof t);
  t.iNumTemplateItems = src->iNumTemplateItems;
  t.dwTemplateID = src->dwTemplateID;
  t.dwTemplateType = src->dwTemplateType;
  t.fTemplateCx = src->fTemplateCx;
  t.fTemplateCy = src->fTemplateCy;
  t.iPaperSize = src->iPaperSize;
  t.iBorderless = src->iBorderless;
  t.iOrientation = src->iOrientation;
  t.iResolution = src->iResolution;
  t.iTemplateStringID = src->iTemplateStringID;
  std::memcpy(t.lpTempString, src->lpTempString, sizeof t.lpTempString);
  t.lpTempString[sizeof t.lpTempString - 1] = '\0';
  t.rgbBkgnd = src->rgbBkgnd;
  t.dwBkBmpStyle = src->dwBkBmpStyle;
  t.bBorder = src->bBorder;
  t.rgbBorder = src->rgbBorder;
  t.iBorderWidth = src->iBorderWidth;
  try {
    if (src->lpSumBmpStr != nullptr) {
      t.iszSumBmpStr = textLength(src->lpSumBmpStr);
      t.lpSumBmpStr = newText(src->lpSumBmpStr, t.iszSumBmpStr);
    }
    if (src->lpBkgndBmpStr != nullptr) {
      t.iszBkgndBmpStr = textLength(src->lpBkgndBmpStr);
      t.lpBkgndBmpStr = newText(src->lpBkgndBmpStr, t.iszBkgndBmpStr);
    }
  } catch (const std::bad_alloc&) {
    t.iNumTemplateItems = 0;
    freeTemplateContents(t);
    return 0;
  }
  const int items = src->lpTemplateItemArray != nullptr && src->iNumTemplateItems > 0 ? src->iNumTemplateItems : 0;
  t.iNumTemplateItems = 0;
  if (items > 0) {
    t.lpTemplateItemArray = static_cast<TemplateItem*>(std::calloc(static_cast<std::size_t>(items), sizeof(TemplateItem)));
    if (t.lpTemplateItemArray == nullptr) {
      freeTemplateContents(t);
      return 0;
    }
  }
  for (int i = 0; i < items; ++i) {
    if (!CopyTemplateItem(&t.lpTemplateItemArray[i], &src->lpTemplateItemArray[i])) {
      ::MessageBoxA(nullptr, "Failed to Copy Template Item", nullptr, MB_OK);
      freeTemplateContents(t);
      return 0;
    }
    // Raised only once a frame is complete: if frame 2 fails, the count is 2 and the cleanup frees
    // the texts of frames 0 and 1.
    t.iNumTemplateItems = i + 1;
  }
  return 1;
}

// Frees the record too, so t must be a block of its own, as CopyQZVTemplate allocates. The
// template's own texts go either way; withItems decides only about the texts of its frames.
void CQZVTemplate::DeleteTemplate(QZVTemplate* t, int withItems) {
  if (t == nullptr) return;
  if (!withItems) {
    // The frames' texts stay with whoever else holds them.
    std::free(t->lpTemplateItemArray);
    t->lpTemplateItemArray = nullptr;
  }
  freeTemplateContents(*t);
  std::free(t);
}

void CQZVTemplate::DeleteTemplateItem(TemplateItem* item) {
  if (item != nullptr) freeItemTexts(*item);
}
