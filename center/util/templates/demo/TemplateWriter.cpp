// center_template_writer: writes the template files of a text description
// (templates.txt) through CQZVTemplate::WriteQZVTemplate, each file into
// the output folder (a Windows path of the layer's root).
//   center_template_writer <description> <output folder>
// Non-zero, with the line, for a statement it does not understand, and for
// a paper outside the template paper indexes 0-9 the template lists filter
// by (a printer paper code there would leave the template in no list).
#include "center/util/templates/QZVTemplate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;

constexpr int kFirstPaperIndex = 0, kLastPaperIndex = 9;

// key=value pairs; a value in double quotes may hold blanks.
bool parseFields(std::istringstream& in, Fields& fields) {
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i >= rest.size()) break;
    const std::size_t equals = rest.find('=', i);
    if (equals == std::string::npos) return false;
    const std::string key = rest.substr(i, equals - i);
    i = equals + 1;
    std::string value;
    if (i < rest.size() && rest[i] == '"') {
      const std::size_t end = rest.find('"', i + 1);
      if (end == std::string::npos) return false;
      value = rest.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      const std::size_t end = rest.find(' ', i);
      value = rest.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? rest.size() : end;
    }
    fields[key] = value;
  }
  return true;
}

std::vector<float> numbers(const std::string& text) {
  std::vector<float> values;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) values.push_back(std::strtof(part.c_str(), nullptr));
  return values;
}

int integer(const Fields& fields, const char* key, int fallback = 0) {
  const auto found = fields.find(key);
  return found == fields.end() ? fallback : std::atoi(found->second.c_str());
}

float real(const Fields& fields, const char* key) {
  const auto found = fields.find(key);
  return found == fields.end() ? 0.0f : std::strtof(found->second.c_str(), nullptr);
}

char* text(const std::string& value) {
  auto* copy = static_cast<char*>(std::malloc(value.size() + 1));
  std::memcpy(copy, value.c_str(), value.size() + 1);
  return copy;
}

bool rect(const Fields& fields, const char* key, FRECT& out) {
  const auto found = fields.find(key);
  if (found == fields.end()) return false;
  const std::vector<float> v = numbers(found->second);
  if (v.size() != 4) return false;
  out = FRECT{v[0], v[1], v[2], v[3]};
  return true;
}

struct Writer {
  CQZVTemplate records;
  std::string folder;
  std::string file;
  QZVTemplate* current = nullptr;
  bool first = true;

  bool flush() {
    if (current == nullptr) return true;
    std::string path = folder + "\\" + file;
    const int written = records.WriteQZVTemplate(current, path.data(), first ? 1 : 0);
    first = false;
    records.DeleteTemplate(current, 1);
    current = nullptr;
    return written == 1;
  }

  bool page(const Fields& f) {
    if (!flush()) return false;
    const int paper = integer(f, "paper");
    if (paper < kFirstPaperIndex || paper > kLastPaperIndex) return false;
    current = static_cast<QZVTemplate*>(std::calloc(1, sizeof(QZVTemplate)));
    current->dwTemplateID = static_cast<DWORD>(integer(f, "id"));
    current->dwTemplateType = static_cast<DWORD>(integer(f, "type"));
    current->iPaperSize = paper;
    current->fTemplateCx = real(f, "width");
    current->fTemplateCy = real(f, "height");
    current->iBorderless = integer(f, "borderless");
    current->iOrientation = integer(f, "orientation", 1);
    current->iResolution = integer(f, "resolution");
    current->iTemplateStringID = integer(f, "string");
    current->rgbBkgnd = RGB(255, 255, 255);
    const auto name = f.find("name");
    if (name != f.end()) std::strncpy(current->lpTempString, name->second.c_str(), sizeof current->lpTempString - 1);
    return current->fTemplateCx > 0 && current->fTemplateCy > 0;
  }

  TemplateItem* frame(const Fields& f, DWORD type) {
    if (current == nullptr) return nullptr;
    const int count = current->iNumTemplateItems + 1;
    auto* items = static_cast<TemplateItem*>(std::realloc(current->lpTemplateItemArray, count * sizeof(TemplateItem)));
    if (items == nullptr) return nullptr;
    current->lpTemplateItemArray = items;
    current->iNumTemplateItems = count;
    TemplateItem& item = items[count - 1];
    std::memset(&item, 0, sizeof item);
    item.dwType = type;
    item.iZorder = integer(f, "z");
    item.iShowImage = integer(f, "show");
    item.bkMode = 2;
    item.rgbBkgnd = RGB(255, 255, 255);
    item.iBorderWidth = integer(f, "border");
    item.bBorder = item.iBorderWidth > 0 ? 1 : 0;
    if (!rect(f, "out", item.outFRect)) return nullptr;
    return &item;
  }

  bool words(const Fields& f) {
    TemplateItem* item = frame(f, kTemplateItemText);
    if (item == nullptr) return false;
    item->cropFRect = item->outFRect;
    const auto words = f.find("text");
    const auto font = f.find("font");
    if (words == f.end()) return false;
    item->lpTextStr = text(words->second);
    item->iszTextSize = static_cast<int>(words->second.size());
    item->LogFont.lfHeight = integer(f, "size", 12);
    item->LogFont.lfWeight = integer(f, "bold") ? 700 : 400;
    if (font != f.end()) std::strncpy(item->LogFont.lfFaceName, font->second.c_str(), sizeof item->LogFont.lfFaceName - 1);
    const std::vector<float> colour = numbers(f.count("colour") ? f.at("colour") : "0,0,0");
    if (colour.size() == 3)
      item->rgbFont = RGB(static_cast<int>(colour[0]), static_cast<int>(colour[1]), static_cast<int>(colour[2]));
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: center_template_writer <description> <output folder>\n");
    return 2;
  }
  std::ifstream description(argv[1]);
  if (!description) {
    std::fprintf(stderr, "center_template_writer: cannot read %s\n", argv[1]);
    return 1;
  }
  Writer writer;
  writer.folder = argv[2];
  std::string line;
  int number = 0;
  while (std::getline(description, line)) {
    ++number;
    std::istringstream in(line);
    std::string statement;
    if (!(in >> statement) || statement[0] == '#') continue;
    bool ok = false;
    if (statement == "file") {
      ok = writer.flush();
      in >> writer.file;
      writer.first = true;
    } else {
      Fields fields;
      ok = parseFields(in, fields);
      if (ok && statement == "template") ok = writer.page(fields);
      else if (ok && statement == "picture") ok = writer.frame(fields, kTemplateItemPicture) != nullptr;
      else if (ok && statement == "text") ok = writer.words(fields);
      else ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "%s:%d: cannot write: %s\n", argv[1], number, line.c_str());
      return 1;
    }
  }
  if (!writer.flush()) {
    std::fprintf(stderr, "center_template_writer: cannot write %s\n", writer.file.c_str());
    return 1;
  }
  return 0;
}
