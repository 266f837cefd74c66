// Dialog templates in the system's in-memory forms: the plain one
// (DLGTEMPLATE) and the extended one (dlgVer 1, signature 0xFFFF), read
// and written. Texts are UTF-16 there and ANSI (the process's code page)
// here.
#include "platform/user/user.h"

#include <cstring>

namespace platform::user {
namespace {

// Text of `codePage` as UTF-16, and UTF-16 in the ANSI page; a text the
// page cannot convert is left empty.
std::u16string wideOf(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The first call only measures and the second fills a buffer of exactly that many units. The
  // length is passed explicitly, so no terminator is counted or stored.
  const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::string ansiOf(const std::u16string& wide, UINT codePage) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string text(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), needed, nullptr, nullptr);
  return text;
}

// Control classes a template may store as 0xFFFF and a number instead of a name. Writer and Reader
// share this table: "Button" goes out as 0xFFFF 0x0080 and comes back as "Button".
struct ClassOrdinal {
  WORD ordinal;
  const char* name;
};
constexpr ClassOrdinal kOrdinals[] = {{0x0080, "Button"},    {0x0081, "Edit"},     {0x0082, "Static"},
                                      {0x0083, "ListBox"},   {0x0084, "ScrollBar"}, {0x0085, "ComboBox"}};

// Appends template fields to `bytes` one after another. Nothing is padded unless alignToDword is
// called, and that aligns relative to the start of `bytes`.
class Writer {
 public:
  explicit Writer(UINT codePage) : codePage_(codePage) {}
  std::vector<BYTE> bytes;
  void word(WORD value) { put(&value, sizeof value); }
  void dword(DWORD value) { put(&value, sizeof value); }
  void shortValue(short value) { put(&value, sizeof value); }
  void byte(BYTE value) { bytes.push_back(value); }
  void text(const std::string& value) {
    for (char16_t c : wideOf(value, codePage_)) word(c);
    word(0);
  }
  // A name or a number: "#123" is the number 123.
  void nameOrOrdinal(const std::string& value) {
    // A single zero word stands for "none", and Reader::nameOrOrdinal turns it back into an empty
    // string.
    if (value.empty()) {
      word(0);
      return;
    }
    // At most five digits after the '#' keep std::stoul from throwing. The cast keeps 16 bits, so
    // numbers up to 65535 come back unchanged.
    if (value.size() > 1 && value.size() <= 6 && value[0] == '#' &&
        value.find_first_not_of("0123456789", 1) == std::string::npos) {
      word(0xFFFF);
      word(static_cast<WORD>(std::stoul(value.substr(1))));
      return;
    }
    text(value);
  }
  void className(const std::string& value) {
    // The table is searched before the general rule, without regard to case. Any other name falls
    // through and is written as "#n" or as text.
    for (const auto& each : kOrdinals)
      if (equalsIgnoreCase(value, each.name)) {
        word(0xFFFF);
        word(each.ordinal);
        return;
      }
    nameOrOrdinal(value);
  }
  void alignToDword() {
    while (bytes.size() % 4) bytes.push_back(0);
  }

 private:
  void put(const void* data, std::size_t size) {
    const auto* from = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), from, from + size);
  }
  UINT codePage_;
};

// Reads fields in sequence from a buffer it does not own, which must outlive it. The first read
// past the end clears `ok_` for good, and later reads yield zero or empty values. A caller can
// therefore read a run of fields and check ok() once.
class Reader {
 public:
  // The texts of one template are read in the page the process had as the
  // reading began.
  Reader(const BYTE* data, std::size_t size) : data_(data), size_(size), codePage_(GetACP()) {}
  bool ok() const { return ok_; }
  WORD word() { return read<WORD>(); }
  DWORD dword() { return read<DWORD>(); }
  short shortValue() { return read<short>(); }
  BYTE byte() { return read<BYTE>(); }
  std::string text() {
    std::u16string value;
    for (;;) {
      const WORD c = word();
      // A text cut off by the end of the buffer stops here too. What was read so far is still
      // converted, and only ok() tells the two cases apart.
      if (!ok_ || c == 0) break;
      value.push_back(static_cast<char16_t>(c));
    }
    return ansiOf(value, codePage_);
  }
  std::string nameOrOrdinal() {
    if (!ensure(2)) return {};
    WORD first = 0;
    // Looks at the first word without moving on: in a plain text it is already the first
    // character, and text() has to read it again.
    std::memcpy(&first, data_ + at_, 2);
    if (first == 0) {
      at_ += 2;
      return {};
    }
    if (first == 0xFFFF) {
      at_ += 2;
      return std::string("#").append(std::to_string(word()));
    }
    return text();
  }
  std::string className() {
    std::string value = nameOrOrdinal();
    // A class given by name may itself start with '#': only digits make an
    // ordinal (never an exception from a damaged template).
    if (value.size() > 1 && value.size() <= 6 && value[0] == '#' &&
        value.find_first_not_of("0123456789", 1) == std::string::npos) {
      // nameOrOrdinal gives the stored 0x0081 as "#129", which becomes "Edit" here. A number
      // outside the table stays in its "#n" form.
      const auto ordinal = static_cast<WORD>(std::stoul(value.substr(1)));
      for (const auto& each : kOrdinals)
        if (each.ordinal == ordinal) return each.name;
    }
    return value;
  }
  void skip(std::size_t count) {
    if (ensure(count)) at_ += count;
  }
  std::vector<BYTE> take(std::size_t count) {
    std::vector<BYTE> value;
    if (!ensure(count)) return value;
    value.assign(data_ + at_, data_ + at_ + count);
    at_ += count;
    return value;
  }
  void alignToDword() {
    // Rounds the offset up to a multiple of four from the start of the data, as the writer does:
    // 13 becomes 16, and 16 stays.
    const std::size_t aligned = (at_ + 3) & ~static_cast<std::size_t>(3);
    // The last item may end without padding.
    at_ = std::min(aligned, size_);
  }

 private:
  bool ensure(std::size_t count) {
    // The last comparison catches a sum that wraps round the range of size_t and would otherwise
    // look small enough.
    if (!ok_ || at_ + count > size_ || at_ + count < at_) ok_ = false;
    return ok_;
  }
  template <class T>
  T read() {
    T value{};
    if (!ensure(sizeof value)) return value;
    // memcpy makes no demand on the alignment of the caller's buffer, which a cast pointer would.
    std::memcpy(&value, data_ + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

  const BYTE* data_;
  std::size_t size_;
  UINT codePage_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Controls of one template: the system's limit is far below this.
constexpr WORD kMaxItems = 4096;

}  // namespace

DialogItem dialogItem(const char* className, const char* text, int id, DWORD style, short x, short y, short cx,
                      short cy) {
  DialogItem each;
  each.className = className;
  each.text = text;
  each.id = static_cast<DWORD>(id);
  // These two bits are added to whatever the caller passes, so an item that should start hidden
  // needs WS_VISIBLE cleared afterwards.
  each.style = WS_CHILD | WS_VISIBLE | style;
  each.x = x;
  each.y = y;
  each.cx = cx;
  each.cy = cy;
  return each;
}

// Writes the extended form, whatever form the description was read from. `codePage` is the page of
// the description's strings. decodeDialogTemplate converts to the process's page instead, so the
// bytes of a text come back equal only where the two pages agree on them.
std::vector<BYTE> encodeDialogTemplate(const DialogTemplate& description, UINT codePage) {
  Writer out(codePage);
  out.word(1);
  out.word(0xFFFF);
  out.dword(description.helpId);
  out.dword(description.exStyle);
  out.dword(description.style);
  out.word(static_cast<WORD>(description.items.size()));
  out.shortValue(description.x);
  out.shortValue(description.y);
  out.shortValue(description.cx);
  out.shortValue(description.cy);
  out.nameOrOrdinal(description.menu);
  out.nameOrOrdinal(description.className);
  out.text(description.title);
  // The reader decides by the same style bit whether these fields exist. Writing them without it,
  // or leaving one out, would shift every field that follows.
  if (description.style & DS_SETFONT) {
    out.word(description.pointSize);
    out.word(description.weight);
    out.byte(description.italic);
    out.byte(description.charset);
    out.text(description.faceName);
  }
  for (const auto& item : description.items) {
    // Items begin on a four-byte boundary: a header that ends at offset 30 gets two zero bytes,
    // and the first item starts at 32.
    out.alignToDword();
    out.dword(item.helpId);
    out.dword(item.exStyle);
    out.dword(item.style);
    out.shortValue(item.x);
    out.shortValue(item.y);
    out.shortValue(item.cx);
    out.shortValue(item.cy);
    out.dword(item.id);
    out.className(item.className);
    out.nameOrOrdinal(item.text);
    // This count covers the data bytes alone, as the extended form has it, and not the size word
    // itself.
    out.word(static_cast<WORD>(item.creationData.size()));
    out.bytes.insert(out.bytes.end(), item.creationData.begin(), item.creationData.end());
  }
  out.alignToDword();
  return std::move(out.bytes);
}

// Reads either form into `description`, which is reset before the first field. When the answer is
// false it may hold part of a template, so callers must not use it then.
bool decodeDialogTemplate(const void* bytes, std::size_t size, DialogTemplate& description) {
  if (!bytes) return false;
  Reader in(static_cast<const BYTE*>(bytes), size);
  description = DialogTemplate{};
  const WORD version = in.word();
  const WORD signature = in.word();
  // The plain form has no version: its first four bytes are the style, so these two words are
  // joined again below. Words 0x00C0 and 0x80C8, for example, give the style 0x80C800C0.
  const bool extended = version == 1 && signature == 0xFFFF;
  WORD count = 0;
  if (extended) {
    description.helpId = in.dword();
    description.exStyle = in.dword();
    description.style = in.dword();
  } else {
    description.style = static_cast<DWORD>(version) | (static_cast<DWORD>(signature) << 16);
    description.exStyle = in.dword();
  }
  count = in.word();
  description.x = in.shortValue();
  description.y = in.shortValue();
  description.cx = in.shortValue();
  description.cy = in.shortValue();
  description.menu = in.nameOrOrdinal();
  description.className = in.className();
  description.title = in.text();
  if (description.style & DS_SETFONT) {
    description.pointSize = in.word();
    if (extended) {
      description.weight = in.word();
      description.italic = in.byte();
      description.charset = in.byte();
    } else {
      // The plain form stores only the size and the face, so the rest is filled in: normal weight,
      // upright, default character set.
      description.weight = 400;
      description.italic = 0;
      description.charset = 1;
    }
    description.faceName = in.text();
  } else {
    description.faceName.clear();
  }
  // Checked before the loop, so that a header cut short never leads to reading items.
  if (!in.ok() || count > kMaxItems) return false;
  for (WORD i = 0; i < count; ++i) {
    in.alignToDword();
    DialogItem item;
    if (extended) {
      item.helpId = in.dword();
      item.exStyle = in.dword();
      item.style = in.dword();
    } else {
      // The plain form has the style before the extended style, the reverse of the extended form.
      // Its id further down is a word, not a dword.
      item.style = in.dword();
      item.exStyle = in.dword();
    }
    item.x = in.shortValue();
    item.y = in.shortValue();
    item.cx = in.shortValue();
    item.cy = in.shortValue();
    item.id = extended ? in.dword() : in.word();
    item.className = in.className();
    item.text = in.nameOrOrdinal();
    // The plain form counts the size word itself; the extended one does not.
    const WORD extra = in.word();
    // A plain size word of 6 therefore means four data bytes. Values 0 and 1 mean none, where a
    // bare subtraction would wrap to a huge count.
    item.creationData = in.take(extended ? extra : (extra >= 2 ? extra - 2u : 0u));
    // An item that runs past the end fails the whole template before it is added half read.
    if (!in.ok()) return false;
    description.items.push_back(std::move(item));
  }
  return in.ok();
}

}  // namespace platform::user
