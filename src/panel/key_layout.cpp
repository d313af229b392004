#include "panel/key_layout.h"

namespace tillview {

const std::array<KeyLabel, 34> kKeyLabels = {{
    {"Key0", "0", "0", 4560, 6360, "0", '0'},
    {"Key1", "1", "1", 4560, 5520, "1", '1'},
    {"Key2", "2", "2", 5400, 5520, "2", '2'},
    {"Key3", "3", "3", 6240, 5520, "3", '3'},
    {"Key4", "4", "4", 4560, 4680, "4", '4'},
    {"Key5", "5", "5", 5400, 4680, "5", '5'},
    {"Key6", "6", "6", 6240, 4680, "6", '6'},
    {"Key7", "7", "7", 4560, 3840, "7", '7'},
    {"Key8", "8", "8", 5400, 3840, "8", '8'},
    {"Key9", "9", "9", 6240, 3840, "9", '9'},
    {"Key00", "00", "00", 5400, 6360, "00", 'y'},
    {"Key000", "000", "000", 6240, 6360, "000", 'z'},
    {"KeyPoint", ".", ".", 4560, 3000, ".", '.'},
    {"KeyPer", "X", "X", 5400, 3000, "*", '*'},
    {"KeyPerc", "%", "%", 6240, 3000, "%", '%'},
    {"KeyPiu", "+", "+", 7080, 3000, "+", '+'},
    {"KeyMeno", "-", "\u2212", 7920, 3000, "-", '-'},
    {"KeyFeed", "LF", "", 3720, 3840, "A", 'A'},
    {"KeyPlu", "PLU", "PLU", 3720, 4680, "I", 'I'},
    {"KeyCorr", "CORR", "CORREZ. PREZZO", 3720, 5520, "L", 'L'},
    {"KeyK", "CLEAR", "C", 3720, 6360, "K", 'K'},
    {"KeyR1", "DEP1", "REP. 1", 7080, 6360, "P", 'P'},
    {"KeyR2", "DEP2", "REP. 2", 7920, 6360, "Q", 'Q'},
    {"KeyR3", "DEP3", "REP. 3", 7080, 5520, "R", 'R'},
    {"KeyR4", "DEP4", "REP. 4", 7920, 5520, "S", 'S'},
    {"KeyR5", "DEP5", "REP. 5", 7080, 4680, "T", 'T'},
    {"KeyR6", "DEP6", "REP. 6", 7920, 4680, "U", 'U'},
    {"KeyR7", "DEP7", "REP. 7", 7080, 3840, "V", 'V'},
    {"KeyR8", "DEP8", "REP. 8", 7920, 3840, "W", 'W'},
    {"KeyT2", "MISC", "ALTRI P.", 8760, 3840, "Z", 'Z'},
    {"KeyT1", "CHECK", "ASSEGNI", 8760, 4680, "Y", 'Y'},
    {"KeySubt", "SUBT", "STL", 8760, 5520, "=", '='},
    {"KeyTot", "TOT", "TOTALE", 8760, 6360, "X", 'X'},
    {"KeyNS", "NO SALE", "AP.CASS.", 8760, 3000, "", 'N'},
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
