// Turns the bytes a terminal sends into the keys a PC keyboard delivers: one
// character per key, a key without a character as code 0 followed by its scan
// code. Function and cursor keys are recognised in every form terminals send them
// (CSI, SS3, the Linux console and rxvt), with their modifiers accepted and
// dropped; sequences that mean no key are dropped whole, so that they never reach
// a menu as ESC plus letters (ESC means "leave this menu").
//
// Time is passed in: an ESC is a key of its own only after 50 ms without a further
// byte, so that it can be told from the start of a sequence. Pure: no I/O, no clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::console {

class KeyDecoder {
 public:
  using Millis = std::chrono::milliseconds;
  static constexpr Millis kEscapeWait{50};

  // `utf8`: the keyboard sends UTF-8 (from the locale); otherwise bytes of 128
  // and above are Latin-1 characters.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Bytes that arrived at time `now` (any clock, as long as it only moves on).
  void feed(std::string_view bytes, Millis now);
  // No byte has arrived up to `now`: a pending ESC becomes a key once 50 ms have
  // passed since the last byte.
  void idle(Millis now);

  bool hasKey() const { return keyHead_ < keys_.size(); }
  // The next decoded key character; only when hasKey().
  std::uint8_t takeKey();
  // Drops the decoded keys that were not taken yet, except the scan code still
  // owed to an extended key whose code 0 was already taken.
  void dropKeys();
  // Drops the waiting keys that are characters (code 32 and above) up to the
  // first one that is not: a full typed line ignores them.
  void dropCharacters();

  // How long after `now` idle() has to be called to settle what is pending;
  // nothing when no byte is pending.
  std::optional<Millis> settleIn(Millis now) const;
  // How many bytes wait for the rest of their sequence or character.
  std::size_t pendingBytes() const { return pending_.size(); }

 private:
  enum class Step { kDone, kWait };
  void decode(bool silence);
  void decodeFromHead(bool silence);
  Step decodeEscape(bool silence);
  Step decodeLoneEscape(bool silence);
  Step decodeEscapeThenKey();
  Step decodeEscapeAndIntroducer(bool silence, char kind);
  Step decodeLinuxFunctionKey(bool silence);
  Step decodeX10Mouse(bool silence);
  Step decodeSequence(bool silence, char kind);
  Step decodeUtf8(bool silence);
  void pushKey(std::uint8_t key);
  void pushExtended(std::uint8_t scanCode);
  std::string_view unread() const { return std::string_view(pending_).substr(head_); }
  void consume(std::size_t n) { head_ += n; }

  bool utf8_;
  bool inPaste_ = false;
  bool skipping_ = false;  // inside an overlong sequence, up to its final byte
  std::string pending_;  // bytes not decoded yet: the start of a sequence or character
  std::size_t head_ = 0;  // bytes of pending_ decoded in the current pass
  Millis lastInput_{0};
  std::string keys_;  // decoded key characters; the first keyHead_ of them are taken
  std::size_t keyHead_ = 0;
  bool scanCodeOwed_ = false;  // the last key taken was the 0 of an extended key
};

}  // namespace platform::console
