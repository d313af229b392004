#include "journal/journal_chain.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "journal/journal_schema.h"

namespace tillview::journal {
namespace {

// The bytes a row is hashed over: the hash before it, then the row's kind and columns, each
// column with its length first (-1 for an empty column), so that a byte moved from one column to
// the next changes the hash.
class ChainInput {
 public:
  explicit ChainInput(const ChainHash& previous, char kind) {
    bytes_.reserve(160);
    bytes_.append(ChainBytes(previous));
    bytes_.push_back(kind);
  }
  ChainInput& Int(std::int64_t value) {
    auto unsignedValue = static_cast<std::uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) {
      bytes_.push_back(static_cast<char>((unsignedValue >> shift) & 0xFF));
    }
    return *this;
  }
  ChainInput& Bytes(std::string_view value) {
    Int(static_cast<std::int64_t>(value.size()));
    bytes_.append(value);
    return *this;
  }
  ChainInput& Optional(const std::optional<std::int64_t>& value) {
    return value ? Int(1).Int(*value) : Int(-1);
  }
  ChainInput& Optional(const std::optional<std::string_view>& value) {
    return value ? Bytes(*value) : Int(-1);
  }
  ChainHash Hash() const;

 private:
  std::string bytes_;
};

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// OpenSSL finds its SHA-256 once; each thread keeps a context of its own for the rows it hashes.
const EVP_MD* Sha256() {
  static const EVP_MD* const digest = EVP_sha256();
  return digest;
}

ChainHash ChainInput::Hash() const {
  thread_local const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  ChainHash hash{};
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), Sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes_.data(), bytes_.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), hash.data(), &length) != 1 || length != hash.size()) {
    // Only a broken libcrypto fails here; a journal must not go on with a chain it cannot make.
    throw std::runtime_error("libcrypto cannot compute SHA-256");
  }
  return hash;
}

}  // namespace

ChainHash ChainHashOf(const ChainHash& previous, const LineRow& line) {
  const std::optional<std::string_view> use = UseName(line.use);
  return ChainInput(previous, 'L')
      .Int(line.sequence)
      .Int(line.at)
      .Bytes(std::string_view(&line.typeLetter, 1))
      .Bytes(line.text)
      .Optional(line.receipt)
      .Optional(use)
      .Optional(use ? std::optional<std::int64_t>(line.amount) : std::nullopt)
      .Optional(line.department)
      .Int(line.saleTotal)
      .Optional(OperationName(line.operation))
      .Optional(PaymentName(line.payment))
      .Int(line.demonstration ? 1 : 0)
      .Hash();
}

ChainHash ChainHashOf(const ChainHash& previous, const TrafficRow& traffic) {
  return ChainInput(previous, 'T')
      .Int(traffic.sequence)
      .Int(traffic.at)
      .Bytes(traffic.fromRegister ? kDirectionIn : kDirectionOut)
      .Bytes(traffic.text)
      .Hash();
}

std::optional<ChainHash> ChainHashFrom(std::string_view bytes) {
  ChainHash hash{};
  if (bytes.size() != hash.size()) {
    return std::nullopt;
  }
  std::memcpy(hash.data(), bytes.data(), hash.size());
  return hash;
}

std::string ShortHex(const ChainHash& hash) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < 8; ++i) {
    hex += kDigits[hash[i] >> 4];
    hex += kDigits[hash[i] & 0xF];
  }
  return hex;
}

}  // namespace tillview::journal
