/*
 * Finds the run path written in an ELF program file and turns a run path into the folders it
 * names. The file is read from disk with pread, and the loaded image is not used. The ELF header
 * is checked, then the program headers are read. The dynamic segment is scanned for the string
 * table's address and for the DT_RUNPATH or DT_RPATH offset into that table. The address is mapped
 * to a file offset through the loadable segment that holds it. ExpandRunPath splits the text on
 * colons, substitutes the program's folder for $ORIGIN and keeps only absolute, normalized
 * folders.
 */
#include "link/run_path.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tillview {
namespace {

// A run path is a short list of folders; a longer string is no run path of ours.
constexpr std::size_t kMaxRunPathBytes = 4096;
// The class of this machine's own programs (ElfW is 64-bit here, 32-bit on 32-bit machines).
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// Owns a read-only descriptor. A failed open leaves fd_ negative, and every read then comes back
// empty.
class ProgramFile {
 public:
  explicit ProgramFile(const std::filesystem::path& path)
      : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ProgramFile() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  template <typename Record>
  std::optional<Record> ReadAt(std::uint64_t offset) const {
    Record record;
    // A short read, such as an offset past the end of the file, gives no record.
    if (fd_ < 0 || pread(fd_, &record, sizeof record, static_cast<off_t>(offset)) !=
                       static_cast<ssize_t>(sizeof record)) {
      return std::nullopt;
    }
    return record;
  }

  std::string StringAt(std::uint64_t offset) const {
    // Reads at most 4096 bytes and needs a NUL within them. A longer string, or one cut off by the
    // end of the file, gives "".
    std::string text(kMaxRunPathBytes, '\0');
    const ssize_t count = pread(fd_, text.data(), text.size(), static_cast<off_t>(offset));
    text.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    const std::size_t end = text.find('\0');
    return end == std::string::npos ? std::string() : text.substr(0, end);
  }

 private:
  int fd_;
};

std::vector<ElfW(Phdr)> ProgramHeaders(const ProgramFile& file) {
  const std::optional<ElfW(Ehdr)> header = file.ReadAt<ElfW(Ehdr)>(0);
  // A file that is not ELF, is of the other class, or has another header size gives no headers,
  // and so no run path.
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
      header->e_ident[EI_CLASS] != kOwnClass || header->e_phentsize != sizeof(ElfW(Phdr))) {
    return {};
  }
  std::vector<ElfW(Phdr)> headers;
  for (unsigned i = 0; i < header->e_phnum; ++i) {
    const auto programHeader = file.ReadAt<ElfW(Phdr)>(header->e_phoff + i * sizeof(ElfW(Phdr)));
    if (!programHeader) {
      return {};
    }
    headers.push_back(*programHeader);
  }
  return headers;
}

// Where an address of the loaded program lies in its file.
std::optional<std::uint64_t> FileOffsetOf(const std::vector<ElfW(Phdr)>& headers,
                                          std::uint64_t address) {
  for (const ElfW(Phdr) & segment : headers) {
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
        address - segment.p_vaddr < segment.p_filesz) {
      return segment.p_offset + (address - segment.p_vaddr);
    }
  }
  return std::nullopt;
}

std::string RunPathText(const ProgramFile& file) {
  const std::vector<ElfW(Phdr)> headers = ProgramHeaders(file);
  std::optional<std::uint64_t> strings;
  std::optional<std::uint64_t> runPath;
  std::optional<std::uint64_t> oldRunPath;
  for (const ElfW(Phdr) & segment : headers) {
    if (segment.p_type != PT_DYNAMIC) {
      continue;
    }
    for (std::uint64_t at = 0; at + sizeof(ElfW(Dyn)) <= segment.p_filesz;
         at += sizeof(ElfW(Dyn))) {
      const std::optional<ElfW(Dyn)> entry = file.ReadAt<ElfW(Dyn)>(segment.p_offset + at);
      // The scan stops at DT_NULL, at an unreadable entry or at the segment's end.
      if (!entry || entry->d_tag == DT_NULL) {
        break;
      }
      if (entry->d_tag == DT_STRTAB) {
        strings = FileOffsetOf(headers, entry->d_un.d_ptr);
      } else if (entry->d_tag == DT_RUNPATH) {
        runPath = entry->d_un.d_val;
      } else if (entry->d_tag == DT_RPATH) {
        oldRunPath = entry->d_un.d_val;
      }
    }
  }
  // DT_RUNPATH wins when both are present. Either one is an offset into the string table.
  const std::optional<std::uint64_t> chosen = runPath ? runPath : oldRunPath;
  return strings && chosen ? file.StringAt(*strings + *chosen) : std::string();
}

// The entry with $ORIGIN or ${ORIGIN} replaced by `origin` (the name ends at a "/" or at the
// entry's end, as for the dynamic loader); nothing when it holds any other "$".
std::optional<std::string> WithOrigin(std::string_view entry, const std::filesystem::path& origin) {
  std::string result;
  while (!entry.empty()) {
    const std::size_t dollar = entry.find('$');
    result.append(entry.substr(0, dollar));
    if (dollar == std::string_view::npos) {
      break;
    }
    entry.remove_prefix(dollar);
    std::size_t nameLength = 0;
    if (entry.starts_with("${ORIGIN}")) {
      nameLength = 9;
    } else if (entry.starts_with("$ORIGIN") && (entry.size() == 7 || entry[7] == '/')) {
      nameLength = 7;
    }
    if (nameLength == 0 || !origin.is_absolute()) {
      return std::nullopt;
    }
    // With origin "/opt/tv/bin", "$ORIGIN/../lib" becomes "/opt/tv/bin/../lib", which
    // ExpandRunPath normalizes to "/opt/tv/lib".
    result += origin.string();
    entry.remove_prefix(nameLength);
  }
  return result;
}

}  // namespace

std::vector<std::filesystem::path> ExpandRunPath(std::string_view runPath,
                                                 const std::filesystem::path& origin) {
  std::vector<std::filesystem::path> folders;
  while (!runPath.empty()) {
    const std::size_t colon = runPath.find(':');
    const std::string_view entry = runPath.substr(0, colon);
    // "a::/b" gives the entries "a", "" and "/b". A trailing colon gives no last empty entry,
    // because the loop ends on the empty rest.
    runPath = colon == std::string_view::npos ? std::string_view() : runPath.substr(colon + 1);
    const std::optional<std::string> folder = WithOrigin(entry, origin);
    // Only absolute results are kept, because an empty or relative entry would name the working
    // folder.
    if (folder && !folder->empty() && folder->front() == '/') {
      folders.push_back(std::filesystem::path(*folder).lexically_normal());
    }
  }
  return folders;
}

std::string RunPathOf(const std::filesystem::path& programFile) {
  // The temporary ProgramFile closes its descriptor when this call returns.
  return RunPathText(ProgramFile(programFile));
}

}  // namespace tillview
