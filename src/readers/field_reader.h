#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

#include "readers/shop_problem.h"

namespace tillview {

// Reads the data files and the demo script one delimited field at a time, as the shop's files are
// written by hand:
// - blanks (spaces) before a field are skipped;
// - a field that begins with a double quote runs to the next double quote, which may lie on a
//   later line; the quotes are dropped, commas inside belong to the field, and whatever follows
//   the closing quote up to the next comma or line end is dropped with that delimiter;
// - any other field runs up to the next comma or line end, which is consumed with it;
// - an empty line yields one empty field.
// A line ends with LF, CR LF or a CR alone. Bytes are taken as they are, with no conversion, so
// open the file in binary mode. Returns false, with an empty field, when no data is left: asking
// for a field then is an error.
bool ReadField(std::istream& input, std::string& field);

// True when no data is left in the file (also when it could not be read at all).
bool AtEndOfData(std::istream& input);

// The text without the blanks (spaces only) at both of its ends.
std::string_view TrimBlanks(std::string_view text);

// The shop folder's files of one setting each: the register's port number, and the text the
// register begins its subtotal line with.
inline constexpr std::string_view kPortFileName = "porta";
inline constexpr std::string_view kSubtotalFileName = "subtot";

// A setting of the shop folder kept in a file of its own ("porta", "subtot"): the first field of
// the file, without blanks at its ends; it may be empty. A file that is missing or holds no field
// gives `defaultValue`. When `problems` is given, it is told a file that was refused and the
// lines after the first field that hold more than blanks, which are never read.
std::string ReadSettingFile(const std::filesystem::path& path, std::string_view defaultValue,
                            ShopProblems* problems = nullptr);

}  // namespace tillview
