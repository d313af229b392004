#pragma once

#include <istream>
#include <string>

namespace tillview {

// Reads the data files and the demo script one delimited field at a time: blanks before a field
// are skipped; a field that begins with a double quote runs to the next one (quotes dropped,
// commas kept); any other field runs to the next comma or line end, which is consumed with it.
// Lines end with LF or CR LF. Returns false when no data is left (asking for a field then is an
// error).
bool ReadField(std::istream& input, std::string& field);

// True when no data is left in the file.
bool AtEndOfData(std::istream& input);

}  // namespace tillview
