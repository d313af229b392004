#include "link/link.h"

#include "regilink.h"

namespace tillview {

namespace {
constexpr std::int32_t kRegisterSpeed = 9600;
}

std::int32_t Link::Open(const std::string& port) {
  const std::int32_t status = channel_.Open(port + '\0', kRegisterSpeed);
  if (Opened()) {
    status_ = LinkStatus::kPresent;
    waitDescriptor_ = channel_.WaitDescriptor().value_or(-1);
  }
  return status;
}

void Link::Close() {
  waitDescriptor_ = -1;
  channel_.Close();
}

// The library takes at most one buffer of keys per write: a longer text goes out in pieces, in
// order, so that no key is lost.
void Link::WriteKeys(std::string_view keys) {
  std::size_t start = 0;
  do {
    const std::string_view piece = keys.substr(start, kBufferSize);
    NoteStatus(channel_.Write(piece));
    start += piece.size();
  } while (start < keys.size());
}

bool Link::ReadOnce(bool keysPending) {
  NoteStatus(channel_.Read(keysPending));
  return channel_.WaitOver();
}

void Link::NoteStatus(std::int32_t status) {
  // Only an open link says whether its device is there.
  if (status_ == LinkStatus::kNotOpened) {
    return;
  }
  if (status == REGILINK_EHANGUP) {
    status_ = LinkStatus::kAway;
  } else if (status == REGILINK_OK) {
    status_ = LinkStatus::kPresent;
  }
}

}  // namespace tillview
