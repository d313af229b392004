// Arbitrary bytes through the field reader of the data files and the demo script, field by field
// to the end of the data.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "readers/field_reader.h"

namespace tillview::fuzz {
namespace {

std::size_t Remaining(std::istringstream& input) {
  return static_cast<std::size_t>(input.rdbuf()->in_avail());
}

// What a field that does not begin with a quote can hold: it ends at a comma or a line end, and
// the blanks before it are skipped.
bool IsPlainField(std::string_view field) {
  return field.find_first_of(",\r\n") == std::string_view::npos &&
         (field.empty() || field.front() != ' ');
}

}  // namespace

int FieldReaderOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream input{std::string(bytes)};
  std::string field;
  std::size_t fields = 0;
  for (;;) {
    const std::size_t before = Remaining(input);
    const std::string_view rest = bytes.substr(size - before);
    const std::size_t start = rest.find_first_not_of(' ');
    const bool quoted = start != std::string_view::npos && rest[start] == '"';
    const bool atEnd = AtEndOfData(input);
    const bool read = ReadField(input, field);
    Require(read == !atEnd, "a field can be read exactly while data is left");
    if (!read) {
      Require(field.empty(), "no field at the end of the data");
      break;
    }
    Require(Remaining(input) < before, "every field read moves on through the data");
    Require(field.size() <= before, "a field is no longer than the data it came from");
    Require(quoted ? field.find('"') == std::string::npos : IsPlainField(field),
            "a quoted field holds no quote, a plain one no comma or line end");
    Require(++fields <= size, "there are no more fields than bytes");
  }
  Require(AtEndOfData(input), "reading stops only at the end of the data");
  return 0;
}

}  // namespace tillview::fuzz
