/*
 * Holds the panel's 34 keys in one fixed table and turns a department number from 1 to 8 into its
 * key character and back. Each entry pairs a control name and two labels with two numeric fields,
 * a key string and a key character, plus its OWN_WORDS wording. The department keys DEP1 to DEP8
 * take the characters 'P' to 'W' in order, which the two functions below count on.
 */
#include "panel/key_layout.h"

#include "words/own_words.h"

namespace tillview {

// The string and character after the two numbers agree for most keys but not all: "00" and "000"
// carry 'y' and 'z', NO SALE has an empty string with 'N', and TOT, CHECK and MISC carry 'X', 'Y'
// and 'Z', the characters the print-line reader maps to cash, check and other payment.
const std::array<KeyLabel, 34> kKeyLabels = {{
    {"Key0", "0", "0", 4560, 6360, "0", '0', OWN_WORDS("KeyWords", "Zero")},
    {"Key1", "1", "1", 4560, 5520, "1", '1', OWN_WORDS("KeyWords", "One")},
    {"Key2", "2", "2", 5400, 5520, "2", '2', OWN_WORDS("KeyWords", "Two")},
    {"Key3", "3", "3", 6240, 5520, "3", '3', OWN_WORDS("KeyWords", "Three")},
    {"Key4", "4", "4", 4560, 4680, "4", '4', OWN_WORDS("KeyWords", "Four")},
    {"Key5", "5", "5", 5400, 4680, "5", '5', OWN_WORDS("KeyWords", "Five")},
    {"Key6", "6", "6", 6240, 4680, "6", '6', OWN_WORDS("KeyWords", "Six")},
    {"Key7", "7", "7", 4560, 3840, "7", '7', OWN_WORDS("KeyWords", "Seven")},
    {"Key8", "8", "8", 5400, 3840, "8", '8', OWN_WORDS("KeyWords", "Eight")},
    {"Key9", "9", "9", 6240, 3840, "9", '9', OWN_WORDS("KeyWords", "Nine")},
    {"Key00", "00", "00", 5400, 6360, "00", 'y', OWN_WORDS("KeyWords", "Double zero")},
    {"Key000", "000", "000", 6240, 6360, "000", 'z', OWN_WORDS("KeyWords", "Triple zero")},
    {"KeyPoint", ".", ".", 4560, 3000, ".", '.', OWN_WORDS("KeyWords", "Point")},
    {"KeyPer", "X", "X", 5400, 3000, "*", '*', OWN_WORDS("KeyWords", "Multiply")},
    {"KeyPerc", "%", "%", 6240, 3000, "%", '%', OWN_WORDS("KeyWords", "Percent")},
    {"KeyPiu", "+", "+", 7080, 3000, "+", '+', OWN_WORDS("KeyWords", "Plus")},
    {"KeyMeno", "-", "\u2212", 7920, 3000, "-", '-', OWN_WORDS("KeyWords", "Minus")},
    {"KeyFeed", "LF", "", 3720, 3840, "A", 'A', OWN_WORDS("KeyWords", "Paper feed")},
    {"KeyPlu", "PLU", "PLU", 3720, 4680, "I", 'I', OWN_WORDS("KeyWords", "Price look-up")},
    {"KeyCorr", "CORR", "CORREZ. PREZZO", 3720, 5520, "L", 'L',
     OWN_WORDS("KeyWords", "Correction")},
    {"KeyK", "CLEAR", "C", 3720, 6360, "K", 'K', OWN_WORDS("KeyWords", "Clear")},
    {"KeyR1", "DEP1", "REP. 1", 7080, 6360, "P", 'P', OWN_WORDS("KeyWords", "Department 1")},
    {"KeyR2", "DEP2", "REP. 2", 7920, 6360, "Q", 'Q', OWN_WORDS("KeyWords", "Department 2")},
    {"KeyR3", "DEP3", "REP. 3", 7080, 5520, "R", 'R', OWN_WORDS("KeyWords", "Department 3")},
    {"KeyR4", "DEP4", "REP. 4", 7920, 5520, "S", 'S', OWN_WORDS("KeyWords", "Department 4")},
    {"KeyR5", "DEP5", "REP. 5", 7080, 4680, "T", 'T', OWN_WORDS("KeyWords", "Department 5")},
    {"KeyR6", "DEP6", "REP. 6", 7920, 4680, "U", 'U', OWN_WORDS("KeyWords", "Department 6")},
    {"KeyR7", "DEP7", "REP. 7", 7080, 3840, "V", 'V', OWN_WORDS("KeyWords", "Department 7")},
    {"KeyR8", "DEP8", "REP. 8", 7920, 3840, "W", 'W', OWN_WORDS("KeyWords", "Department 8")},
    {"KeyT2", "MISC", "ALTRI P.", 8760, 3840, "Z", 'Z', OWN_WORDS("KeyWords", "Other payment")},
    {"KeyT1", "CHECK", "ASSEGNI", 8760, 4680, "Y", 'Y', OWN_WORDS("KeyWords", "Check payment")},
    {"KeySubt", "SUBT", "STL", 8760, 5520, "=", '=', OWN_WORDS("KeyWords", "Subtotal")},
    {"KeyTot", "TOT", "TOTALE", 8760, 6360, "X", 'X', OWN_WORDS("KeyWords", "Total")},
    {"KeyNS", "NO SALE", "AP.CASS.", 8760, 3000, "", 'N', OWN_WORDS("KeyWords", "No sale")},
}};

// Only departments 1 to 8 have a key; 0, negatives and anything above 8 give no value.
std::optional<char> DepartmentKey(int department) {
  if (department < 1 || department > 8) {
    return std::nullopt;
  }
  // Counts on from kFirstDepartmentKey, so department 3 gives that character plus 2.
  return static_cast<char>(kFirstDepartmentKey + department - 1);
}

// Reads the department straight off the character with no range check: 'P' gives 1 and 'W' gives
// 8, while 'X' gives 9 and '0' gives a negative number.
int DepartmentOfKey(char key) {
  return key - 'O';
}

}  // namespace tillview
