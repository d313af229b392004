#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/receipt_counter.h"
#include "sim/typed_number.h"

namespace tillview::sim {

// The errors the register shows, as "E" and two digits.
enum class RegisterError {
  kTooManyDigits = 1,  // a tenth digit
  kNotNow = 2,         // a key that makes no sense at this point of the sale
  kNoPrice = 3,        // a department key with no price typed
  kUnknownPlu = 4,     // a PLU number the register does not know
  kTooLarge = 5,       // an amount or a total beyond 999.999.999
};

// A small electronic cash register: its number keys, departments 1 to 8, PLU, quantity, minus,
// percentage, correction, subtotal, three payment keys, no sale and paper feed. It talks to the
// PC in items (the serial line ends each with a carriage return, which the items here leave out):
//   key tokens    digits and one key character, for the keys struck on its own keyboard
//   print lines   a type letter "a" to "h" and the printed text ("h" the three header lines of a
//                 receipt, "b" items, "c" subtotal, total and what is due, "d" tenders, "e" the
//                 change, "a" the rest)
//   messages      "E" and an error code and a blank; a double quote and a scanned code
// Keys written by the PC are acted on like keys struck on the keyboard, but not echoed.
class RegisterModel {
 public:
  // Receipts numbered from 1 in each run; with a counter, on from where the last run stopped.
  RegisterModel() = default;
  explicit RegisterModel(ReceiptCounter receipts) : receipts_(std::move(receipts)) {}

  // Keys written by the PC. A double quote opens a description that runs to the next double
  // quote; the next item prints it instead of its own name.
  void TakeKeysFromPc(std::string_view keys);
  // Keys struck on the register's own keyboard: the register sends each key token, then acts on
  // it. Characters that are no key of the register are ignored. PLU numbers above 2000 are left
  // to the PC, which answers with the keys of the article.
  void StrikeKeys(std::string_view keys);
  // A code read by the scanner, sent as a double quote followed by the code.
  void ScanCode(std::string_view code);
  // Sends the error message "E" + code + " ".
  void RaiseError(std::string_view code);
  // What the register sent since the last call, oldest first.
  std::vector<std::string> TakeOutput();

  // The characters of the register's keys: digits, ".", "*", "%", "+", "-", "=", and the letters
  // A (feed), I (PLU), K (clear), L (correction), N (no sale), P to W (departments 1 to 8),
  // X (total, cash), Y (check), Z (other payment).
  static bool IsKey(char c);

 private:
  // One item as sold; a department key or PLU struck alone right after it sells it again.
  struct Item {
    char key;  // the department key, or 'I' for a PLU
    std::string name;
    std::int64_t unitPrice;
    std::int64_t quantityMilli;
    bool takenBack;  // sold after the minus key: a refund
  };

  void Press(char key);
  void PressDigit(char digit);
  void PressPoint();
  void PressMultiply();
  void PressPercent();
  void PressMinus();
  void PressPlus();
  void PressDepartment(char key);
  void PressPlu();
  void PressCorrection();
  void PressSubtotal();
  void PressPayment(char key);
  void PressNoSale();

  void Sell(Item item);
  void AdjustByPercent(int sign);
  void Adjust(const std::string& name, std::int64_t amount);
  void TakeBackTender();
  void VoidLastItem();
  void OpenReceipt();
  void CloseReceipt();
  bool NothingEntered() const;
  std::string NameOr(std::string fallback) const;
  void ClearEntry();
  void Fail(RegisterError error);
  void Print(char kind, const std::string& text);
  void Send(std::string item);

  // What is being entered for the next item.
  TypedNumber typed_;
  std::int64_t quantityMilli_ = 1000;
  bool minus_ = false;
  std::optional<std::int64_t> correctedPrice_;  // typed before CORR, for the PLU that follows
  std::optional<std::int64_t> percent_;
  std::optional<std::string> description_;
  bool inDescription_ = false;
  bool fromKeyboard_ = false;

  // The receipt.
  bool receiptOpen_ = false;
  bool paying_ = false;
  bool afterSubtotal_ = false;
  ReceiptCounter receipts_;
  std::int64_t total_ = 0;
  std::int64_t paid_ = 0;
  std::int64_t lastTender_ = 0;
  std::optional<Item> lastItem_;

  std::vector<std::string> output_;
};

}  // namespace tillview::sim
