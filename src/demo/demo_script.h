#pragma once

#include <string>
#include <string_view>

#include "readers/shop_problem.h"

namespace tillview {

// The demonstration's script in the shop folder.
inline constexpr std::string_view kDemoFileName = "Demo";

// What a field of the script asks for. Command words are compared exactly: "PAUSA" is none.
enum class DemoCommand { kPause, kKeys, kMessage, kNone };

DemoCommand DemoCommandOf(std::string_view word);

// "command argument": the text before the first blank and the rest, blanks around each dropped.
// A field without a blank is a command with an empty argument.
void SplitDemoField(std::string_view field, std::string& command, std::string& argument);

// Tells `problems` every field of the script that does nothing when it is played: an empty field,
// a command word the player does not know, a pause that is no number, keys that are none.
void CheckDemoScript(std::string_view bytes, ShopProblems& problems);

}  // namespace tillview
