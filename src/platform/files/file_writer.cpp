#include "platform/files/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string_view>

#include "platform/files/system_calls.h"

namespace platform::files {

namespace {

// ---- The names a signal handler removes ----

// One slot per file being written at the same time; the program writes one at a
// time, a few more cost nothing.
struct UnfinishedFile {
  char path[PATH_MAX] = {};
  volatile sig_atomic_t armed = 0;  // path names a file (or one about to be made)
  bool taken = false;
};
UnfinishedFile unfinished[4];

int TakeSlot() {
  for (int i = 0; i < static_cast<int>(std::size(unfinished)); ++i) {
    if (!unfinished[i].taken) {
      unfinished[i].taken = true;
      return i;
    }
  }
  return -1;
}

void Disarm(int slot) {
  if (slot < 0) return;
  unfinished[slot].armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// The name is complete before the handler may see it.
void Arm(int slot, const std::string& path) {
  if (slot < 0 || path.size() >= PATH_MAX) return;
  Disarm(slot);
  std::memcpy(unfinished[slot].path, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  unfinished[slot].armed = 1;
}

// The child that names and renames the new file shares this with the program.
// Without it, a handler that ran before the child's link removed nothing, the
// child linked and renamed after the program had ended, and for that moment the
// hidden name stood beside the target with the program gone. The child names the
// file only while it holds the gate; the handler closes the gate for good, waiting
// the few microseconds of a link already begun, and then removes what was named.
struct ChildGate {
  enum State : int { kOpen, kNaming, kClosed };
  std::atomic<int> state{kOpen};
  volatile sig_atomic_t named = 0;  // path names the file the child linked
  volatile pid_t child = 0;         // the program's alone: the child it waits for
  char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
ChildGate* volatile childGate = nullptr;

// In the signal handler: after it, the child makes no name. A child ended in
// the middle of its link (killed from outside) holds the gate no longer.
void CloseChildGate() {
  ChildGate* const gate = childGate;
  if (gate == nullptr) return;
  for (;;) {
    int expected = ChildGate::kOpen;
    if (gate->state.compare_exchange_strong(expected, ChildGate::kClosed) || expected == ChildGate::kClosed) break;
    if (gate->child > 0 && ::waitpid(gate->child, nullptr, WNOHANG) != 0) break;
  }
  if (gate->named) ::unlink(gate->path);
}

void ReleaseSlot(int slot) {
  if (slot < 0) return;
  Disarm(slot);
  unfinished[slot].taken = false;
}

// ---- Paths ----

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kHiddenMark = ".new-";
constexpr std::size_t kRandomLetters = 5;

// The last letter of a hidden name follows from the rest of it, so that a later
// save tells the files this program left from a stranger's of a similar name.
char CheckLetter(std::string_view nameBeforeIt) {
  std::uint32_t hash = 2166136261u;
  for (const char c : nameBeforeIt) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return kLetters[hash % kLetters.size()];
}

// Five letters or digits, different for every new file.
std::string RandomLetters() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string letters(kRandomLetters, ' ');
  for (char& c : letters) c = kLetters[pick(generator)];
  return letters;
}

// The longest name the folder's file system allows.
std::size_t LongestName(const std::string& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// The target's name, cut where the hidden name would be longer than the file
// system allows (never inside a UTF-8 character): every name that can be saved
// has a hidden name of its own.
std::string HiddenStem(std::string_view base, std::size_t longest) {
  const std::size_t added = 1 + kHiddenMark.size() + kRandomLetters + 1;
  if (longest <= added) return {};
  std::size_t keep = std::min(base.size(), longest - added);
  while (keep > 0 && keep < base.size() && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  return std::string(base.substr(0, keep));
}

// ".NAME.new-" and six letters or digits, the last the check letter.
bool IsHiddenNameOfASave(std::string_view name) {
  const std::size_t tail = kHiddenMark.size() + kRandomLetters + 1;
  if (name.size() < 1 + tail || name[0] != '.') return false;
  if (name.substr(name.size() - tail, kHiddenMark.size()) != kHiddenMark) return false;
  for (const char c : name.substr(name.size() - kRandomLetters - 1)) {
    if (kLetters.find(c) == std::string_view::npos) return false;
  }
  return name.back() == CheckLetter(name.substr(0, name.size() - 1));
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The permission bits a newly created file gets under the user's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// File systems without unnamed files say so in one of these ways.
bool UnnamedFilesRefused(int code) { return code == EOPNOTSUPP || code == EISDIR || code == EINVAL; }

int Open(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = System().open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int Fsync(int fd) {
  int result;
  do {
    result = System().fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

// Makes the rename itself survive a power failure; a folder that cannot be
// flushed (some file systems refuse) costs nothing but that guarantee.
void FlushFolder(const std::string& folder) {
  const int fd = Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  Fsync(fd);
  System().close(fd);
}

// Every writer holds a lock on its new file from before it has a name until the
// rename, and the system lets go of it only when the writer's process ends.
bool Lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `name` is the open file `fd`.
bool NamesTheFile(const std::string& name, int fd) {
  struct stat named {};
  struct stat held {};
  return System().lstat(name.c_str(), &named) == 0 && System().fstat(fd, &held) == 0 && SameFile(named, held);
}

// The hidden files that saves into this folder left when they were killed
// (SIGKILL, a power cut): a file whose lock can be taken has no writer any more.
// A save still running holds its lock, and its file stays.
void RemoveOrphans(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int folderFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsHiddenNameOfASave(entry->d_name)) continue;
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    int fd = ::openat(folderFd, entry->d_name, O_RDONLY | kFlags);
    if (fd < 0) fd = ::openat(folderFd, entry->d_name, O_WRONLY | kFlags);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    // The name must still be the locked file: the one looked at may have been
    // renamed over its target and the name drawn again since.
    if (Lock(fd) && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named)) {
      ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

void RemoveUnfinishedFiles() {
  CloseChildGate();
  for (UnfinishedFile& file : unfinished) {
    if (file.armed) ::unlink(file.path);
  }
}

std::string ShownOnTerminal(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    const bool control = (byte < 0x20 && byte != '\r' && byte != '\n') || (byte >= 0x7F && byte <= 0x9F);
    if (control) c = '?';
  }
  return shown;
}

bool StandardOutputIsTerminal() { return System().isatty(STDOUT_FILENO) == 1; }

FileWriter::~FileWriter() { abandon(); }

bool FileWriter::fail(std::string_view what, int code) {
  if (error_.code == 0) {
    error_.code = code;
    error_.message = std::string(what) + ": " + std::strerror(code);
  }
  return false;
}

bool FileWriter::open(const std::string& name) {
  abandon();
  error_ = {};
  inPlace_ = false;
  toTerminal_ = false;
  if (name.empty()) return fail("cannot create", ENOENT);

  struct stat st {};
  if (System().stat(name.c_str(), &st) != 0) {
    if (errno != ENOENT) return fail("cannot create", errno);
    return openBeside(name, NewFileMode(), false, 0, 0, false);
  }
  if (!S_ISREG(st.st_mode)) return openInPlace(name);
  // The program's own standard output named as the file (/dev/stdout with the
  // output sent to a file): what was written to it before stays.
  struct stat out {};
  if (System().fstat(STDOUT_FILENO, &out) == 0 && SameFile(st, out)) return openStandardOutput(name);
  // A write-protected file stays protected, although the folder would let a new
  // file take its place.
  if (System().access(name.c_str(), W_OK) != 0) return fail("cannot write", errno);

  // A link is followed, so that the file it points at is replaced, not the link.
  std::string target = name;
  struct stat lst {};
  if (System().lstat(name.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) == nullptr) return fail("cannot create", errno);
    target = resolved;
  }
  return openBeside(target, st.st_mode & 07777, true, st.st_uid, st.st_gid, true);
}

bool FileWriter::openInPlace(const std::string& name) {
  // Without blocking, so that a pipe nobody reads gives an error instead of a hang.
  const int fd = Open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
  if (fd < 0) return fail("cannot open", errno);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  inPlace_ = true;
  toTerminal_ = System().isatty(fd) == 1;
  target_ = name;
  return true;
}

// Written on through the program's own descriptor, at its place in the file:
// opened anew, the file would be emptied or written from its start.
bool FileWriter::openStandardOutput(const std::string& name) {
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return fail("cannot open", errno);
  fd_ = fd;
  inPlace_ = true;
  target_ = name;
  return true;
}

void FileWriter::nameAnew() {
  const std::string folder = FolderOf(target_);
  // Appended piece by piece: "." + a string draws a false -Wrestrict from GCC 12 at -O3.
  std::string name = ".";
  name += HiddenStem(BaseOf(target_), LongestName(folder));
  name += kHiddenMark;
  name += RandomLetters();
  temp_ = folder + "/" + name + CheckLetter(name);
}

bool FileWriter::openBeside(const std::string& target, mode_t mode, bool keepOwner, uid_t uid, gid_t gid,
                            bool targetExists) {
  target_ = target;
  targetExists_ = targetExists;
  RemoveOrphans(FolderOf(target));
  slot_ = TakeSlot();
  nameAnew();  // prepared now, so that a signal handler never has to make it
  if (!openUnnamed(FolderOf(target), mode) && (error_.code != 0 || !openNamed(mode))) {
    abandon();
    return false;
  }
  // The new file keeps the old one's permissions (and owner, where allowed).
  if (System().fchmod(fd_, mode) != 0) {
    const int code = errno;
    abandon();
    return fail("cannot create", code);
  }
  // Only an administrator may give a file away; anyone else keeps the new file
  // as their own, as an editor would.
  if (keepOwner && System().fchown(fd_, uid, gid) != 0) errno = 0;
  return true;
}

// False without an error where the file system has no unnamed files, or the
// system cannot name one later (no /proc).
bool FileWriter::openUnnamed(const std::string& folder, mode_t mode) {
  const int fd = Open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    if (UnnamedFilesRefused(errno)) return false;
    return fail("cannot create", errno);
  }
  struct stat st {};
  if (System().stat(FdPath(fd).c_str(), &st) != 0 || !Lock(fd)) {
    System().close(fd);
    return false;
  }
  fd_ = fd;
  unnamed_ = true;
  return true;
}

// The file is locked only just after it was made; a later save that took the
// lock in that moment removes it, and the name is drawn anew.
bool FileWriter::openNamed(mode_t mode) {
  return makeHiddenName([&] {
    const int fd = Open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    struct stat held {};
    struct stat named {};
    if (!Lock(fd) || System().fstat(fd, &held) != 0 || System().lstat(temp_.c_str(), &named) != 0 ||
        !SameFile(held, named)) {
      System().close(fd);
      errno = EEXIST;
      return false;
    }
    fd_ = fd;
    return true;
  });
}

// By the descriptor itself where the system allows it (it takes a privilege),
// else through its name in /proc: the shorter the call, the shorter the moment
// in which a kill finds the new file named and not yet renamed.
bool FileWriter::linkTo(const std::string& name) {
  if (System().linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != ENOENT && errno != EPERM && errno != EACCES) return false;
  return System().linkat(AT_FDCWD, FdPath(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// What the naming and the rename gave: the first call that failed and its errno.
struct Replacement {
  enum Step : int { kDone, kNaming, kRename, kUnknown } step = kDone;
  int code = 0;
};

// The unnamed file gets its hidden name only now, and is at once renamed over
// the old file: a program killed any earlier leaves nothing behind. A hidden name
// that a file has already is drawn anew; the signal handler learns each name
// before the file has it.
Replacement FileWriter::nameAndRename() {
  if (unnamed_) {
    for (;;) {
      Arm(slot_, temp_);
      ChildGate* const gate = childGate;
      bool linked;
      if (gate != nullptr) {
        int expected = ChildGate::kOpen;
        // The program is ending, and its handler has removed what it knew of.
        if (!gate->state.compare_exchange_strong(expected, ChildGate::kNaming)) return {Replacement::kNaming, EINTR};
        const std::size_t length = std::min(temp_.size(), std::size_t{PATH_MAX - 1});
        std::memcpy(gate->path, temp_.data(), length);
        gate->path[length] = '\0';
        linked = linkTo(temp_);
        gate->named = linked ? 1 : 0;
        const int code = errno;
        gate->state.store(ChildGate::kOpen);
        errno = code;
      } else {
        linked = linkTo(temp_);
      }
      if (linked) break;
      const int code = errno;
      Disarm(slot_);
      if (code != EEXIST) return {Replacement::kNaming, code};
      nameAnew();
    }
  }
  if (System().rename(temp_.c_str(), target_.c_str()) != 0) return {Replacement::kRename, errno};
  return {};
}

// The two calls take some tens of microseconds on a journalling file system, and
// a kill of the program there (SIGKILL, which no handler sees) would leave the
// new file under its hidden name. A child process of their own makes them: not
// killed with the program, it completes them, and it tells how it went and the
// hidden name it drew last. Where no child can be made, the program makes them
// itself.
Replacement FileWriter::nameAndRenameApart() {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return nameAndRename();
  void* const shared = ::mmap(nullptr, sizeof(ChildGate), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return nameAndRename();
  }
  ChildGate* const gate = new (shared) ChildGate;
  const auto dropGate = [&] {
    childGate = nullptr;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gate->~ChildGate();
    ::munmap(shared, sizeof(ChildGate));
  };
  Arm(slot_, temp_);
  // The child takes no signal at all (a hang-up or Ctrl-C reaches the whole
  // group): the program's handler closes the gate and removes the hidden name
  // where the program ends, and the child then names nothing, or its rename
  // finds nothing to rename.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &before);
  childGate = gate;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const pid_t child = ::fork();
  if (child < 0) {
    childGate = nullptr;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  if (child > 0) gate->child = child;
  if (child != 0) ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    dropGate();
    return nameAndRename();
  }
  if (child == 0) {
    const Replacement done = nameAndRename();
    char message[2 * sizeof(int) + PATH_MAX];
    const int words[2] = {done.step, done.code};
    std::memcpy(message, words, sizeof words);
    const std::size_t length = std::min(temp_.size(), std::size_t{PATH_MAX});
    std::memcpy(message + sizeof words, temp_.data(), length);
    [[maybe_unused]] const ssize_t n = ::write(pipe[1], message, sizeof words + length);
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno != EINTR) break;
    if (n > 0) message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  dropGate();
  int words[2];
  if (message.size() <= sizeof words) return {Replacement::kUnknown, EINTR};
  std::memcpy(words, message.data(), sizeof words);
  temp_ = message.substr(sizeof words);
  Arm(slot_, temp_);
  return {static_cast<Replacement::Step>(words[0]), words[1]};
}

// Named and renamed over the old file.
bool FileWriter::replaceOldFile() {
  const Replacement done = nameAndRenameApart();
  switch (done.step) {
    case Replacement::kDone:
      unnamed_ = false;
      return true;
    case Replacement::kNaming:
      Disarm(slot_);
      return fail("cannot create", done.code);
    case Replacement::kRename:
      tempOnDisk_ = true;
      return fail("cannot replace the old file", done.code);
    case Replacement::kUnknown:
      // The child was ended before it said how far it came.
      tempOnDisk_ = NamesTheFile(temp_, fd_);
      return fail("cannot replace the old file", done.code);
  }
  return false;
}

// The signal handler learns the name before the file has it, so that no moment
// is left in which the file stands there unknown to it. A name another file has
// already is drawn anew.
bool FileWriter::makeHiddenName(const std::function<bool()>& make) {
  for (;;) {
    Arm(slot_, temp_);
    if (make()) {
      tempOnDisk_ = true;
      return true;
    }
    const int code = errno;
    Disarm(slot_);
    if (code != EEXIST) return fail("cannot create", code);
    nameAnew();
  }
}

bool FileWriter::write(std::string_view text) {
  if (error_.code != 0) return false;
  if (fd_ < 0) return fail("cannot write", EBADF);
  const std::string shown = toTerminal_ ? ShownOnTerminal(text) : std::string();
  if (toTerminal_) text = shown;
  while (!text.empty()) {
    const ssize_t n = System().write(fd_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno);
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileWriter::closeFile() {
  const int fd = fd_;
  fd_ = -1;
  if (System().close(fd) != 0 && errno != EINTR) return fail("cannot write", errno);
  return true;
}

// Once the text is on the disk, the new file takes its place: under the target's
// own name at once where there was no file, else under its hidden name and at
// once renamed over the old one, so that a kill finds the hidden name on the disk
// for no longer than two system calls. The file is closed only then.
bool FileWriter::commit() {
  if (error_.code != 0 || fd_ < 0) {
    if (fd_ < 0) fail("cannot write", EBADF);
    abandon();
    return false;
  }
  // Devices and pipes cannot be flushed to a disk; for them the write is the end.
  if (Fsync(fd_) != 0 && !(inPlace_ && (errno == EINVAL || errno == EROFS))) {
    const int code = errno;
    abandon();
    return fail("cannot write", code);
  }
  if (inPlace_) {
    const bool closed = closeFile();
    abandon();
    return closed;
  }
  bool placed = false;
  if (unnamed_ && !targetExists_) {
    placed = linkTo(target_);
    // Made by someone else meanwhile: replaced as an old file is.
    if (!placed && errno != EEXIST) {
      const int code = errno;
      abandon();
      return fail("cannot create", code);
    }
    if (placed) unnamed_ = false;
  }
  if (!placed && !replaceOldFile()) {
    abandon();
    return false;
  }
  tempOnDisk_ = false;
  ReleaseSlot(slot_);
  slot_ = -1;
  // The new file is complete on the disk under its name; a failing close is
  // still told, as the system may know more than the flush did.
  const bool closed = closeFile();
  FlushFolder(FolderOf(target_));
  abandon();
  return closed;
}

void FileWriter::abandon() {
  if (fd_ >= 0) System().close(fd_);
  fd_ = -1;
  if (tempOnDisk_) System().unlink(temp_.c_str());
  tempOnDisk_ = false;
  unnamed_ = false;
  ReleaseSlot(slot_);
  slot_ = -1;
  temp_.clear();
}

}  // namespace platform::files
