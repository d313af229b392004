/*
 * Holds the typed number as its text, counting digits without the point, and turns it on demand
 * into a whole value or into thousandths.
 */
#include "sim/typed_number.h"

namespace tillview::sim {

bool TypedNumber::AddDigit(char digit) {
  // The point does not count toward the nine digits.
  if (text_.size() - (HasPoint() ? 1 : 0) >= kMaxDigits) {
    return false;
  }
  text_ += digit;
  return true;
}

bool TypedNumber::AddPoint() {
  if (HasPoint()) {
    return false;
  }
  // A leading point is stored as "0.", so that zero counts as one of the nine digits.
  text_ += text_.empty() ? "0." : ".";
  return true;
}

std::optional<std::int64_t> TypedNumber::Whole() const {
  if (text_.empty() || HasPoint()) {
    return std::nullopt;
  }
  return std::stoll(text_);
}

std::optional<std::int64_t> TypedNumber::Thousandths() const {
  if (text_.empty()) {
    return std::nullopt;
  }
  const std::size_t point = text_.find('.');
  const std::string whole = text_.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text_.substr(point + 1);
  if (fraction.size() > 3) {
    return std::nullopt;
  }
  // Pads the fraction to three digits: "1.5" gives 1 * 1000 + 500 = 1500.
  fraction.resize(3, '0');
  return (whole.empty() ? 0 : std::stoll(whole)) * 1000 + std::stoll(fraction);
}

}  // namespace tillview::sim
