/*
 * Keeps queued keys as runs tagged by origin, merging neighbouring runs of one origin, so that
 * only PC keys are written while register tokens still show in Text.
 */
#include "state/key_queue.h"

#include <algorithm>

namespace tillview {

void KeyQueue::Queue(std::string_view keys) {
  // Only PC keys set the pending mark; forwarded tokens never do, so DropUnlessPending discards a
  // queue that holds nothing but them.
  keysPending_ = true;
  Append(Origin::kPc, keys);
}

void KeyQueue::QueueToSendNow(std::string_view keys) {
  Queue(keys);
  sendNow_ = true;
}

void KeyQueue::Forward(std::string_view tokens) {
  Append(Origin::kRegister, tokens);
}

void KeyQueue::DropUnlessPending() {
  if (!keysPending_) {
    runs_.clear();
  }
}

std::string KeyQueue::TakeKeysToWrite() {
  std::string keys;
  for (const Run& run : runs_) {
    if (run.origin == Origin::kPc) {
      keys += run.keys;
    }
  }
  Clear();
  return keys;
}

void KeyQueue::Clear() {
  runs_.clear();
  keysPending_ = false;
  sendNow_ = false;
}

bool KeyQueue::HasKeysToWrite() const {
  return std::any_of(runs_.begin(), runs_.end(),
                     [](const Run& run) { return run.origin == Origin::kPc; });
}

std::string KeyQueue::Text() const {
  std::string text;
  for (const Run& run : runs_) {
    text += run.keys;
  }
  return text;
}

void KeyQueue::Append(Origin origin, std::string_view keys) {
  if (keys.empty()) {
    return;
  }
  // Merging keeps runs alternating: PC "1", register "1500P", then PC "2" make three runs.
  if (!runs_.empty() && runs_.back().origin == origin) {
    runs_.back().keys += keys;
  } else {
    runs_.push_back(Run{origin, std::string(keys)});
  }
}

}  // namespace tillview
