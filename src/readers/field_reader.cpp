/*
 * Splits hand-written, comma-delimited data into fields, reading an istream one character at a
 * time with peek and get. ReadField skips leading spaces and then reads either a quoted or a plain
 * field. Both readers consume the delimiter, so the next call starts at the next field.
 * ReadSettingFile loads a file through ReadShopFile, keeps its first field and reports every later
 * non-blank field with its line number.
 */
#include "readers/field_reader.h"

#include <sstream>

#include "readers/shop_file.h"

#include <fstream>

namespace tillview {
namespace {

using Traits = std::istream::traits_type;

constexpr char kQuote = '"';

bool IsLineEnd(Traits::int_type character) {
  return character == Traits::to_int_type('\n') || character == Traits::to_int_type('\r');
}

bool IsFieldEnd(Traits::int_type character) {
  return character == Traits::eof() || character == Traits::to_int_type(',') ||
         IsLineEnd(character);
}

// Consumes the comma or line end at the read position; a CR LF pair is one line end.
void TakeDelimiter(std::istream& input) {
  const Traits::int_type delimiter = input.get();
  // CR LF is taken as one line end, so "a\r\nb" gives two fields and no empty field between them.
  if (delimiter == Traits::to_int_type('\r') && input.peek() == Traits::to_int_type('\n')) {
    input.get();
  }
}

// Appends everything up to the next comma or line end (or the end of the data) to `text`, then
// consumes the delimiter.
void ReadUpToDelimiter(std::istream& input, std::string* text) {
  for (Traits::int_type next = input.peek(); !IsFieldEnd(next); next = input.peek()) {
    const char character = Traits::to_char_type(input.get());
    if (text != nullptr) {
      text->push_back(character);
    }
  }
  // The delimiter is consumed only when one is there; at the end of the data nothing is left to
  // take.
  if (input.peek() != Traits::eof()) {
    TakeDelimiter(input);
  }
}

void ReadQuotedField(std::istream& input, std::string& field) {
  input.get();  // the opening quote
  // A quote that is never closed runs to the end of the data, and the field keeps everything after
  // the opening quote.
  for (Traits::int_type next = input.get(); next != Traits::eof(); next = input.get()) {
    if (next == Traits::to_int_type(kQuote)) {
      // Text after the closing quote is discarded along with the delimiter: "\"a,b\"x,c" gives
      // "a,b" and then "c".
      ReadUpToDelimiter(input, nullptr);
      return;
    }
    field.push_back(Traits::to_char_type(next));
  }
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  // Only spaces count as blanks; tabs stay. A text made only of spaces gives an empty view.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(' ');
  // For "  ab ", first is 2 and last is 3, so the result is substr(2, 2), which is "ab".
  return text.substr(first, last - first + 1);
}

bool AtEndOfData(std::istream& input) {
  return input.peek() == Traits::eof();
}

bool ReadField(std::istream& input, std::string& field) {
  field.clear();
  if (AtEndOfData(input)) {
    return false;
  }
  // Spaces are skipped before the quote test, so ` "x"` is still read as a quoted field.
  while (input.peek() == Traits::to_int_type(' ')) {
    input.get();
  }
  if (input.peek() == Traits::to_int_type(kQuote)) {
    ReadQuotedField(input, field);
  } else {
    ReadUpToDelimiter(input, &field);
  }
  return true;
}

namespace {

// Tells the fields after the first that hold more than blanks: the setting is the first alone.
void TellUnreadFields(std::istream& file, std::string_view bytes, const std::string& fileName,
                      ShopProblems& problems) {
  LineNumbers lines(bytes);
  std::string field;
  while (!AtEndOfData(file)) {
    // The offset is taken before the field is read, so LineNumbers, built over the same bytes,
    // names the line where the field begins.
    const auto start = static_cast<std::size_t>(file.tellg());
    ReadField(file, field);
    if (!TrimBlanks(field).empty()) {
      problems.push_back(
          {fileName, lines.LineOf(start),
           "only the first field is read; \"" + std::string(TrimBlanks(field)) + "\" is ignored"});
    }
  }
}

}  // namespace

std::string ReadSettingFile(const std::filesystem::path& path, std::string_view defaultValue,
                            ShopProblems* problems) {
  const ShopFileText text = ReadShopFile(path, kLargestDataFile);
  const std::string fileName = path.filename().string();
  if (problems != nullptr && !text.problem.empty()) {
    problems->push_back({fileName, 0, text.why + "; the file is ignored"});
  }
  // A missing or refused file yields no bytes, so ReadField finds nothing and the default is
  // returned.
  const std::string bytes = text.bytes.value_or("");
  std::istringstream file(bytes);
  std::string field;
  if (!ReadField(file, field)) {
    return std::string(defaultValue);
  }
  if (problems != nullptr) {
    TellUnreadFields(file, bytes, fileName, *problems);
  }
  return std::string(TrimBlanks(field));
}

}  // namespace tillview
