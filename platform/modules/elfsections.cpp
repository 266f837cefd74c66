// Reading one section of a library's file without loading it: the data-file
// loads of LoadLibraryExA. The file is outside input: every offset and size
// is checked against the file before it is read.
#include "platform/modules/modules.h"

#include <elf.h>

#include <cstring>

namespace platform {

namespace {

// Section names beyond this are no library of ours.
constexpr std::size_t kMaxNames = 1u << 20;

bool readSectionHeader(const ReadAt& read, const Elf64_Ehdr& header, std::size_t index, Elf64_Shdr& section) {
  const std::uint64_t offset = header.e_shoff + index * sizeof section;
  if (offset < header.e_shoff) return false;
  return read(offset, &section, sizeof section);
}

}  // namespace

bool readElfSection(const ReadAt& read, const std::string& name, std::vector<BYTE>& bytes) {
  bytes.clear();
  Elf64_Ehdr header{};
  if (!read(0, &header, sizeof header)) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB)
    return false;
  // A count of 0 (or a names index of SHN_XINDEX) means the numbers live
  // elsewhere; our libraries have far fewer sections, so such a file is
  // refused rather than followed.
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
    return false;

  Elf64_Shdr namesSection{};
  if (!readSectionHeader(read, header, header.e_shstrndx, namesSection)) return false;
  if (namesSection.sh_type != SHT_STRTAB || namesSection.sh_size > kMaxNames) return false;
  std::string names(static_cast<std::size_t>(namesSection.sh_size), '\0');
  if (!read(namesSection.sh_offset, names.data(), names.size())) return false;

  for (std::size_t index = 0; index < header.e_shnum; ++index) {
    Elf64_Shdr section{};
    if (!readSectionHeader(read, header, index, section)) return false;
    if (section.sh_name >= names.size()) continue;
    // The name ends at its NUL, or at the end of the table for a cut one.
    const char* start = names.data() + section.sh_name;
    if (strnlen(start, names.size() - section.sh_name) != name.size() ||
        name.compare(0, name.size(), start, name.size()) != 0)
      continue;
    if (section.sh_type == SHT_NOBITS || section.sh_size == 0) return true;
    if (section.sh_size > kMaxSection) return false;
    bytes.resize(static_cast<std::size_t>(section.sh_size));
    if (!read(section.sh_offset, bytes.data(), bytes.size())) {
      bytes.clear();
      return false;
    }
    return true;
  }
  return true;
}

}  // namespace platform
