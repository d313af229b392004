#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tillview {

// Keys on their way to the register (the mirror's KeyQueue, with its marks KeysPending and
// SendNow), each run of keys with where it came from.
//
// Keys struck on the PC (the panel's keys, the demonstration's "tasto" lines) and the keys that
// the article lookup builds are written to the register. The register's own tokens, passed on by
// the interpreter, stand in the queue behind them as the mirror follows the register, but they are
// never written: the register has already acted on them, and writing them back would strike them
// a second time ("1" clicked, "1500P" struck on the register, and the register rings 11500).
class KeyQueue {
 public:
  // Keys struck on the PC: the next read asks with the mode that ends its wait at once.
  void Queue(std::string_view keys);

  // The same, to be written before the next read: the keys the article lookup builds.
  void QueueToSendNow(std::string_view keys);

  // Tokens the register sent, passed on by the interpreter behind what is queued.
  void Forward(std::string_view tokens);

  // Before a read with nothing marked to be sent now: unless keys struck on the PC are pending,
  // the whole queue is dropped, forwarded tokens and all.
  void DropUnlessPending();

  // The keys to be written, in the order they were queued; the queue is emptied and both marks
  // are cleared, whether or not the keys reach the register.
  std::string TakeKeysToWrite();

  // Empties the queue and clears both marks: the start-up, and keys the register will not get.
  void Clear();

  bool KeysPending() const { return keysPending_; }
  bool SendNow() const { return sendNow_; }
  bool HasKeysToWrite() const;
  bool Empty() const { return runs_.empty(); }

  // The whole queue as the mirror's state reads it, forwarded tokens included.
  std::string Text() const;

 private:
  enum class Origin { kPc, kRegister };
  struct Run {
    Origin origin;
    std::string keys;
  };

  void Append(Origin origin, std::string_view keys);

  std::vector<Run> runs_;
  bool keysPending_ = false;
  bool sendNow_ = false;
};

}  // namespace tillview
