// The resource compiler: a line reader, a statement parser per kind of
// resource, and the encoders of the in-memory forms the loader hands out.
#include "platform/resources/compiler/ResourceCompiler.h"

#include "platform/gdi/clips.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace platform::resources {
namespace {

constexpr WORD RT_NUMBER_BITMAP = 2, RT_NUMBER_ICON = 3, RT_NUMBER_CURSOR = 1, RT_NUMBER_MENU = 4,
               RT_NUMBER_DIALOG = 5, RT_NUMBER_STRING = 6, RT_NUMBER_ACCELERATOR = 9, RT_NUMBER_RCDATA = 10,
               RT_NUMBER_VERSION = 16;

// text keeps the spelling of a word or number for error messages; for quoted text it is the
// content with its escapes resolved. number is set for the kind Number alone.
struct Token {
  enum Kind { Word, Number, Text, Bar } kind;
  std::string text;
  long long number = 0;
};

// A file directly under the root gives an empty folder, to which fileName() adds "/" and the name,
// so the path stays right.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// An empty file is read successfully as no bytes; the callers decide whether that is an error.
bool readFile(const std::string& path, std::vector<BYTE>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// UTF-8 to UTF-16; false for a malformed sequence.
bool utf8ToUtf16(const std::string& text, std::u16string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    char32_t code;
    int extra;
    // The lead byte gives the number of continuation bytes and the top bits of the code point.
    if (c < 0x80) code = c, extra = 0;
    else if ((c & 0xE0) == 0xC0) code = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0) code = c & 0x0F, extra = 2;
    else if ((c & 0xF8) == 0xF0) code = c & 0x07, extra = 3;
    else return false;
    // Checked before the loop below reads the continuation bytes, so a sequence cut off by the end
    // of the text fails.
    if (i + 1 + extra > text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    i += 1 + extra;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x10000) {
      // Code points above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
      // gives 0xD83D and 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return true;
}

// Compiles one source in a single pass. The statements append to entries_ and contents_, while
// strings are gathered in strings_ and become blocks at the end. Any error throws CompileError, so
// no partial result gets out.
class Compiler {
 public:
  explicit Compiler(std::string path) : path_(std::move(path)) { result_.inputs.push_back(path_); }

 private:
  // ------------------------------------------------------------ reading
  [[noreturn]] void fail(const std::string& message) const { throw CompileError(path_, lineNumber_, message); }

  std::vector<Token> tokenize(const std::string& line) const {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      // Commas count as blanks, so "1, 2" and "1 2" read the same and a missing or doubled comma
      // goes unnoticed.
      if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '|') {
        tokens.push_back({Token::Bar, "|"});
        ++i;
      } else if (c == '"') {
        std::string text;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char d = line[i++];
          if (d == '"') {
            closed = true;
            break;
          }
          if (d == '\\') {
            // A backslash as the last character leaves closed false, and the line fails below for
            // its missing quote.
            if (i >= line.size()) break;
            const char e = line[i++];
            switch (e) {
              case 'n': text.push_back('\n'); break;
              case 't': text.push_back('\t'); break;
              case 'r': text.push_back('\r'); break;
              case '"': text.push_back('"'); break;
              case '\\': text.push_back('\\'); break;
              case 'x': {
                if (i + 2 > line.size() || !std::isxdigit(static_cast<unsigned char>(line[i])) ||
                    !std::isxdigit(static_cast<unsigned char>(line[i + 1])))
                  fail("\\x needs two hexadecimal digits");
                // The escape adds one raw byte, not a character. Texts that are converted later
                // must still be UTF-8: "\xC3\xA9" gives U+00E9, while "\xE9" by itself is refused.
                text.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
                i += 2;
                break;
              }
              default: fail(std::string("unknown escape \\") + e);
            }
            continue;
          }
          text.push_back(d);
        }
        if (!closed) fail("text without its closing quote");
        tokens.push_back({Token::Text, text});
      } else {
        std::size_t end = i;
        while (end < line.size() && !std::strchr(" \t\r,|\"#", line[end])) ++end;
        std::string word = line.substr(i, end - i);
        i = end;
        Token token{Token::Word, word};
        // A word that starts with a digit, or with '-' and more, must be a number to its end, so
        // "12ab" fails. A single '-' stays a word.
        if (std::isdigit(static_cast<unsigned char>(word[0])) || (word[0] == '-' && word.size() > 1)) {
          char* stop = nullptr;
          errno = 0;
          // Base 0 accepts C's prefixes: "0x10" is 16 and "010" is 8.
          token.number = std::strtoll(word.c_str(), &stop, 0);
          if (*stop || errno) fail("bad number \"" + word + "\"");
          token.kind = Token::Number;
        }
        tokens.push_back(token);
      }
    }
    return tokens;
  }

  bool more() const { return at_ < tokens_.size(); }
  // Call this only after more() has returned true; there is no check here.
  const Token& peek() const { return tokens_[at_]; }
  // Matches unquoted words alone, with exact case. The quoted text "END" therefore does not close
  // a block.
  bool nextIs(const char* word) const {
    return more() && peek().kind == Token::Word && peek().text == word;
  }
  // Statements call this once they have taken their operands, so that surplus ones are reported
  // instead of ignored.
  void endOfLine() const {
    if (more()) fail("unexpected \"" + peek().text + "\"");
  }
  std::string keyword() {
    if (!more() || peek().kind != Token::Word) fail("a keyword is missing");
    return tokens_[at_++].text;
  }
  std::string text(const char* what) {
    if (!more() || peek().kind != Token::Text) fail(std::string("the ") + what + " (a quoted text) is missing");
    return tokens_[at_++].text;
  }
  // A number or a DEFINEd or known name.
  long long value(const char* what) {
    if (!more()) fail(std::string("the ") + what + " is missing");
    const Token& token = tokens_[at_++];
    if (token.kind == Token::Number) return token.number;
    if (token.kind == Token::Word) {
      // Names from DEFINE and INCLUDE are looked up first, so a source can override a built-in
      // name.
      auto found = defines_.find(token.text);
      if (found != defines_.end()) return found->second;
      for (const auto& named : namedValues())
        if (token.text == named.name) return named.value;
      fail("unknown name \"" + token.text + "\"");
    }
    fail(std::string("the ") + what + " must be a number or a name");
  }
  // The check precedes the callers' casts to WORD, short or BYTE, which would otherwise cut off
  // high bits silently.
  long long ranged(const char* what, long long low, long long high) {
    const long long number = value(what);
    if (number < low || number > high)
      fail(std::string("the ") + what + " " + std::to_string(number) + " is out of range");
    return number;
  }
  // An id of a control or command: -1 is allowed for "no id".
  WORD id(const char* what) { return static_cast<WORD>(ranged(what, -1, 0xFFFF)); }
  // A style expression: terms joined by '|', "NOT name" removes.
  DWORD style(DWORD start) {
    // The terms apply from left to right to the starting bits. With WS_CHILD | WS_VISIBLE as the
    // start, "NOT WS_VISIBLE" leaves WS_CHILD; with no terms the start is returned unchanged.
    DWORD result = start;
    bool first = true;
    // Stops in front of EXSTYLE without taking it, so that dialog() can read the extended style
    // from the same line.
    while (more() && !nextIs("EXSTYLE")) {
      if (!first) {
        if (peek().kind != Token::Bar) fail("styles are joined with '|'");
        ++at_;
      }
      first = false;
      if (nextIs("NOT")) {
        ++at_;
        result &= ~static_cast<DWORD>(value("style"));
      } else {
        result |= static_cast<DWORD>(value("style"));
      }
    }
    return result;
  }
  // A resource's name: a number, a DEFINEd name, or a quoted string.
  Key name() {
    Key key;
    if (more() && peek().kind == Token::Text) {
      key.isNumber = false;
      key.text = tokens_[at_++].text;
      if (key.text.empty() || key.text.size() > 256) fail("a resource name has 1 to 256 characters");
      // readKey refuses names with lower-case letters, so they are folded here. Two names that
      // differ just in case thus count as the same resource.
      for (char& c : key.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return key;
    }
    // Zero is excluded because readKey takes a zero field as damaged.
    key.number = static_cast<WORD>(ranged("resource name", 1, 0xFFFF));
    return key;
  }
  std::string ansi(const std::string& utf8) {
    std::u16string wide;
    if (!utf8ToUtf16(utf8, wide)) fail("text that is not UTF-8");
    std::string out = toAnsi(wide);
    // toAnsi gives one byte per UTF-16 unit, so the indexes match. A '?' that was not in the
    // source marks a character without a counterpart.
    for (std::size_t i = 0; i < wide.size(); ++i)
      if (out[i] == '?' && wide[i] != u'?') fail("a character that code page 1252 lacks");
    return out;
  }
  // A dialog's texts are kept in UTF-8 and written as UTF-16.
  std::string utf8(const std::string& text) {
    std::u16string wide;
    if (!utf8ToUtf16(text, wide)) fail("text that is not UTF-8");
    return text;
  }
  std::u16string wide(const std::string& utf8) {
    std::u16string out;
    if (!utf8ToUtf16(utf8, out)) fail("text that is not UTF-8");
    return out;
  }
  // The next line of a block statement; false at the block's END.
  bool nextLine() {
    // Reads on from the stream that runLines uses and replaces tokens_, so whatever is left of the
    // previous line is lost. Callers take what they need, and check for surplus, before they call
    // this again.
    while (std::getline(*lines_, currentLine_)) {
      ++lineNumber_;
      tokens_ = tokenize(currentLine_);
      at_ = 0;
      if (tokens_.empty()) continue;
      // END has to stand alone on its line; operands behind it are an error.
      if (nextIs("END")) {
        ++at_;
        endOfLine();
        return false;
      }
      return true;
    }
    fail("END is missing at the end of the file");
  }

  std::string fileName() {
    const std::string name = text("file name");
    // Relative names start from the source's own folder, not from the working directory, so the
    // result does not depend on where the compiler is run.
    const std::string full = name.size() && name[0] == '/' ? name : folderOf(path_) + "/" + name;
    // Each file named in the source is recorded next to the source itself, so result_.inputs lists
    // what the block was made from.
    result_.inputs.push_back(full);
    return full;
  }
  std::vector<BYTE> fileBytes(const std::string& full) {
    std::vector<BYTE> bytes;
    if (!readFile(full, bytes)) fail("cannot read \"" + full + "\"");
    return bytes;
  }

  void add(WORD type, const Key& resourceName, std::vector<BYTE> bytes) {
    Key typeKey;
    // Only the number is set: this relies on a new Key standing for a number.
    typeKey.number = type;
    add(typeKey, resourceName, std::move(bytes));
  }
  // Type, name and language together identify a resource. Equal ones are refused here, since
  // nothing later in the compiler would notice them.
  void add(const Key& type, const Key& resourceName, std::vector<BYTE> bytes) {
    for (const Entry& entry : entries_) {
      auto same = [](const Key& a, const Key& b) {
        return a.isNumber == b.isNumber && (a.isNumber ? a.number == b.number : a.text == b.text);
      };
      if (same(entry.type, type) && same(entry.name, resourceName) && entry.language == language_)
        throw CompileError(path_, statementLine_, "a resource of this type, name and language is defined twice");
    }
    Entry entry;
    entry.type = type;
    entry.name = resourceName;
    entry.language = language_;
    // entries_ and contents_ must grow together, because writeBlock pairs them by index.
    entries_.push_back(entry);
    contents_.push_back(std::move(bytes));
  }

  // ------------------------------------------------------------ statements
  void statement() {
    // Kept because nextLine() moves lineNumber_ on through the statement's block.
    statementLine_ = lineNumber_;
    const std::string word = keyword();
    if (word == "DEFINE") {
      const std::string defined = keyword();
      // A second DEFINE of a name replaces its value from here on; statements already read keep
      // the old one.
      defines_[defined] = value("value");
      endOfLine();
    } else if (word == "INCLUDE") {
      include(fileName());
      endOfLine();
    } else if (word == "LANGUAGE") {
      // Holds for all following statements until the next LANGUAGE.
      language_ = static_cast<WORD>(ranged("language", 0, 0xFFFF));
      endOfLine();
    } else if (word == "STRINGS") {
      endOfLine();
      strings();
    } else if (word == "DIALOG") {
      dialog();
    } else if (word == "MENU") {
      const Key key = name();
      endOfLine();
      // The four zero bytes are the header of a standard menu template: version 0 and no extra
      // header bytes before the items.
      std::vector<BYTE> bytes(4, 0);
      menuItems(bytes, 0);
      add(RT_NUMBER_MENU, key, std::move(bytes));
    } else if (word == "ACCELERATORS") {
      accelerators();
    } else if (word == "VERSION") {
      version();
    } else if (word == "BITMAP") {
      bitmap();
    } else if (word == "ICON" || word == "CURSOR") {
      const Key key = name();
      const std::string full = fileName();
      endOfLine();
      std::vector<BYTE> bytes = fileBytes(full);
      DibImage image;
      // The picture is decoded just to report an unusable file at build time. What goes into the
      // block is the file's own bytes.
      if (decodeImage(bytes.data(), bytes.size(), &image) != ERROR_SUCCESS) fail("\"" + full + "\" is no BMP or PNG picture");
      add(word == "ICON" ? RT_NUMBER_ICON : RT_NUMBER_CURSOR, key, std::move(bytes));
    } else if (word == "AVI") {
      const Key key = name();
      const std::string full = fileName();
      endOfLine();
      std::vector<BYTE> bytes = fileBytes(full);
      AviClip clip;
      std::string why;
      if (decodeAviClip(bytes.data(), bytes.size(), &clip, &why) != ERROR_SUCCESS)
        fail("\"" + full + "\" is no clip the animation control plays: " + why);
      // Animation controls look for clips under the type named "AVI", which has no number of its
      // own.
      Key type;
      type.isNumber = false;
      type.text = "AVI";
      add(type, key, std::move(bytes));
    } else if (word == "DATA") {
      const Key key = name();
      Key type;
      if (nextIs("RCDATA")) {
        ++at_;
        type.number = RT_NUMBER_RCDATA;
      } else {
        type = name();
      }
      // Whatever is left on the line must be a file name. With nothing left, the data follows in
      // the lines up to END.
      if (more()) {
        const std::string full = fileName();
        endOfLine();
        add(type, key, fileBytes(full));
      } else {
        add(type, key, dataLines());
      }
    } else {
      fail("unknown statement \"" + word + "\"");
    }
  }

  // The lines of an inline data block up to its END: "WORDS" and a list of
  // 16-bit numbers (little-endian, -32768 to 65535), "TEXTS" and quoted
  // texts (each ended by a zero byte).
  std::vector<BYTE> dataLines() {
    std::vector<BYTE> bytes;
    while (nextLine()) {
      const std::string kind = keyword();
      if (kind == "WORDS") {
        if (!more()) fail("WORDS without numbers");
        while (more()) {
          const auto word = static_cast<WORD>(ranged("word", -32768, 0xFFFF));
          // The low byte goes first: -2 becomes 0xFFFE and is stored as FE FF.
          bytes.push_back(static_cast<BYTE>(word & 0xFF));
          bytes.push_back(static_cast<BYTE>(word >> 8));
        }
      } else if (kind == "TEXTS") {
        if (!more()) fail("TEXTS without texts");
        while (more()) {
          const std::string each = ansi(text("text"));
          bytes.insert(bytes.end(), each.begin(), each.end());
          bytes.push_back(0);
        }
      } else {
        fail("unknown data line \"" + kind + "\"");
      }
    }
    if (bytes.empty()) fail("a data block without data");
    return bytes;
  }

  void include(const std::string& full) {
    // Nothing but number definitions is taken from the file. Its other lines are skipped, nested
    // includes among them, so a C header can be shared with the program.
    std::vector<BYTE> bytes = fileBytes(full);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string directive, defined, number;
      words >> directive >> defined >> number;
      if (directive != "#define" || defined.empty() || number.empty()) continue;
      // Values in parentheses or with suffixes are no plain numbers; they
      // are left out rather than guessed.
      char* stop = nullptr;
      errno = 0;
      const long long parsed = std::strtoll(number.c_str(), &stop, 0);
      if (!*stop && !errno) defines_[defined] = parsed;
    }
  }

  void strings() {
    while (nextLine()) {
      const long long stringId = ranged("string id", 0, 0xFFFF);
      const std::string value = text("string");
      endOfLine();
      // The table lasts for the whole source, so an id may not recur within a language even in a
      // separate STRINGS block. Another language may use it again.
      auto& table = strings_[language_];
      if (table.count(static_cast<WORD>(stringId))) fail("string " + std::to_string(stringId) + " is defined twice");
      std::u16string converted = wide(value);
      // In a string block length 0 means that the slot is free, so an empty string could not be
      // told from a missing one.
      if (converted.empty()) fail("a string table entry may not be empty");
      if (converted.size() > 0xFFFF) fail("a string is too long");
      table[static_cast<WORD>(stringId)] = std::move(converted);
    }
  }

  // Runs once after the last statement, because the 16 strings of one block may come from
  // different STRINGS statements.
  void finishStrings() {
    for (const auto& [language, table] : strings_) {
      std::map<WORD, std::vector<const std::u16string*>> blocks;
      for (const auto& [stringId, value] : table) {
        // Id 35 goes to block 35 / 16 + 1 = 3, slot 35 % 16 = 3. Blocks are numbered from 1, as
        // resource names can't be 0.
        auto& block = blocks[static_cast<WORD>(stringId / 16 + 1)];
        // Creates the 16 free slots for a block's first string; for the later ones the size is
        // already right and nothing changes.
        block.resize(16, nullptr);
        block[stringId % 16] = &value;
      }
      for (const auto& [blockId, slots] : blocks) {
        std::vector<BYTE> bytes;
        // All 16 slots are written, free ones as length 0, because the reader finds a string by
        // counting from the first.
        for (const std::u16string* slot : slots) {
          const WORD length = slot ? static_cast<WORD>(slot->size()) : 0;
          bytes.push_back(static_cast<BYTE>(length));
          bytes.push_back(static_cast<BYTE>(length >> 8));
          if (slot)
            for (char16_t c : *slot) bytes.push_back(static_cast<BYTE>(c)), bytes.push_back(static_cast<BYTE>(c >> 8));
        }
        Key key;
        key.number = blockId;
        const WORD saved = language_;
        // add() takes the language from language_, so it is switched for this call and then put
        // back.
        language_ = language;
        add(RT_NUMBER_STRING, key, std::move(bytes));
        language_ = saved;
      }
    }
  }

  // One control word of a dialog: the window class it stands for and the style bits it adds. A
  // null className means that the line itself names the class.
  struct ControlKind {
    const char* word;
    const char* className;
    DWORD style;
  };

  void dialog() {
    platform::user::DialogTemplate description;
    const Key key = name();
    description.x = static_cast<short>(ranged("x", -32768, 32767));
    description.y = static_cast<short>(ranged("y", -32768, 32767));
    description.cx = static_cast<short>(ranged("width", 0, 32767));
    description.cy = static_cast<short>(ranged("height", 0, 32767));
    endOfLine();
    // The default for a dialog without a STYLE line. STYLE starts from 0, so it replaces these
    // bits instead of adding to them.
    description.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    static const ControlKind kinds[] = {
        {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP},
        {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP},
        {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP},
        {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP},
        {"RADIOBUTTON", "Button", BS_RADIOBUTTON},
        {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON},
        {"GROUPBOX", "Button", BS_GROUPBOX},
        {"LTEXT", "Static", SS_LEFT | WS_GROUP},
        {"CTEXT", "Static", SS_CENTER | WS_GROUP},
        {"RTEXT", "Static", SS_RIGHT | WS_GROUP},
        {"ICON", "Static", SS_ICON},
        {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP},
        {"COMBOBOX", "ComboBox", WS_TABSTOP},
        {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
        {"SCROLLBAR", "ScrollBar", SBS_HORZ},
        {"CONTROL", nullptr, 0},
    };
    bool controls = false;
    while (nextLine()) {
      const std::string word = keyword();
      const ControlKind* kind = nullptr;
      for (const auto& each : kinds)
        if (word == each.word) kind = &each;
      if (kind) {
        controls = true;
        platform::user::DialogItem item;
        // For CONTROL the class comes first on the line, before the id; from there on all controls
        // share one order of operands.
        item.className = kind->className ? kind->className : text("class");
        item.id = id("control id");
        item.text = utf8(text("control text"));
        item.x = static_cast<short>(ranged("x", -32768, 32767));
        item.y = static_cast<short>(ranged("y", -32768, 32767));
        item.cx = static_cast<short>(ranged("width", 0, 32767));
        item.cy = static_cast<short>(ranged("height", 0, 32767));
        // The line's style is applied on top of the defaults, so a control loses one, such as its
        // tab stop, only through NOT.
        item.style = style(WS_CHILD | WS_VISIBLE | kind->style);
        if (nextIs("EXSTYLE")) {
          ++at_;
          item.exStyle = style(0);
        }
        endOfLine();
        // id() has cut -1 down to 0xFFFF; the template's wider field needs all 32 bits set. An id
        // written as 0xFFFF ends up as -1 as well.
        if (item.id == 0xFFFF) item.id = static_cast<DWORD>(-1);
        description.items.push_back(std::move(item));
        continue;
      }
      // Once a control has been read, the dialog's own settings are closed.
      if (controls) fail("\"" + word + "\" must come before the controls");
      if (word == "TITLE") {
        description.title = utf8(text("title"));
      } else if (word == "STYLE") {
        description.style = style(0);
      } else if (word == "EXSTYLE") {
        description.exStyle = style(0);
      } else if (word == "FONT") {
        description.pointSize = static_cast<WORD>(ranged("point size", 1, 0xFFFF));
        description.faceName = utf8(text("face name"));
        // Weight and italic are optional, but in this order: italic can't be given without a
        // weight.
        if (more()) description.weight = static_cast<WORD>(ranged("weight", 0, 1000));
        if (more()) description.italic = static_cast<BYTE>(ranged("italic", 0, 1));
      } else if (word == "MENU") {
        const Key menu = name();
        // A menu's number is carried as text in the Win32 "#number" form, so 101 becomes "#101".
        description.menu = menu.isNumber ? "#" + std::to_string(menu.number) : menu.text;
      } else if (word == "CLASS") {
        description.className = utf8(text("class"));
      } else {
        fail("unknown dialog statement or control \"" + word + "\"");
      }
      endOfLine();
    }
    // Set after all lines are read, because a STYLE line would have overwritten it.
    description.style |= DS_SETFONT;
    add(RT_NUMBER_DIALOG, key, platform::user::encodeDialogTemplate(description, CP_UTF8));
  }

  void appendWide(std::vector<BYTE>& bytes, const std::u16string& value) {
    // Writes the low byte of each unit first and ends the text with a 16-bit zero.
    for (char16_t c : value) bytes.push_back(static_cast<BYTE>(c)), bytes.push_back(static_cast<BYTE>(c >> 8));
    bytes.push_back(0);
    bytes.push_back(0);
  }

  // Items of one level up to its END; the last one is flagged 0x80.
  void menuItems(std::vector<BYTE>& bytes, int depth) {
    // Bounds the recursion: the top level is depth 0, and each POPUP calls this again with one
    // more.
    if (depth > 8) fail("menus nest at most 8 deep");
    // An offset, not a pointer, since bytes may move as it grows. Being local, it still marks this
    // level's last item after a nested popup has added its own.
    std::size_t lastFlags = std::string::npos;
    while (nextLine()) {
      const std::string word = keyword();
      WORD flags = 0;
      lastFlags = bytes.size();
      if (word == "SEPARATOR") {
        endOfLine();
        // A separator is an item with zero flags, command 0 and an empty label, 2 bytes each.
        bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0});
        continue;
      }
      if (word != "POPUP" && word != "ITEM") fail("a menu holds POPUP, ITEM and SEPARATOR lines");
      // The text passes through code page 1252 and back, so that a character the ANSI calls could
      // not show is refused here.
      const std::u16string label = fromAnsi(ansi(text("item text")));
      WORD command = 0;
      if (word == "ITEM") command = id("command id");
      else flags |= MF_POPUP;
      while (more()) {
        const std::string option = keyword();
        if (option == "GRAYED") flags |= MF_GRAYED;
        else if (option == "DISABLED") flags |= MF_DISABLED;
        else if (option == "CHECKED") flags |= MF_CHECKED;
        else if (option == "HELP") flags |= MF_HELP;
        else if (option == "MENUBREAK") flags |= MF_MENUBREAK;
        else if (option == "MENUBARBREAK") flags |= MF_MENUBARBREAK;
        else fail("unknown menu item option \"" + option + "\"");
      }
      bytes.push_back(static_cast<BYTE>(flags));
      bytes.push_back(static_cast<BYTE>(flags >> 8));
      // A popup has no command word; its label follows the flags directly, and its items follow
      // the label.
      if (word == "ITEM") bytes.push_back(static_cast<BYTE>(command)), bytes.push_back(static_cast<BYTE>(command >> 8));
      appendWide(bytes, label);
      if (word == "POPUP") menuItems(bytes, depth + 1);
    }
    if (lastFlags == std::string::npos) fail("a menu or popup without items");
    // The flags are stored low byte first, so this sets 0x80 in the flags word of the last item,
    // which is how a reader finds the end of the level.
    bytes[lastFlags] |= 0x80;
  }

  void accelerators() {
    const Key key = name();
    endOfLine();
    std::vector<BYTE> bytes;
    while (nextLine()) {
      WORD keyCode = 0;
      bool character = false;
      if (more() && peek().kind == Token::Text) {
        // "^C" becomes the control character 'C' - 'A' + 1 = 3. The length is counted in bytes, so
        // a character typed as several bytes of UTF-8 is refused.
        const std::string keyText = tokens_[at_++].text;
        if (keyText.size() == 2 && keyText[0] == '^' && std::isalpha(static_cast<unsigned char>(keyText[1])))
          keyCode = static_cast<WORD>(std::toupper(static_cast<unsigned char>(keyText[1])) - 'A' + 1);
        else if (keyText.size() == 1)
          keyCode = static_cast<BYTE>(keyText[0]);
        else
          fail("an accelerator's key is one character or ^ and a letter");
        character = true;
      } else {
        keyCode = static_cast<WORD>(ranged("key", 1, 0xFFFF));
      }
      const WORD command = id("command id");
      WORD flags = 0;
      while (more()) {
        const std::string option = keyword();
        if (option == "VIRTKEY") flags |= FVIRTKEY;
        else if (option == "CONTROL") flags |= FCONTROL;
        else if (option == "SHIFT") flags |= FSHIFT;
        else if (option == "ALT") flags |= FALT;
        else if (option == "NOINVERT") flags |= FNOINVERT;
        else fail("unknown accelerator option \"" + option + "\"");
      }
      // A letter given as a character names its key when VIRTKEY is on.
      if (character && (flags & FVIRTKEY)) keyCode = static_cast<WORD>(std::toupper(keyCode));
      // ALT is accepted with a character key; CONTROL and SHIFT are refused unless the entry names
      // a virtual key.
      if (!(flags & FVIRTKEY) && (flags & (FCONTROL | FSHIFT)))
        fail("CONTROL and SHIFT need VIRTKEY (write \"^C\" for a control character)");
      const WORD fields[4] = {flags, keyCode, command, 0};
      bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(fields), reinterpret_cast<const BYTE*>(fields) + 8);
    }
    if (bytes.empty()) fail("an accelerator table without entries");
    // Entries are 8 bytes, so this is the low flags byte of the last one. readAccelerators rejects
    // a table whose final entry lacks the mark.
    bytes[bytes.size() - 8] |= 0x80;
    add(RT_NUMBER_ACCELERATOR, key, std::move(bytes));
  }

  // A node of a version record (see the reader in block.cpp).
  static std::vector<BYTE> versionNode(const std::u16string& key, const std::vector<BYTE>& value, WORD valueLength,
                                       WORD type, const std::vector<std::vector<BYTE>>& children) {
    // Room for length, value length and type, which are filled in last, when the node's size is
    // known.
    std::vector<BYTE> out(6, 0);
    for (char16_t c : key) out.push_back(static_cast<BYTE>(c)), out.push_back(static_cast<BYTE>(c >> 8));
    out.push_back(0), out.push_back(0);
    while (out.size() % 4) out.push_back(0);
    out.insert(out.end(), value.begin(), value.end());
    for (const auto& child : children) {
      while (out.size() % 4) out.push_back(0);
      // Each child starts at a multiple of 4 from the node's start. The padding in front of it
      // belongs to the parent, which is why the reader rounds a child's length up before it steps
      // on.
      out.insert(out.end(), child.begin(), child.end());
    }
    const WORD length = static_cast<WORD>(out.size());
    // valueLength is stored as the caller gives it: characters for type 1, bytes for type 0,
    // matching readVersionNode.
    std::memcpy(out.data(), &length, 2);
    std::memcpy(out.data() + 2, &valueLength, 2);
    std::memcpy(out.data() + 4, &type, 2);
    return out;
  }

  void version() {
    const Key key = name();
    endOfLine();
    DWORD fixed[13] = {0xFEEF04BD, 0x00010000, 0, 0, 0, 0, 0x3F, 0, 0x00040004, 1, 0, 0, 0};
    std::vector<std::vector<BYTE>> strings;
    while (nextLine()) {
      const std::string word = keyword();
      if (word == "FILEVERSION" || word == "PRODUCTVERSION") {
        DWORD parts[4];
        // All four parts are required, as separate numbers: 1,2,3,4 gives 0x00010002 and
        // 0x00030004. Written with dots they would be one bad number.
        for (DWORD& part : parts) part = static_cast<DWORD>(ranged("version part", 0, 0xFFFF));
        const int at = word == "FILEVERSION" ? 2 : 4;
        fixed[at] = (parts[0] << 16) | parts[1];
        fixed[at + 1] = (parts[2] << 16) | parts[3];
      } else if (word == "FILETYPE") {
        const std::string kind = keyword();
        if (kind == "APP") fixed[9] = 1;
        else if (kind == "DLL") fixed[9] = 2;
        else fail("FILETYPE is APP or DLL");
      } else if (word == "STRING") {
        const std::u16string stringKey = wide(text("key"));
        std::u16string stringValue = wide(text("value"));
        // The terminating NUL is part of the value and of its length; versionValue strips it
        // again.
        stringValue.push_back(u'\0');
        std::vector<BYTE> value;
        for (char16_t c : stringValue) value.push_back(static_cast<BYTE>(c)), value.push_back(static_cast<BYTE>(c >> 8));
        strings.push_back(versionNode(stringKey, value, static_cast<WORD>(stringValue.size()), 1, {}));
      } else {
        fail("unknown version statement \"" + word + "\"");
      }
      endOfLine();
    }
    // Affects the record's string table and translation. The resource entry itself keeps
    // language_, even when that is 0.
    const WORD language = language_ ? language_ : 0x0409;
    char tableName[9];
    // The table's name is the language and the code page in hexadecimal: 0x0409 with 1200 (04B0)
    // gives "040904B0". The translation below holds the same pair, language in the low word, and
    // the two must agree.
    std::snprintf(tableName, sizeof tableName, "%04X04B0", language);
    std::u16string tableKey(tableName, tableName + 8);
    std::vector<BYTE> fixedBytes(reinterpret_cast<BYTE*>(fixed), reinterpret_cast<BYTE*>(fixed) + sizeof fixed);
    const DWORD translation = language | (1200u << 16);
    std::vector<BYTE> translationBytes(reinterpret_cast<const BYTE*>(&translation),
                                       reinterpret_cast<const BYTE*>(&translation) + 4);
    auto table = versionNode(tableKey, {}, 0, 1, strings);
    auto stringInfo = versionNode(u"StringFileInfo", {}, 0, 1, {table});
    auto var = versionNode(u"Translation", translationBytes, 4, 0, {});
    auto varInfo = versionNode(u"VarFileInfo", {}, 0, 1, {var});
    auto root = versionNode(u"VS_VERSION_INFO", fixedBytes, sizeof fixed, 0, {stringInfo, varInfo});
    // versionNode cuts lengths to 16 bits. The root contains all the other nodes whole, so if it
    // fits, their lengths fit too.
    if (root.size() > 0xFFFF) fail("the version record is too large");
    add(RT_NUMBER_VERSION, key, std::move(root));
  }

  void bitmap() {
    const Key key = name();
    const std::string full = fileName();
    endOfLine();
    std::vector<BYTE> bytes = fileBytes(full);
    DibImage image;
    std::string why;
    if (decodeImage(bytes.data(), bytes.size(), &image, &why) != ERROR_SUCCESS)
      fail("\"" + full + "\" is no readable picture (" + why + ")");
    ImageFormat format;
    detectImageFormat(bytes.data(), bytes.size(), &format);
    // A BMP file keeps its own bytes; other formats are encoded anew as BMP, so that the step
    // below finds the same file header in both cases.
    if (format != ImageFormat::Bmp) {
      bytes.clear();
      if (encodeImage(ImageFormat::Bmp, image, &bytes) != ERROR_SUCCESS) fail("\"" + full + "\" cannot be kept as a bitmap");
    }
    // A bitmap resource is the file less its 14-byte file header.
    bytes.erase(bytes.begin(), bytes.begin() + 14);
    add(RT_NUMBER_BITMAP, key, std::move(bytes));
  }

 public:
  // The stream is borrowed, not owned: it has to outlive runLines(), which can't work until it is
  // set.
  void setLines(std::istream* lines) { lines_ = lines; }

 private:
  std::string path_;
  // Counts every line read, blank ones included, by runLines() and nextLine() alike, so errors
  // give the source's real line numbers.
  int lineNumber_ = 0;
  int statementLine_ = 0;
  std::istream* lines_ = nullptr;
  std::string currentLine_;
  std::vector<Token> tokens_;
  // Index of the next token of the current line; the parsing methods advance it as they take
  // tokens.
  std::size_t at_ = 0;
  WORD language_ = 0;
  std::map<std::string, long long> defines_;
  // Language, then string id, then text. The maps are sorted, so the string blocks come out in the
  // same order whatever order the source has.
  std::map<WORD, std::map<WORD, std::u16string>> strings_;
  std::vector<Entry> entries_;
  std::vector<std::vector<BYTE>> contents_;
  CompiledResources result_;


 public:
  // Handles the lines that begin a statement; a block statement takes its own lines from the
  // stream, and this loop goes on behind its END. Call it once per Compiler, since it moves the
  // result out.
  CompiledResources runLines() {
    std::string line;
    while (std::getline(*lines_, line)) {
      ++lineNumber_;
      tokens_ = tokenize(line);
      at_ = 0;
      if (tokens_.empty()) continue;
      statement();
    }
    // The string blocks have to be entries before writeBlock lays out the table.
    finishStrings();
    result_.block = writeBlock(entries_, contents_);
    return std::move(result_);
  }
};

}  // namespace

CompiledResources compileResourceText(const std::string& text, const std::string& path) {
  Compiler compiler(path);
  std::istringstream lines(text);
  compiler.setLines(&lines);
  return compiler.runLines();
}

CompiledResources compileResourceFile(const std::string& path) {
  std::vector<BYTE> bytes;
  if (!readFile(path, bytes)) throw CompileError(path, 0, "cannot read the file");
  return compileResourceText(std::string(bytes.begin(), bytes.end()), path);
}

// Makes C++ source that holds the block as an array and registers it through a constant object.
// The array is aligned to 8 because the data offsets inside the block are multiples of 8 and rely
// on an aligned start.
std::string embeddingSource(const std::vector<BYTE>& block, const std::string& from) {
  std::string out =
      "// Made by pnqt_rc from " + from +
      "; not to be edited.\n#include \"platform/resources/resources.h\"\n\nnamespace {\n"
      "// In a section of its own, where a load as a data file finds it in the file.\n"
      "alignas(8) __attribute__((section(\"pnqt_resources\"), used)) const unsigned char kResources[] = {";
  // The longest piece, " 255,", takes 5 characters and a NUL.
  char number[8];
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (i % 24 == 0) out += "\n   ";
    std::snprintf(number, sizeof number, " %u,", block[i]);
    out += number;
  }
  out += "\n};\nconst platform::resources::Attachment kAttachment(kResources, sizeof kResources);\n}  // namespace\n";
  return out;
}

}  // namespace platform::resources
