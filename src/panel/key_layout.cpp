#include "panel/key_layout.h"

namespace tillview {

const std::array<KeyLabel, 34> kKeyLabels = {{
    {"Key0", "0", "0", 4560, 6360, "0", '0', "Zero"},
    {"Key1", "1", "1", 4560, 5520, "1", '1', "One"},
    {"Key2", "2", "2", 5400, 5520, "2", '2', "Two"},
    {"Key3", "3", "3", 6240, 5520, "3", '3', "Three"},
    {"Key4", "4", "4", 4560, 4680, "4", '4', "Four"},
    {"Key5", "5", "5", 5400, 4680, "5", '5', "Five"},
    {"Key6", "6", "6", 6240, 4680, "6", '6', "Six"},
    {"Key7", "7", "7", 4560, 3840, "7", '7', "Seven"},
    {"Key8", "8", "8", 5400, 3840, "8", '8', "Eight"},
    {"Key9", "9", "9", 6240, 3840, "9", '9', "Nine"},
    {"Key00", "00", "00", 5400, 6360, "00", 'y', "Double zero"},
    {"Key000", "000", "000", 6240, 6360, "000", 'z', "Triple zero"},
    {"KeyPoint", ".", ".", 4560, 3000, ".", '.', "Point"},
    {"KeyPer", "X", "X", 5400, 3000, "*", '*', "Multiply"},
    {"KeyPerc", "%", "%", 6240, 3000, "%", '%', "Percent"},
    {"KeyPiu", "+", "+", 7080, 3000, "+", '+', "Plus"},
    {"KeyMeno", "-", "\u2212", 7920, 3000, "-", '-', "Minus"},
    {"KeyFeed", "LF", "", 3720, 3840, "A", 'A', "Paper feed"},
    {"KeyPlu", "PLU", "PLU", 3720, 4680, "I", 'I', "Price look-up"},
    {"KeyCorr", "CORR", "CORREZ. PREZZO", 3720, 5520, "L", 'L', "Correction"},
    {"KeyK", "CLEAR", "C", 3720, 6360, "K", 'K', "Clear"},
    {"KeyR1", "DEP1", "REP. 1", 7080, 6360, "P", 'P', "Department 1"},
    {"KeyR2", "DEP2", "REP. 2", 7920, 6360, "Q", 'Q', "Department 2"},
    {"KeyR3", "DEP3", "REP. 3", 7080, 5520, "R", 'R', "Department 3"},
    {"KeyR4", "DEP4", "REP. 4", 7920, 5520, "S", 'S', "Department 4"},
    {"KeyR5", "DEP5", "REP. 5", 7080, 4680, "T", 'T', "Department 5"},
    {"KeyR6", "DEP6", "REP. 6", 7920, 4680, "U", 'U', "Department 6"},
    {"KeyR7", "DEP7", "REP. 7", 7080, 3840, "V", 'V', "Department 7"},
    {"KeyR8", "DEP8", "REP. 8", 7920, 3840, "W", 'W', "Department 8"},
    {"KeyT2", "MISC", "ALTRI P.", 8760, 3840, "Z", 'Z', "Other payment"},
    {"KeyT1", "CHECK", "ASSEGNI", 8760, 4680, "Y", 'Y', "Check payment"},
    {"KeySubt", "SUBT", "STL", 8760, 5520, "=", '=', "Subtotal"},
    {"KeyTot", "TOT", "TOTALE", 8760, 6360, "X", 'X', "Total"},
    {"KeyNS", "NO SALE", "AP.CASS.", 8760, 3000, "", 'N', "No sale"},
}};

std::optional<char> DepartmentKey(int department) {
  if (department < 1 || department > 8) {
    return std::nullopt;
  }
  return static_cast<char>(kFirstDepartmentKey + department - 1);
}

int DepartmentOfKey(char key) {
  return key - 'O';
}

}  // namespace tillview
