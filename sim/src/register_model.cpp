/*
 * Simulates a cash register driven by one-character keys. Digits and a point build a typed number;
 * multiply, percent, minus, CORR and a quoted description from the PC set up the next entry;
 * department, PLU and tender keys act on it. Every action appends to an output queue: printer
 * lines led by a kind letter, error messages "E<code> ", echoes of keys struck on the keyboard and
 * scanned codes; TakeOutput hands the queue over and empties it. A receipt opens with the first
 * sale and closes once tenders cover its total, which resets the sale.
 */
#include "sim/register_model.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "plu_table.h"
#include "receipt_text.h"

namespace tillview::sim {
namespace {

// Nothing on the register's display or printer goes beyond nine digits.
constexpr std::int64_t kMaxAmount = 999'999'999;
// A description sent by the PC longer than this is cut; the printer shows 11 characters anyway.
constexpr std::size_t kMaxDescription = 40;

// Every character here has an action in Press: P to W are departments, X to Z tenders.
constexpr std::string_view kKeys = "0123456789.*%+-=AIKLNPQRSTUVWXYZ";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Nine digits either way: 999999999 passes, 1000000000 fails.
bool TooLarge(std::int64_t amount) {
  return amount > kMaxAmount || amount < -kMaxAmount;
}

std::string TenderName(char key) {
  switch (key) {
    case 'X':
      return "CASH";
    case 'Y':
      return "CHECK";
    default:
      return "OTHER";
  }
}

// Rounds half up in thousandths before the sign is applied, so a refund mirrors a sale: 1500 at
// 333 gives (499500 + 500) / 1000 = 500.
std::int64_t ItemAmount(std::int64_t unitPrice, std::int64_t quantityMilli, bool takenBack) {
  const std::int64_t amount = (unitPrice * quantityMilli + 500) / 1000;
  return takenBack ? -amount : amount;
}

// A percentage of an amount, rounded to the nearest whole unit, halves away from zero.
std::int64_t PercentOf(std::int64_t base, std::int64_t percent) {
  // Example: 5 percent of -250 is (250 * 5 + 50) / 100 = 13, negated to -13.
  const std::int64_t magnitude = ((base < 0 ? -base : base) * percent + 50) / 100;
  return base < 0 ? -magnitude : magnitude;
}

std::string ErrorMessage(std::string_view code) {
  return "E" + std::string(code) + " ";
}

}  // namespace

bool RegisterModel::IsKey(char c) {
  return c != '\0' && kKeys.find(c) != std::string_view::npos;
}

// A quote opens a description and the next quote closes it; characters between are kept up to
// kMaxDescription and never pressed. Every other character goes to Press. An open description
// carries over into the next call.
void RegisterModel::TakeKeysFromPc(std::string_view keys) {
  for (char c : keys) {
    if (inDescription_) {
      if (c == '"') {
        inDescription_ = false;
      } else if (description_->size() < kMaxDescription) {
        description_->push_back(c);
      }
    } else if (c == '"') {
      inDescription_ = true;
      description_ = std::string();
    } else {
      Press(c);
    }
  }
}

// Digits gather into one token until a non-digit key ends it; each token is queued before its keys
// are pressed, so the echo precedes any line it causes. Characters that are not keys are dropped,
// and trailing digits form a token of their own.
void RegisterModel::StrikeKeys(std::string_view keys) {
  fromKeyboard_ = true;
  std::string token;
  auto sendAndPress = [&] {
    Send(token);
    for (char key : token) {
      Press(key);
    }
    token.clear();
  };
  for (char key : keys) {
    if (IsKey(key)) {
      token += key;
      if (!IsDigit(key)) {
        sendAndPress();
      }
    }
  }
  if (!token.empty()) {
    sendAndPress();
  }
  fromKeyboard_ = false;
}

void RegisterModel::ScanCode(std::string_view code) {
  // The code is only queued after a quote; the register does nothing else with it.
  Send("\"" + std::string(code));
}

void RegisterModel::RaiseError(std::string_view code) {
  Send(ErrorMessage(code));
}

std::vector<std::string> RegisterModel::TakeOutput() {
  return std::exchange(output_, {});
}

void RegisterModel::Press(char key) {
  if (IsDigit(key)) {
    PressDigit(key);
  } else if (key >= 'P' && key <= 'W') {
    PressDepartment(key);
  } else if (key >= 'X' && key <= 'Z') {
    PressPayment(key);
  } else {
    switch (key) {
      case '.':
        return PressPoint();
      case '*':
        return PressMultiply();
      case '%':
        return PressPercent();
      case '-':
        return PressMinus();
      case '+':
        return PressPlus();
      case '=':
        return PressSubtotal();
      case 'I':
        return PressPlu();
      case 'L':
        return PressCorrection();
      case 'K':
        return ClearEntry();
      case 'A':
        return Print('a', "");
      case 'N':
        return PressNoSale();
      default:
        return;  // no key of this register
    }
  }
}

void RegisterModel::PressDigit(char digit) {
  if (!typed_.AddDigit(digit)) {
    Fail(RegisterError::kTooManyDigits);
  }
}

void RegisterModel::PressPoint() {
  if (!typed_.AddPoint()) {
    Fail(RegisterError::kNotNow);
  }
}

void RegisterModel::PressMultiply() {
  const std::optional<std::int64_t> quantity = typed_.Thousandths();
  // A quantity must be above zero and below 1000 units with at most three decimals: "2.5" keeps
  // 2500 for the next item, "1000" fails.
  if (!quantity || *quantity == 0 || *quantity >= 1'000'000) {
    return Fail(RegisterError::kNotNow);
  }
  quantityMilli_ = *quantity;
  typed_.Clear();
}

void RegisterModel::PressPercent() {
  const std::optional<std::int64_t> percent = typed_.Whole();
  // Only whole percentages from 1 to 100; "12.5" or nothing typed fails.
  if (!percent || *percent < 1 || *percent > 100) {
    return Fail(RegisterError::kNotNow);
  }
  percent_ = percent;
  typed_.Clear();
}

// "-" after a percentage takes it off, after an amount takes that amount off; struck before an
// item it makes the item a refund.
void RegisterModel::PressMinus() {
  if (percent_) {
    return AdjustByPercent(-1);
  }
  // A typed amount with a point has no whole value and fails.
  if (!typed_.Empty()) {
    const std::optional<std::int64_t> amount = typed_.Whole();
    return amount ? Adjust("DISCOUNT", -*amount) : Fail(RegisterError::kNotNow);
  }
  minus_ = true;
}

void RegisterModel::PressPlus() {
  if (percent_) {
    return AdjustByPercent(+1);
  }
  // With nothing typed there is no whole value, so "+" alone fails.
  const std::optional<std::int64_t> amount = typed_.Whole();
  return amount ? Adjust("SURCHARGE", *amount) : Fail(RegisterError::kNotNow);
}

void RegisterModel::PressDepartment(char key) {
  if (typed_.Empty()) {
    // An empty entry repeats the last item only if it was sold on this same key and nothing else
    // is pending; otherwise it fails for want of a price.
    const bool repeat = NothingEntered() && lastItem_ && lastItem_->key == key;
    return repeat ? Sell(*lastItem_) : Fail(RegisterError::kNoPrice);
  }
  const std::optional<std::int64_t> price = typed_.Whole();
  if (!price) {
    return Fail(RegisterError::kNotNow);
  }
  if (*price == 0) {
    return Fail(RegisterError::kNoPrice);
  }
  // 'P' is department 1 and 'W' department 8.
  const std::string name = NameOr("DEPT " + std::to_string(key - 'O'));
  Sell(Item{key, name, *price, quantityMilli_, minus_});
}

void RegisterModel::PressPlu() {
  // The repeat is checked before anything typed is looked at, so it also works with no number.
  if (NothingEntered() && lastItem_ && lastItem_->key == 'I') {
    return Sell(*lastItem_);
  }
  if (typed_.HasPoint()) {
    return Fail(RegisterError::kNotNow);
  }
  // Nothing typed is PLU 0, which the table has no entry for.
  const std::int64_t number = typed_.Whole().value_or(0);
  const std::optional<PluArticle> article = FindPlu(number);
  // A price corrected by CORR replaces the table's price and any typed number is accepted, even
  // above kHighestRegisterPlu; one missing from the table is named "PLU <number>".
  if (correctedPrice_) {
    if (typed_.Empty()) {
      return Fail(RegisterError::kNotNow);
    }
    const std::string name =
        NameOr(article ? std::string(article->name) : "PLU " + std::to_string(number));
    return Sell(Item{'I', name, *correctedPrice_, quantityMilli_, minus_});
  }
  // Codes above the register's own PLUs are the PC's article codes, whichever keyboard they came
  // from: the PC looks them up and sends the article's keys, so an error here would only arrive
  // after the article and cut it off from the sale.
  if (number > kHighestRegisterPlu) {
    return ClearEntry();
  }
  if (!article) {
    return Fail(RegisterError::kUnknownPlu);
  }
  Sell(Item{'I', NameOr(std::string(article->name)), article->price, quantityMilli_, minus_});
}

// CORR after a price keeps it for the PLU that follows; alone, it takes back the last tender
// of a payment under way, or else the last item.
void RegisterModel::PressCorrection() {
  if (!typed_.Empty()) {
    const std::optional<std::int64_t> price = typed_.Whole();
    // A price cannot be corrected while a payment is under way.
    if (!price || paying_) {
      return Fail(RegisterError::kNotNow);
    }
    correctedPrice_ = price;
    typed_.Clear();
    return;
  }
  if (paying_) {
    return TakeBackTender();
  }
  VoidLastItem();
}

void RegisterModel::PressSubtotal() {
  if (!typed_.Empty() || paying_) {
    return Fail(RegisterError::kNotNow);
  }
  // With no receipt open, SUBT prints nothing and only clears the entry.
  if (receiptOpen_) {
    Print('c', AmountLine("SUBTOT", total_));
    afterSubtotal_ = true;
  }
  ClearEntry();
}

void RegisterModel::PressPayment(char key) {
  const std::optional<std::int64_t> typedTender = typed_.Whole();
  // Tendering needs an open receipt and a whole amount other than zero; nothing typed tenders
  // exactly what is still due.
  if (!receiptOpen_ || typed_.HasPoint() || typedTender == 0) {
    return Fail(RegisterError::kNotNow);
  }
  const std::int64_t tender = typedTender.value_or(total_ - paid_);
  if (!paying_) {
    Print('c', AmountLine("TOTAL", total_));
    paying_ = true;
  }
  Print('d', AmountLine(TenderName(key), tender));
  paid_ += tender;
  lastTender_ = tender;
  const std::int64_t due = total_ - paid_;
  ClearEntry();
  // Example: total 1.500 with 2000 tendered gives due -500, so CHANGE 500 is printed and the
  // receipt closes; a positive due leaves the payment under way.
  if (due > 0) {
    return Print('c', AmountLine("DUE", due));
  }
  if (due < 0) {
    Print('e', AmountLine("CHANGE", -due));
  }
  CloseReceipt();
}

void RegisterModel::PressNoSale() {
  // NO SALE is allowed only between receipts with nothing pending.
  if (receiptOpen_ || !NothingEntered()) {
    return Fail(RegisterError::kNotNow);
  }
  Print('c', Centred("NO SALE"));
}

void RegisterModel::Sell(Item item) {
  const std::int64_t amount = ItemAmount(item.unitPrice, item.quantityMilli, item.takenBack);
  // An item struck during payment fails before any receipt is opened or line printed.
  if (paying_) {
    return Fail(RegisterError::kNotNow);
  }
  // Both the item and the new total must stay within nine digits.
  if (TooLarge(amount) || TooLarge(total_ + amount)) {
    return Fail(RegisterError::kTooLarge);
  }
  if (!receiptOpen_) {
    OpenReceipt();
  }
  // The quantity line is printed only for a quantity other than one.
  if (item.quantityMilli != 1000) {
    Print('b', QuantityLine(item.quantityMilli, item.unitPrice));
  }
  Print('b', AmountLine(item.name, amount));
  total_ += amount;
  // Kept so that its key struck alone sells it again, CORR can void it and a percentage can refer
  // to it.
  lastItem_ = std::move(item);
  afterSubtotal_ = false;
  ClearEntry();
}

// A percentage of the subtotal right after SUBT, otherwise of the last item.
void RegisterModel::AdjustByPercent(int sign) {
  if (!afterSubtotal_ && !lastItem_) {
    return Fail(RegisterError::kNotNow);
  }
  const std::int64_t base =
      afterSubtotal_
          ? total_
          : ItemAmount(lastItem_->unitPrice, lastItem_->quantityMilli, lastItem_->takenBack);
  // Example: 10, "%", then "-" right after SUBT on a total of 2500 prints "DISC. 10%" at -250.
  const std::string name = (sign < 0 ? "DISC. " : "SURCH. ") + std::to_string(*percent_) + "%";
  Adjust(name, sign * PercentOf(base, *percent_));
}

void RegisterModel::Adjust(const std::string& name, std::int64_t amount) {
  if (!receiptOpen_ || paying_) {
    return Fail(RegisterError::kNotNow);
  }
  if (TooLarge(total_ + amount)) {
    return Fail(RegisterError::kTooLarge);
  }
  Print('b', AmountLine(name, amount));
  total_ += amount;
  // After an adjustment nothing can be repeated or voided, and no percentage refers to the
  // subtotal.
  lastItem_.reset();
  afterSubtotal_ = false;
  ClearEntry();
}

void RegisterModel::TakeBackTender() {
  // Only the last tender can be taken back, once: it is zeroed below, and it is also zero before
  // any tender.
  if (lastTender_ == 0) {
    return Fail(RegisterError::kNotNow);
  }
  Print('d', AmountLine("CORR TENDER", -lastTender_));
  paid_ -= lastTender_;
  lastTender_ = 0;
  Print('c', AmountLine("DUE", total_ - paid_));
  ClearEntry();
}

void RegisterModel::VoidLastItem() {
  if (!lastItem_) {
    return Fail(RegisterError::kNotNow);
  }
  const std::int64_t amount =
      ItemAmount(lastItem_->unitPrice, lastItem_->quantityMilli, lastItem_->takenBack);
  // For a refund item the amount is negative, so the correction line is positive and the total
  // rises again.
  Print('b', AmountLine("CORRECTION", -amount));
  total_ -= amount;
  lastItem_.reset();
  ClearEntry();
}

void RegisterModel::OpenReceipt() {
  char number[8];
  // Pads to four digits, 7 printing as "0007"; Next never gives more than 9999.
  std::snprintf(number, sizeof number, "%04d", receipts_.Next());
  Print('h', Centred("TILLVIEW SHOP"));
  Print('h', Centred("1 MARKET STREET"));
  Print('h', std::string("RECEIPT ") + number);
  receiptOpen_ = true;
}

void RegisterModel::CloseReceipt() {
  Print('a', Centred("THANK YOU"));
  receiptOpen_ = false;
  paying_ = false;
  afterSubtotal_ = false;
  total_ = 0;
  paid_ = 0;
  lastTender_ = 0;
  lastItem_.reset();
}

bool RegisterModel::NothingEntered() const {
  // True only when no part of an entry is pending, which is the state ClearEntry leaves.
  return typed_.Empty() && quantityMilli_ == 1000 && !minus_ && !correctedPrice_ && !percent_ &&
         !description_;
}

// The description the PC sent for this item, unless it is blank.
std::string RegisterModel::NameOr(std::string fallback) const {
  // An empty description or one of blanks only falls back to the given name.
  if (description_ && description_->find_first_not_of(' ') != std::string::npos) {
    return *description_;
  }
  return fallback;
}

void RegisterModel::ClearEntry() {
  typed_.Clear();
  quantityMilli_ = 1000;
  minus_ = false;
  correctedPrice_.reset();
  percent_.reset();
  description_.reset();
}

void RegisterModel::Fail(RegisterError error) {
  char code[4];
  // The error's value as two digits: a value of 5 gives "E05 ".
  std::snprintf(code, sizeof code, "%02d", static_cast<int>(error));
  Send(ErrorMessage(code));
  ClearEntry();
}

void RegisterModel::Print(char kind, const std::string& text) {
  // The kind letter leads the line: 'h' header, 'b' items and adjustments, 'c' subtotal, total,
  // due and NO SALE, 'd' tenders, 'e' change, 'a' the closing line and the A key.
  Send(kind + text);
}

void RegisterModel::Send(std::string item) {
  output_.push_back(std::move(item));
}

}  // namespace tillview::sim
