// The center's resource library (center-dialogs, beside the test) as one of
// another language, for the center's tests. Header only.
#pragma once

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace center::app::testing {

// While the object lives, the library module `library` (the center's
// resource library loaded as data) has its own block again with string 8003,
// the library's language name, replaced. Every load of the library meanwhile
// is that module, so a window made on another thread reads the language too.
class LibraryLanguage {
 public:
  LibraryLanguage(HMODULE library, const std::string& language) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string file(path);
    file = file.substr(0, file.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
    // The library's file is the host's shared object of that name.
    file = file.substr(0, file.size() - 4) + ".so";
    std::string host;
    if (platform::toHostPath(file, host) != 0) {
      ADD_FAILURE() << "no host path of " << file;
      return;
    }
    std::ifstream in(host, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<BYTE> block;
    const platform::ReadAt read = [&](std::uint64_t offset, void* buffer, std::size_t size) {
      if (offset > bytes.size() || size > bytes.size() - offset) return false;
      std::memcpy(buffer, bytes.data() + offset, size);
      return true;
    };
    if (!platform::readElfSection(read, platform::kResourceSection, block)) {
      ADD_FAILURE() << "no resources in " << host << " of " << bytes.size() << " bytes";
      return;
    }
    std::vector<platform::resources::Entry> entries;
    if (platform::resources::readBlock(block.data(), block.size(), entries) != ERROR_SUCCESS) {
      ADD_FAILURE() << "a damaged block of " << block.size() << " bytes";
      return;
    }
    std::vector<std::vector<BYTE>> contents;
    constexpr WORD kLanguageBlock = 8003 / 16 + 1;
    for (const platform::resources::Entry& entry : entries) {
      const BYTE* data = block.data() + entry.offset;
      std::vector<BYTE> content(data, data + entry.size);
      if (entry.type.isNumber && entry.type.number == 6 && entry.name.isNumber &&
          entry.name.number == kLanguageBlock) {
        content.clear();
        for (unsigned index = 0; index < 16; ++index) {
          std::u16string text;
          platform::resources::stringOfBlock(data, entry.size, index, text);
          if (index == 8003 % 16) text = platform::resources::fromAnsi(language);
          const WORD length = static_cast<WORD>(text.size());
          content.push_back(static_cast<BYTE>(length & 0xFF));
          content.push_back(static_cast<BYTE>(length >> 8));
          for (char16_t unit : text) {
            content.push_back(static_cast<BYTE>(unit & 0xFF));
            content.push_back(static_cast<BYTE>(unit >> 8));
          }
        }
      }
      contents.push_back(std::move(content));
    }
    block_ = platform::resources::writeBlock(entries, contents);
    attachment_ = std::make_unique<platform::resources::Attachment>(library, block_.data(), block_.size());
  }
  bool made() const { return attachment_ != nullptr; }

 private:
  std::vector<BYTE> block_;
  std::unique_ptr<platform::resources::Attachment> attachment_;
};

}  // namespace center::app::testing
