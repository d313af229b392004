#include "words/own_words.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace tillview {
namespace {

// Installed once at start-up, before any thread of the program starts, and read by every thread.
std::atomic<WordsTranslator> installed{nullptr};

}  // namespace

void InstallWordsTranslator(WordsTranslator translator) {
  installed.store(translator);
}

std::string OwnWords(const char* group, const char* english) {
  if (const WordsTranslator translator = installed.load()) {
    // The words often explain a failed call: errno stays as the caller found it.
    const int callersError = errno;
    std::string translated = translator(group, english);
    errno = callersError;
    if (!translated.empty()) {
      return translated;
    }
  }
  return english;
}

std::string OwnWords(const char* group, std::string_view english) {
  // A view need not end with a NUL.
  return OwnWords(group, std::string(english).c_str());
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const auto index = static_cast<std::size_t>(next - '1');
    if (pattern[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
      text += *(values.begin() + index);
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace tillview
