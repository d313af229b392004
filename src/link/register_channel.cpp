#include "link/register_channel.h"

#include <algorithm>
#include <array>

namespace tillview {
namespace {

// The library gets a 100-character buffer of its own around each call: the field is copied in
// before the call and copied back after it, so the library never sees the field's storage.
template <std::size_t N, typename LibraryCall>
void CallWithBuffer(FixedText<N>& field, LibraryCall&& call) {
  std::array<char, N> buffer{};
  const std::string_view text = field.View();
  std::copy(text.begin(), text.end(), buffer.begin());
  call(buffer.data());
  field.Assign(std::string_view(buffer.data(), N));
}

}  // namespace

std::int32_t RegisterChannel::Open(std::string_view port, std::int32_t speed) {
  txBuffer_.Assign(port);
  std::int32_t status = 0;
  CallWithBuffer(txBuffer_,
                 [&](char* buffer) { status = library_.Open(buffer, &portHandle_, speed); });
  return status;
}

void RegisterChannel::Close() {
  portHandle_ = 0;
  library_.Close(0);
}

std::int32_t RegisterChannel::Write(std::string_view keys) {
  writeStatus_ = 0;
  writeLength_ = static_cast<std::int32_t>(keys.size());
  txBuffer_.Assign(keys);
  std::int32_t status = REGILINK_OK;
  CallWithBuffer(txBuffer_, [&](char* buffer) {
    status = library_.Write(&writeStatus_, &portHandle_, writeLength_, buffer);
  });
  return status;
}

std::int32_t RegisterChannel::Read(bool keysPending) {
  readMode_ = keysPending ? REGILINK_MODE_KEYS_WAITING : REGILINK_MODE_WAIT;
  readLength_ = static_cast<std::int32_t>(kBufferSize);
  std::int32_t status = REGILINK_OK;
  CallWithBuffer(rxBuffer_, [&](char* buffer) {
    status = library_.Read(&readMode_, &portHandle_, &readLength_, buffer);
  });
  return status;
}

std::string RegisterChannel::ReceivedText() const {
  const auto received =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(readLength_, 0)), kBufferSize);
  return std::string(rxBuffer_.View().substr(0, received));
}

}  // namespace tillview
