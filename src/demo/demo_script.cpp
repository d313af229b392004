/*
 * Recognises the demonstration script's three command words, splits a field into command and
 * argument, and checks a whole script for fields that would play as nothing. CheckDemoScript reads
 * the bytes field by field with ReadField, as the player does, and finds each field's line from
 * the stream position before reading it. It then asks WhyFieldDoesNothing for a reason, and each
 * non-empty reason becomes a problem against the Demo file. Shown cuts words longer than 40 bytes
 * and converts them from Windows-1252 to UTF-8 for those reasons.
 */
#include "demo/demo_script.h"

#include <sstream>

#include "panel/windows1252.h"
#include "readers/field_reader.h"
#include "readers/number_text.h"

namespace tillview {
namespace {

// A word of the script as the words about it show it: a long one cut, so that a line of junk
// gives a line of message.
std::string Shown(std::string_view word) {
  constexpr std::size_t kLongest = 40;
  if (word.size() <= kLongest) {
    return Utf8From1252(word);
  }
  return Utf8From1252(word.substr(0, kLongest)) + "…";
}

// Why a field does nothing when played; empty when it does something.
std::string WhyFieldDoesNothing(std::string_view field) {
  std::string command;
  std::string argument;
  SplitDemoField(field, command, argument);
  switch (DemoCommandOf(command)) {
    case DemoCommand::kPause:
      // Only the argument's first character is checked: "pausa -2" and "pausa two" are reported,
      // while "pausa .5" and "pausa +3" pass.
      if (argument.empty() ||
          !(IsDigit(argument.front()) || argument.front() == '.' || argument.front() == '+')) {
        return "\"pausa " + Shown(argument) +
               "\" waits no time: give the seconds as a "
               "number, such as \"pausa 2.5\"";
      }
      return {};
    case DemoCommand::kKeys:
      if (argument.empty()) {
        return "\"tasto\" without keys strikes nothing";
      }
      return {};
    case DemoCommand::kMessage:
      return {};
    case DemoCommand::kNone:
      break;
  }
  // Only an unknown command reaches here; a field of blanks alone splits into an empty command.
  if (TrimBlanks(field).empty()) {
    return "an empty line, which the demonstration plays as nothing";
  }
  return "\"" + Shown(command) +
         "\" is no command, so the line does nothing: the commands are pausa, tasto and mess, "
         "in small letters";
}

}  // namespace

DemoCommand DemoCommandOf(std::string_view word) {
  if (word == "pausa") {
    return DemoCommand::kPause;
  }
  if (word == "tasto") {
    return DemoCommand::kKeys;
  }
  if (word == "mess") {
    return DemoCommand::kMessage;
  }
  return DemoCommand::kNone;
}

void SplitDemoField(std::string_view field, std::string& command, std::string& argument) {
  // Only a space character splits. With none, blank is npos, so substr keeps the whole field as
  // the command and the argument is empty.
  const std::size_t blank = field.find(' ');
  command = TrimBlanks(field.substr(0, blank));
  argument = blank == std::string_view::npos ? "" : TrimBlanks(field.substr(blank + 1));
}

void CheckDemoScript(std::string_view bytes, ShopProblems& problems) {
  std::istringstream script{std::string(bytes)};
  LineNumbers lines(bytes);
  std::string field;
  while (!AtEndOfData(script)) {
    // The position is taken before ReadField moves the stream, so the line is the one where the
    // field starts.
    const std::size_t line = lines.LineOf(static_cast<std::size_t>(script.tellg()));
    ReadField(script, field);
    if (std::string why = WhyFieldDoesNothing(field); !why.empty()) {
      problems.push_back({std::string(kDemoFileName), line, std::move(why)});
    }
  }
}

}  // namespace tillview
