#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The program's own words (its messages, its usage, the plain words of a port that would not
// open) are written in English in the source, and the English text is the key of the catalogue
// of translations. The folders without the window toolkit mark them in one of two ways, both of
// which the catalogue's update (lupdate, told of these names) reads:
//
//   OwnWords("command line", "show this help and exit")   translated where it is said;
//   OWN_WORDS("command line", "show this help and exit")  only marked, for a text kept in a
//                                                         table and said later with OwnWords.
//
// The first argument names the group of texts the translator sees them in; both must be string
// literals for the update to find them. Until the window installs a translator, and for a text
// the catalogue lacks, the English text is said.
#define OWN_WORDS(group, english) english

namespace tillview {

// Translates `english` of the group `group`; returns "" when it has no translation.
using WordsTranslator = std::string (*)(const char* group, const char* english);

// Installs the translator of the user's language; nullptr goes back to English.
void InstallWordsTranslator(WordsTranslator translator);

// The English text `english` of `group` in the user's language; errno is left as it was.
std::string OwnWords(const char* group, const char* english);

// The same for a text marked with OWN_WORDS and kept as a view of its literal.
std::string OwnWords(const char* group, std::string_view english);

// `pattern` with %1 to %9 replaced by the values in order, as the translations place them:
// FillIn("cannot open %1: %2", {port, reason}). A % before anything else stays as it is.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace tillview
