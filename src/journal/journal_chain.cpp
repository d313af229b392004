#include "journal/journal_chain.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "journal/journal_schema.h"

namespace tillview::journal {
namespace {

// The bytes a row of the first encoding is hashed over: the hash before it, then the row's kind and
// columns, each column with its length first (-1 for an empty column), so that a byte moved from
// one column to the next changes the hash.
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

ChainHash Sha256Of(std::string_view bytes);

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// OpenSSL finds its SHA-256 once; each thread keeps a context of its own for the rows it hashes.
const EVP_MD* Sha256() {
  static const EVP_MD* const digest = EVP_sha256();
  return digest;
}

ChainHash ChainInput::Hash() const {
  return Sha256Of(bytes_);
}

ChainHash Sha256Of(std::string_view bytes) {
  thread_local const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  ChainHash hash{};
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), Sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), hash.data(), &length) != 1 || length != hash.size()) {
    // Only a broken libcrypto fails here; a journal must not go on with a chain it cannot make.
    throw std::runtime_error("libcrypto cannot compute SHA-256");
  }
  return hash;
}

// The bytes of a row of the second encoding: the hash before it, "TVC2", the row's kind, the
// number of its columns, then each column as a tag and its value: "N" for none; "I" and eight
// bytes, most significant first, for a whole number; "B", the length in eight bytes and the bytes
// for a text; "X", the database's kind in eight bytes, the length and the bytes for a value the
// program never writes. docs/journal-chain.md has the columns of each kind of row.
class ColumnInput {
 public:
  ColumnInput(const ChainHash& previous, ChainRowKind kind, std::size_t columns) {
    bytes_.reserve(200);
    bytes_.append(ChainBytes(previous));
    bytes_.append("TVC2");
    bytes_.push_back(static_cast<char>(kind));
    Number(static_cast<std::int64_t>(columns));
  }
  void Take(const ChainValue& value) {
    switch (value.kind) {
      case ChainValue::Kind::kNull:
        bytes_.push_back('N');
        return;
      case ChainValue::Kind::kInteger:
        bytes_.push_back('I');
        Number(value.integer);
        return;
      case ChainValue::Kind::kBytes:
        bytes_.push_back('B');
        break;
      case ChainValue::Kind::kForeign:
        bytes_.push_back('X');
        Number(value.integer);
        break;
    }
    Number(static_cast<std::int64_t>(value.bytes.size()));
    bytes_.append(value.bytes);
  }
  ChainHash Hash() const { return Sha256Of(bytes_); }

 private:
  void Number(std::int64_t value) {
    auto unsignedValue = static_cast<std::uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) {
      bytes_.push_back(static_cast<char>((unsignedValue >> shift) & 0xFF));
    }
  }
  std::string bytes_;
};

ChainValue OptionalInteger(const std::optional<std::int64_t>& value) {
  return value ? ChainValue::Integer(*value) : ChainValue::Null();
}

ChainValue OptionalBytes(const std::optional<std::string_view>& value) {
  return value ? ChainValue::Bytes(*value) : ChainValue::Null();
}

}  // namespace

ChainHash ChainHashOfColumns(const ChainHash& previous, ChainRowKind kind,
                             const ChainColumns& columns) {
  ColumnInput input(previous, kind, columns.size());
  for (const ChainValue& value : columns) {
    input.Take(value);
  }
  return input.Hash();
}

ChainColumns KeptColumnsOf(const LineRow& line) {
  const std::optional<std::string_view> use = UseName(line.use);
  return {ChainValue::Integer(line.sequence),
          ChainValue::Bytes(FormatUtc(line.at)),
          ChainValue::Bytes(std::string_view(&line.typeLetter, 1)),
          ChainValue::Bytes(line.text),
          OptionalInteger(line.receipt),
          use ? ChainValue::Integer(line.amount) : ChainValue::Null(),
          OptionalBytes(use),
          OptionalInteger(line.department),
          ChainValue::Integer(line.saleTotal),
          OptionalBytes(OperationName(line.operation)),
          OptionalBytes(PaymentName(line.payment)),
          ChainValue::Integer(line.demonstration ? 1 : 0)};
}

ChainColumns KeptColumnsOf(const TrafficRow& traffic) {
  return {ChainValue::Integer(traffic.sequence), ChainValue::Bytes(FormatUtc(traffic.at)),
          ChainValue::Bytes(traffic.fromRegister ? kDirectionIn : kDirectionOut),
          ChainValue::Bytes(traffic.text)};
}

ChainHash ChainHashOf(const ChainHash& previous, const LineRow& line) {
  return ChainHashOfColumns(previous, ChainRowKind::kLine, KeptColumnsOf(line));
}

ChainHash ChainHashOf(const ChainHash& previous, const TrafficRow& traffic) {
  return ChainHashOfColumns(previous, ChainRowKind::kTraffic, KeptColumnsOf(traffic));
}

ChainHash FirstEncodingHashOf(const ChainHash& previous, const LineRow& line) {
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

ChainHash FirstEncodingHashOf(const ChainHash& previous, const TrafficRow& traffic) {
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

std::string FullHex(const ChainHash& hash) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : hash) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

std::optional<ChainHash> ChainHashFromHex(std::string_view hex) {
  ChainHash hash{};
  if (hex.size() != hash.size() * 2) {
    return std::nullopt;
  }
  const auto digit = [](char character) -> int {
    if (character >= '0' && character <= '9') {
      return character - '0';
    }
    return character >= 'a' && character <= 'f' ? character - 'a' + 10 : -1;
  };
  for (std::size_t i = 0; i < hash.size(); ++i) {
    const int high = digit(hex[2 * i]);
    const int low = digit(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    hash[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return hash;
}

}  // namespace tillview::journal
