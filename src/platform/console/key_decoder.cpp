#include "platform/console/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/console/console.h"
#include "platform/console/control_sequence.h"
#include "platform/console/cp437.h"

namespace platform::console {

namespace {

// A sequence that grows longer than this without its final byte is noise: it is
// dropped, and so is the rest of it up to its final byte, however the terminal's
// bytes were cut into reads.
constexpr std::size_t kLongestSequence = 32;
// Ctrl-@ (Ctrl-Space, Ctrl-2) sends a NUL byte; a PC keyboard gives that key no
// character but this scan code. A bare 0 would be taken for the first half of an
// extended key and swallow the next key as its scan code.
constexpr std::uint8_t kCtrlAtScanCode = 3;

// How a key sequence starts: CSI is ESC [, SS3 is ESC O, the Linux console's
// function keys are ESC [ [.
enum class Intro { kCsi, kSs3, kLinux };

struct KeySequence {
  Intro intro;
  int number;  // the first parameter of a "~" sequence; 0 for letter sequences
  char final;
  std::uint8_t scanCode;
};

// Every key sequence the program understands. Letter sequences take their
// modifier as parameters (ESC [ 1 ; 5 A); rxvt's "^", "$" and "@" endings of the
// "~" sequences are modified forms of "~"; rxvt sends shifted arrows as ESC [ a..d
// and control arrows as ESC O a..d.
constexpr std::array kKeySequences = {
    KeySequence{Intro::kCsi, 0, 'A', scan::kUp},     KeySequence{Intro::kCsi, 0, 'B', scan::kDown},
    KeySequence{Intro::kCsi, 0, 'C', scan::kRight},  KeySequence{Intro::kCsi, 0, 'D', scan::kLeft},
    KeySequence{Intro::kCsi, 0, 'H', scan::kHome},   KeySequence{Intro::kCsi, 0, 'F', scan::kEnd},
    KeySequence{Intro::kCsi, 0, 'P', 59},            KeySequence{Intro::kCsi, 0, 'Q', 60},
    KeySequence{Intro::kCsi, 0, 'R', 61},            KeySequence{Intro::kCsi, 0, 'S', 62},
    KeySequence{Intro::kCsi, 0, 'a', scan::kUp},     KeySequence{Intro::kCsi, 0, 'b', scan::kDown},
    KeySequence{Intro::kCsi, 0, 'c', scan::kRight},  KeySequence{Intro::kCsi, 0, 'd', scan::kLeft},
    KeySequence{Intro::kSs3, 0, 'A', scan::kUp},     KeySequence{Intro::kSs3, 0, 'B', scan::kDown},
    KeySequence{Intro::kSs3, 0, 'C', scan::kRight},  KeySequence{Intro::kSs3, 0, 'D', scan::kLeft},
    KeySequence{Intro::kSs3, 0, 'H', scan::kHome},   KeySequence{Intro::kSs3, 0, 'F', scan::kEnd},
    KeySequence{Intro::kSs3, 0, 'P', 59},            KeySequence{Intro::kSs3, 0, 'Q', 60},
    KeySequence{Intro::kSs3, 0, 'R', 61},            KeySequence{Intro::kSs3, 0, 'S', 62},
    KeySequence{Intro::kSs3, 0, 'a', scan::kUp},     KeySequence{Intro::kSs3, 0, 'b', scan::kDown},
    KeySequence{Intro::kSs3, 0, 'c', scan::kRight},  KeySequence{Intro::kSs3, 0, 'd', scan::kLeft},
    KeySequence{Intro::kCsi, 1, '~', scan::kHome},   KeySequence{Intro::kCsi, 7, '~', scan::kHome},
    KeySequence{Intro::kCsi, 4, '~', scan::kEnd},    KeySequence{Intro::kCsi, 8, '~', scan::kEnd},
    KeySequence{Intro::kCsi, 2, '~', scan::kIns},    KeySequence{Intro::kCsi, 3, '~', scan::kDel},
    KeySequence{Intro::kCsi, 5, '~', scan::kPgUp},   KeySequence{Intro::kCsi, 6, '~', scan::kPgDn},
    KeySequence{Intro::kCsi, 11, '~', 59},           KeySequence{Intro::kCsi, 12, '~', 60},
    KeySequence{Intro::kCsi, 13, '~', 61},           KeySequence{Intro::kCsi, 14, '~', 62},
    KeySequence{Intro::kCsi, 15, '~', 63},           KeySequence{Intro::kCsi, 17, '~', 64},
    KeySequence{Intro::kCsi, 18, '~', 65},           KeySequence{Intro::kCsi, 19, '~', 66},
    KeySequence{Intro::kCsi, 20, '~', 67},           KeySequence{Intro::kCsi, 21, '~', 68},
    KeySequence{Intro::kLinux, 0, 'A', 59},          KeySequence{Intro::kLinux, 0, 'B', 60},
    KeySequence{Intro::kLinux, 0, 'C', 61},          KeySequence{Intro::kLinux, 0, 'D', 62},
    KeySequence{Intro::kLinux, 0, 'E', 63},
};

// Bracketed paste wraps pasted text in ESC [ 200 ~ ... ESC [ 201 ~.
constexpr int kPasteStart = 200;
constexpr int kPasteEnd = 201;

std::optional<std::uint8_t> LookUp(Intro intro, int number, char final) {
  for (const KeySequence& k : kKeySequences) {
    if (k.intro == intro && k.number == number && k.final == final) return k.scanCode;
  }
  return std::nullopt;
}

// The scan code of a finished CSI or SS3 sequence (ESC and `kind`, then the leading
// parameter `number` and the final byte), when it is a key. Modifiers are dropped:
// CSI 1;5A is Up as CSI A is; rxvt's shifted and controlled keys ("$", "^", "@")
// are the keys of "~".
std::optional<std::uint8_t> SequenceKey(char kind, int number, char final) {
  if (kind == 'O') return LookUp(Intro::kSs3, 0, final);
  if (final == '~' || final == '^' || final == '$' || final == '@') return LookUp(Intro::kCsi, number, '~');
  if (number <= 1) return LookUp(Intro::kCsi, 0, final);
  return std::nullopt;
}

// A byte that is the key of its own character on every keyboard.
bool IsPlainCharacter(unsigned char b) { return b >= 0x20 && b <= 0x7E; }

// The leading number of a parameter text ("15;5" gives 15); 0 when there is none.
int LeadingNumber(std::string_view params) {
  int n = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 100000) break;
  }
  return n;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Millis now) {
  keys_.erase(0, keyHead_);
  keyHead_ = 0;
  idle(now);
  pending_.append(bytes);
  lastInput_ = now;
  decode(false);
}

void KeyDecoder::idle(Millis now) {
  if (now - lastInput_ < kEscapeWait) return;
  skipping_ = false;  // what comes after a silence is no part of an old sequence
  if (!pending_.empty()) decode(true);
}

std::uint8_t KeyDecoder::takeKey() {
  const auto key = static_cast<std::uint8_t>(keys_[keyHead_++]);
  scanCodeOwed_ = key == 0 && !scanCodeOwed_;
  return key;
}

void KeyDecoder::dropKeys() {
  if (scanCodeOwed_ && hasKey()) {
    keys_ = keys_.substr(keyHead_, 1);
  } else {
    keys_.clear();
  }
  keyHead_ = 0;
}

void KeyDecoder::dropCharacters() {
  if (scanCodeOwed_) return;
  while (hasKey() && static_cast<std::uint8_t>(keys_[keyHead_]) >= 32) ++keyHead_;
}

std::optional<KeyDecoder::Millis> KeyDecoder::settleIn(Millis now) const {
  if (pending_.empty()) return std::nullopt;
  const Millis waited = now - lastInput_;
  return waited >= kEscapeWait ? Millis{0} : kEscapeWait - waited;
}

void KeyDecoder::pushKey(std::uint8_t key) { keys_.push_back(static_cast<char>(key)); }

void KeyDecoder::pushExtended(std::uint8_t scanCode) {
  keys_.push_back(0);
  keys_.push_back(static_cast<char>(scanCode));
}

// Decodes pending bytes as far as they go. `silence`: no further byte is coming
// soon, so what is left unfinished is settled now.
void KeyDecoder::decode(bool silence) {
  decodeFromHead(silence);
  // The decoded bytes leave in one go: a paste of many kilobytes in one read
  // costs one pass over it, not one shift of the rest for every key.
  pending_.erase(0, head_);
  head_ = 0;
}

void KeyDecoder::decodeFromHead(bool silence) {
  while (head_ < pending_.size()) {
    const auto b = static_cast<unsigned char>(pending_[head_]);
    if (skipping_) {
      // The rest of an overlong sequence: dropped up to and with its final byte.
      if (IsParameterByte(b) || IsIntermediateByte(b) || IsFinalByte(b)) {
        consume(1);
        skipping_ = !IsFinalByte(b);
        continue;
      }
      skipping_ = false;
    }
    if (IsPlainCharacter(b)) {
      // Typed or pasted text: the whole run of plain characters in one step.
      std::size_t end = head_ + 1;
      while (end < pending_.size() && IsPlainCharacter(static_cast<unsigned char>(pending_[end]))) ++end;
      keys_.append(pending_, head_, end - head_);
      head_ = end;
    } else if (b == 0x1b) {
      if (decodeEscape(silence) == Step::kWait) return;
    } else if (b >= 0x80 && utf8_) {
      if (decodeUtf8(silence) == Step::kWait) return;
    } else {
      consume(1);
      if (b >= 0x80) {
        // A Latin-1 keyboard: the byte is the character.
        if (const auto ch = TypedCharacterToCp437(b); ch && *ch >= 0x80) pushKey(*ch);
      } else if (b == 0) {
        if (!inPaste_) pushExtended(kCtrlAtScanCode);
      } else if (b == '\r' || b == '\n') {
        pushKey(kEnter);
      } else if (b == 0x7F || b == 0x08) {
        pushKey(kBackspace);
      } else {
        pushKey(b);
      }
    }
  }
}

// An ESC at the start of the pending bytes: a key sequence, a sequence that means
// no key, or the ESC key itself.
KeyDecoder::Step KeyDecoder::decodeEscape(bool silence) {
  const std::string_view pending = unread();
  if (pending.size() == 1) return decodeLoneEscape(silence);
  const char kind = pending[1];
  if (kind != '[' && kind != 'O') return decodeEscapeThenKey();
  if (pending.size() == 2) return decodeEscapeAndIntroducer(silence, kind);
  if (kind == '[' && pending[2] == '[') return decodeLinuxFunctionKey(silence);
  if (kind == '[' && pending[2] == 'M') return decodeX10Mouse(silence);
  return decodeSequence(silence, kind);
}

// An ESC with nothing after it: the ESC key, once no further byte came.
KeyDecoder::Step KeyDecoder::decodeLoneEscape(bool silence) {
  if (!silence) return Step::kWait;
  consume(1);
  if (!inPaste_) pushKey(kEsc);
  return Step::kDone;
}

// ESC and then an ordinary key typed quickly: both are keys.
KeyDecoder::Step KeyDecoder::decodeEscapeThenKey() {
  consume(1);
  if (!inPaste_) pushKey(kEsc);
  return Step::kDone;
}

// ESC and "[" or "O" with nothing after them: the start of a sequence, or, once no
// further byte came, the user typed both.
KeyDecoder::Step KeyDecoder::decodeEscapeAndIntroducer(bool silence, char kind) {
  if (!silence) return Step::kWait;
  consume(2);
  if (!inPaste_) {
    pushKey(kEsc);
    pushKey(static_cast<std::uint8_t>(kind));
  }
  return Step::kDone;
}

// The Linux console's function keys: ESC [ [ and one letter.
KeyDecoder::Step KeyDecoder::decodeLinuxFunctionKey(bool silence) {
  const std::string_view pending = unread();
  if (pending.size() < 4) {
    if (!silence) return Step::kWait;
    consume(pending.size());
    return Step::kDone;
  }
  const auto key = LookUp(Intro::kLinux, 0, pending[3]);
  consume(4);
  if (key && !inPaste_) pushExtended(*key);
  return Step::kDone;
}

// A mouse report in the old X10 form: ESC [ M and three raw bytes, no key.
KeyDecoder::Step KeyDecoder::decodeX10Mouse(bool silence) {
  const std::string_view pending = unread();
  if (pending.size() < 6) {
    if (!silence) return Step::kWait;
    consume(pending.size());
    return Step::kDone;
  }
  consume(6);
  return Step::kDone;
}

// A CSI or SS3 sequence: parameters, intermediates, a final byte. Only the ones
// without private parameters and intermediates can be keys; the paste brackets
// switch the paste on and off.
KeyDecoder::Step KeyDecoder::decodeSequence(bool silence, char kind) {
  const std::string_view pending = unread();
  const std::size_t scanEnd = std::min(pending.size(), kLongestSequence);
  std::size_t i = 2;
  while (i < scanEnd && IsParameterByte(static_cast<unsigned char>(pending[i]))) ++i;
  const std::string_view params = pending.substr(2, i - 2);
  const bool privateParams = !params.empty() && params[0] >= '<' && params[0] <= '?';
  const std::size_t intermediatesStart = i;
  // rxvt ends shifted keys with "$", which is otherwise an intermediate byte.
  const auto rxvtShifted = [&](std::size_t at) { return !privateParams && pending[at] == '$'; };
  while (i < scanEnd && IsIntermediateByte(static_cast<unsigned char>(pending[i])) && !rxvtShifted(i)) ++i;
  const bool hasIntermediates = i > intermediatesStart;
  if (i == kLongestSequence) {
    consume(i);  // too long for a key
    skipping_ = true;
    return Step::kDone;
  }
  if (i >= pending.size()) {
    if (!silence) return Step::kWait;
    consume(pending.size());  // never finished: dropped
    return Step::kDone;
  }
  const auto finalByte = static_cast<unsigned char>(pending[i]);
  if (!IsFinalByte(finalByte) && !rxvtShifted(i)) {
    // Broken off by a byte that cannot be part of it: drop what came so far and
    // decode that byte afresh.
    consume(i);
    return Step::kDone;
  }
  consume(i + 1);

  if (privateParams || hasIntermediates) return Step::kDone;  // reports, not keys
  const int number = LeadingNumber(params);
  const char final = static_cast<char>(finalByte);
  if (kind == '[' && final == '~') {
    if (number == kPasteStart) inPaste_ = true;
    if (number == kPasteEnd) inPaste_ = false;
  }
  if (inPaste_) return Step::kDone;
  if (const auto key = SequenceKey(kind, number, final)) pushExtended(*key);
  return Step::kDone;
}

// A UTF-8 character: stored as its code-page-437 character where it has one.
KeyDecoder::Step KeyDecoder::decodeUtf8(bool silence) {
  const std::string_view pending = unread();
  const auto lead = static_cast<unsigned char>(pending[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    consume(1);  // a stray continuation byte or an invalid lead
    return Step::kDone;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= pending.size()) {
      if (!silence) return Step::kWait;
      consume(pending.size());
      return Step::kDone;
    }
    const auto b = static_cast<unsigned char>(pending[i]);
    if ((b & 0xC0) != 0x80) {
      consume(i);  // broken off: the next byte starts afresh
      return Step::kDone;
    }
    code = (code << 6) | (b & 0x3F);
  }
  consume(length);
  if (const auto ch = TypedCharacterToCp437(code); ch && *ch >= 0x80) pushKey(*ch);
  return Step::kDone;
}

}  // namespace platform::console
