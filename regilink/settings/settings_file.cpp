/*
 * Reads and writes the per-user port settings file and holds the rules shared by both sides for
 * port names and values. ReadBounded loads a bounded regular file without blocking. ForEachLine
 * splits its text into numbered lines, and ParseSettingLine, using PortNumberOf and IsPortValue,
 * turns each line into a normalised COM<n> name and a value. ReadPortSettings gathers these into a
 * map and caps its complaints. WritePortSetting makes the private folders, rewrites the text
 * through WithSetting, and lets ReplaceFile put the result in place with one rename.
 */
#include "settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace regilink {
namespace {

namespace fs = std::filesystem;

// A settings file names a few ports; anything larger is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Lines told one by one before the rest are only counted: a binary file must not flood stderr.
constexpr int kMaxLinesTold = 5;
// COM1 to COM9999: enough for any machine, and short enough never to overflow.
constexpr std::size_t kMaxPortDigits = 4;
constexpr std::string_view kPortPrefix = "COM";

constexpr const char* kNewFileHeader =
    "# Register ports for libregilink, one a line: COM<n>=/dev/serial/by-id/... or COM<n>=sim\n";

bool IsControl(char c) {
  // Tab counts as a control character too, so a device path containing one is refused.
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

std::string_view TrimBlanks(std::string_view text) {
  // Only spaces, tabs and carriage returns are trimmed, so CRLF files parse the same; a line of
  // blanks alone gives an empty view.
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  // The last non-blank exists because a first one was found: for "  COM2 \r" first is 2 and last
  // is 5, giving length 4 and "COM2".
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

struct FileContent {
  bool missing = false;
  std::string text;
  std::string problem;  // why the file cannot be taken as settings
};

// The whole file, unless it is missing, unreadable, no regular file or too large. Opened without
// blocking, so that a named pipe put in its place cannot hang the caller.
FileContent ReadBounded(const fs::path& file) {
  FileContent content;
  // O_NONBLOCK makes open return at once on a FIFO, O_NOCTTY keeps a terminal from becoming the
  // controlling one, and O_CLOEXEC keeps the descriptor from child processes.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Only ENOENT and ENOTDIR count as missing; any other failure, such as EACCES, becomes a
    // problem, which makes the reader ignore the file and the writer leave it alone.
    content.missing = errno == ENOENT || errno == ENOTDIR;
    content.problem = std::string("cannot be read: ") + std::strerror(errno);
    return content;
  }
  struct stat status {};
  // The type is checked on the opened descriptor, so it is the object actually read; open has
  // already followed any symbolic link.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    content.problem = "is not a regular file";
    return content;
  }
  char chunk[4096];
  for (;;) {
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      content.problem = std::string("cannot be read: ") + std::strerror(errno);
      break;
    }
    if (count == 0) {
      break;
    }
    content.text.append(chunk, static_cast<std::size_t>(count));
    // The limit is tested after appending: when every read fills the chunk, a 70000-byte file is
    // refused after the 17th chunk, at 69632 bytes.
    if (content.text.size() > kMaxFileBytes) {
      content.problem = "is larger than 64 KiB";
      break;
    }
  }
  close(fd);
  return content;
}

struct SettingLine {
  std::string portName;  // "COM2"
  std::string value;
};

// One line as a setting; nothing for a line that is no setting. Blank and comment lines are
// neither and are told apart by the caller.
std::optional<SettingLine> ParseSettingLine(std::string_view line) {
  line = TrimBlanks(line);
  // The first '=' splits the line, so the value itself may contain '='.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  // The name is rebuilt from its number, so "COM02" and "COM2" both become the key "COM2".
  const std::optional<int> number = PortNumberOf(TrimBlanks(line.substr(0, equals)));
  const std::string_view value = TrimBlanks(line.substr(equals + 1));
  if (!number || !IsPortValue(value)) {
    return std::nullopt;
  }
  return SettingLine{PortName(std::to_string(*number)), std::string(value)};
}

bool IsBlankOrComment(std::string_view line) {
  line = TrimBlanks(line);
  return line.empty() || line.front() == '#';
}

// Calls `take(line, number)` for each line of `text`, numbered from 1.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  int number = 0;
  while (!text.empty()) {
    // A last line without '\n' is still passed on, and a trailing '\n' adds no empty line; a blank
    // line in the middle arrives as an empty view.
    const std::size_t end = text.find('\n');
    take(text.substr(0, end), ++number);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

std::optional<fs::path> AbsoluteFolderFrom(const char* variable) {
  const char* value = std::getenv(variable);
  // An unset, empty or relative value counts as no folder.
  if (value == nullptr || value[0] != '/') {
    return std::nullopt;
  }
  return fs::path(value);
}

// The file's lines with the port set to `value`.
std::string WithSetting(std::string_view text, const std::string& portName,
                        std::string_view value) {
  const std::string setting = portName + "=" + std::string(value) + "\n";
  std::string result;
  bool placed = false;
  ForEachLine(text, [&](std::string_view line, int) {
    const std::optional<SettingLine> parsed = ParseSettingLine(line);
    if (parsed && parsed->portName == portName) {
      if (!placed) {
        result += setting;
        placed = true;
      }
      return;
    }
    result.append(line);
    // Every kept line gets a '\n', so a file whose last line lacked one ends with one after
    // rewriting.
    result += '\n';
  });
  if (!placed) {
    result += setting;
  }
  return result;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = write(fd, text.data(), text.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes counts as failure, so the loop cannot spin without progress.
    if (count <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Writes `text` to a new file beside `file` and renames it over `file`.
std::string ReplaceFile(const fs::path& file, const std::string& text) {
  std::string temporary = file.string() + ".XXXXXX";
  // mkostemp replaces the six X's and creates the file exclusively beside the target, so the
  // rename stays within one folder.
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return "cannot write in " + file.parent_path().string() + ": " + std::strerror(errno);
  }
  // mkostemp creates the file readable by its owner only, so fchmod opens it to reading by all;
  // fsync puts the bytes on disk before the rename makes them visible.
  bool done = WriteAll(fd, text) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  // errno is kept from the write steps before close can overwrite it; a failing close still makes
  // done false.
  int error = errno;
  done = close(fd) == 0 && done;
  if (done && rename(temporary.c_str(), file.c_str()) != 0) {
    error = errno;
    done = false;
  }
  if (!done) {
    // The temporary file is removed on every failure, so the target holds either its old content
    // or the complete new one.
    unlink(temporary.c_str());
    return "cannot write " + file.string() + ": " + std::strerror(error);
  }
  return {};
}

}  // namespace

std::string PortName(std::string_view number) {
  return std::string(kPortPrefix) + std::string(number);
}

std::optional<int> PortNumberOf(std::string_view portName) {
  if (!portName.starts_with(kPortPrefix)) {
    return std::nullopt;
  }
  const std::string_view digits = portName.substr(kPortPrefix.size());
  // Four digits at most keep stoi in range, and digits only refuse signs, spaces and "0x"; "COM0"
  // and "COM0000" reach 0 and are refused below.
  if (digits.empty() || digits.size() > kMaxPortDigits ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const int number = std::stoi(std::string(digits));
  return number == 0 ? std::nullopt : std::optional<int>(number);
}

std::string PortVariableName(int portNumber) {
  return "REGILINK_COM" + std::to_string(portNumber);
}

bool IsPortValue(std::string_view value) {
  if (value == "sim") {
    return true;
  }
  // Only the leading '/' is required; whether the device exists is not checked here.
  if (value.empty() || value.front() != '/') {
    return false;
  }
  for (const char c : value) {
    if (IsControl(c)) {
      return false;
    }
  }
  return true;
}

fs::path PortSettingsFile() {
  std::optional<fs::path> configHome = AbsoluteFolderFrom("XDG_CONFIG_HOME");
  if (!configHome) {
    const std::optional<fs::path> home = AbsoluteFolderFrom("HOME");
    if (!home) {
      return {};
    }
    // With XDG_CONFIG_HOME unset and HOME=/home/u, the file is /home/u/.config/regilink/ports.
    configHome = *home / ".config";
  }
  return *configHome / "regilink" / "ports";
}

std::string MakePrivateFolders(const fs::path& folder) {
  fs::path made;
  // A path yields its root "/" first and then each name. mkdir on an existing prefix fails with
  // EEXIST, which is accepted, so only missing folders are made, each 0700 as narrowed by the
  // umask.
  for (const fs::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot make the folder " + made.string() + ": " + std::strerror(errno);
    }
  }
  return {};
}

PortSettings ReadPortSettings(const fs::path& file) {
  PortSettings settings;
  const FileContent content = ReadBounded(file);
  if (content.missing) {
    return settings;
  }
  if (!content.problem.empty()) {
    settings.complaints.push_back(file.string() + " " + content.problem +
                                  "; its settings are ignored");
    return settings;
  }
  // Every ignored line is counted: with 8 bad lines, 5 are named one by one and one more complaint
  // says "3 more lines ignored".
  int ignored = 0;
  ForEachLine(content.text, [&](std::string_view line, int number) {
    if (IsBlankOrComment(line)) {
      return;
    }
    if (const std::optional<SettingLine> setting = ParseSettingLine(line)) {
      // Assignment rather than insert lets a later line for the same port override an earlier one.
      settings.values[setting->portName] = setting->value;
      return;
    }
    if (++ignored <= kMaxLinesTold) {
      settings.complaints.push_back(file.string() + ":" + std::to_string(number) +
                                    ": ignored: not COM<n>=sim or COM<n>=/absolute/device/path");
    }
  });
  if (ignored > kMaxLinesTold) {
    settings.complaints.push_back(file.string() + ": " + std::to_string(ignored - kMaxLinesTold) +
                                  " more lines ignored");
  }
  return settings;
}

std::string WritePortSetting(const fs::path& file, std::string_view portName,
                             std::string_view value) {
  const std::optional<int> number = PortNumberOf(portName);
  if (!number || !IsPortValue(value)) {
    return "\"" + std::string(portName) + "=" + std::string(value) + "\" is no port setting";
  }
  // PortSettingsFile returns an empty path when neither XDG_CONFIG_HOME nor HOME is absolute.
  if (file.empty() || !file.is_absolute()) {
    return "no settings file: neither XDG_CONFIG_HOME nor HOME names a folder";
  }
  if (std::string problem = MakePrivateFolders(file.parent_path()); !problem.empty()) {
    return problem;
  }
  const FileContent content = ReadBounded(file);
  if (!content.missing && !content.problem.empty()) {
    // Its lines would be lost: the user's file is left as it is.
    return file.string() + " " + content.problem + "; move it away and choose again";
  }
  // A missing file starts from the header comment, so the new file holds the header and then the
  // setting.
  const std::string text = content.missing ? kNewFileHeader : content.text;
  // The name is rebuilt from the number, so "COM02" is written as "COM2", the form WithSetting
  // compares against.
  return ReplaceFile(file, WithSetting(text, "COM" + std::to_string(*number), value));
}

}  // namespace regilink
