#include "support/private_spooler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/temp_folder.h"

extern char** environ;

namespace support_testing {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(50);

std::string FindProgram(const char* name) {
  for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// A driver whose only filter copies plain text through unchanged (it only
// unpacks compressed input), so that the file receives the bytes that were sent.
constexpr std::string_view kPassThroughDriver = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TABLE.PPD"
*Manufacturer: "Test"
*Product: "(Table file)"
*ModelName: "Table file"
*ShortNickName: "Table file"
*NickName: "Table file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*cupsFilter2: "text/plain application/octet-stream 0 gziptoany"
*cupsFilter2: "application/vnd.cups-raw application/octet-stream 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)PPD";

pid_t Spawn(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

constexpr int kStillRunning = -2;

// Waits for the process to end within the deadline: its exit status, -1 when a
// signal ended it, kStillRunning when the deadline passed first.
int WaitFor(pid_t pid, std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (Clock::now() >= until) return kStillRunning;
    std::this_thread::sleep_for(kPoll);
  }
}

bool CanConnect(const std::string& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

PrivateSpooler::PrivateSpooler() {
  const std::string cupsd = FindProgram("cupsd");
  if (cupsd.empty() || FindProgram("lpadmin").empty()) {
    whyNot_ = "cupsd or lpadmin is not installed";
    return;
  }
  try {
    temp_ = std::make_unique<TempFolder>(TempFolder::Enter::kNo);
  } catch (const std::runtime_error&) {
    whyNot_ = "cannot make the spooler's folder";
    return;
  }
  folder_ = temp_->path();
  socket_ = folder_ + "/cups.sock";
  // The spooler's filters run as an unprivileged user and must reach the folder.
  ::chmod(folder_.c_str(), 0755);
  if (socket_.size() >= sizeof(sockaddr_un{}.sun_path) || !writeConfiguration()) {
    whyNot_ = "cannot write the spooler's configuration";
    return;
  }
  pid_ = Spawn(cupsd,
               {"-f", "-c", folder_ + "/etc/cupsd.conf", "-s", folder_ + "/etc/cups-files.conf"});
  if (pid_ < 0) {
    whyNot_ = "cannot start cupsd";
    return;
  }
  if (!waitForSocket(std::chrono::seconds(15))) {
    stop();
    whyNot_ = "cupsd did not start listening within 15 seconds";
    return;
  }
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  // The client library keeps the server it found first; make it look again.
  cupsSetServer(nullptr);
}

PrivateSpooler::~PrivateSpooler() { stop(); }

bool PrivateSpooler::writeConfiguration() {
  for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "out"}) {
    if (::mkdir((folder_ + "/" + sub).c_str(), 0755) != 0) return false;
  }
  const std::string conf = "Listen " + socket_ +
                           "\n"
                           "LogLevel warn\n"
                           "Browsing No\n"
                           "WebInterface No\n"
                           "DefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                           "  </Limit>\n</Policy>\n";
  const std::string files = "ServerRoot " + folder_ + "/etc\nRequestRoot " + folder_ +
                            "/spool\nTempDir " + folder_ + "/tmp\nCacheDir " + folder_ +
                            "/cache\nStateDir " + folder_ + "/state\nErrorLog " + folder_ +
                            "/log/error_log\nAccessLog " + folder_ + "/log/access_log\nPageLog " +
                            folder_ + "/log/page_log\nFileDevice Yes\n";
  return WriteWholeFile(folder_ + "/etc/cupsd.conf", conf) &&
         WriteWholeFile(folder_ + "/etc/cups-files.conf", files) &&
         WriteWholeFile(folder_ + "/table.ppd", kPassThroughDriver);
}

bool PrivateSpooler::waitForSocket(std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  while (Clock::now() < until) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    if (CanConnect(socket_)) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

bool PrivateSpooler::runTool(const std::string& program, const std::vector<std::string>& args) {
  const pid_t pid = Spawn(FindProgram(program.c_str()), args);
  if (pid < 0) return false;
  const int status = WaitFor(pid, std::chrono::seconds(20));
  if (status == kStillRunning) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return status == 0;
}

bool PrivateSpooler::addFileQueue(const std::string& name) {
  if (!started()) return false;
  return runTool("lpadmin", {"-p", name, "-E", "-v", "file://" + outputPath(name), "-P",
                             folder_ + "/table.ppd"}) &&
         runTool("lpadmin", {"-d", name});
}

std::string PrivateSpooler::waitForOutput(const std::string& queue, std::size_t size,
                                          std::chrono::milliseconds deadline) const {
  const auto until = Clock::now() + deadline;
  for (;;) {
    std::string bytes = ReadWholeFile(outputPath(queue));
    if (bytes.size() >= size || Clock::now() >= until) return bytes;
    std::this_thread::sleep_for(kPoll);
  }
}

void PrivateSpooler::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  if (WaitFor(pid_, std::chrono::seconds(5)) == kStillRunning) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

}  // namespace support_testing
