/*
 * Gives a test a real CUPS scheduler to print through. Constructing PrivateCupsd writes the
 * configuration and changes the process environment but starts nothing; start() then forks the
 * daemon, and queues can be added once it accepts connections. Queues and the server default are
 * set by running lpadmin through run_program, while jobs() asks over IPP from this process, and
 * both reach the same socket. stop() keeps the folder, so a later start() finds the same queues;
 * the destructor removes it but leaves the environment variables as they are.
 */
#pragma once
// A cupsd of the test's own: configuration, spool and state in a temporary
// folder, listening only on a Unix socket there. The process's CUPS client is
// pointed at it (CUPS_SERVER), reads client settings from that folder too
// (CUPS_SERVERROOT, HOME), so neither the machine's cupsd nor its settings are used.
#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tellimoro::printing::testing {

// One job as the scheduler reports it. An id of 0 means no job-id has been read, which jobs() uses
// to drop groups that are not jobs.
struct JobSeen {
  int id = 0;
  std::string name;
  std::string format;
  int state = 0;
};

// Runs a program with arguments (no shell); its output goes to `log`. Returns the exit code.
inline int run_program(const std::vector<std::string>& argv, const std::filesystem::path& log) {
  // The pointers borrow from `argv`, which outlives the call; the list must end with a null.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Standard error is copied from the stream just opened, so both append to the same log. The
  // actions run in order, so this must come second.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid;
  // The name is looked up in PATH, and passing `environ` hands the child the CUPS_SERVER and HOME
  // set by PrivateCupsd.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A program killed by a signal gives -1, as does one that could not be spawned, so comparing
  // with 0 catches both.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PrivateCupsd {
 public:
  PrivateCupsd() {
    // mkdtemp fills in the X's in place, so this must be a writable array. The folder starts with
    // access for its owner only, which is why it is widened below.
    char tmpl[] = "/tmp/tellimoro-cups-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    root_ = tmpl;
    namespace fs = std::filesystem;
    // cupsd runs its backends as another user when started as root; they must reach the folder.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* d : {"spool", "tmp", "cache", "state", "log", "client", "home/.cups"})
      fs::create_directories(root_ / d);
    // A Unix socket path must fit in sun_path, 108 bytes on Linux; this one takes 36.
    socket_ = (root_ / "cups.sock").string();
    // Finished jobs are kept and their attributes are not private, so jobs() can still see what
    // was printed. No authentication is asked for, so lpadmin runs without a password prompt.
    std::ofstream(root_ / "cupsd.conf") << "Listen " << socket_ << "\n"
                                        << "LogLevel warn\nWebInterface No\nBrowsing No\n"
                                           "BrowseLocalProtocols none\nDefaultAuthType None\n"
                                           "PreserveJobHistory Yes\nMaxLogSize 0\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                                           "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                           "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    // What cupsd writes goes under the folder; only its programs and data files come from the
    // installed CUPS.
    std::ofstream(root_ / "cups-files.conf") << "ServerRoot " << root_.string() << "\n"
                                             << "RequestRoot " << (root_ / "spool").string() << "\n"
                                             << "TempDir " << (root_ / "tmp").string() << "\n"
                                             << "CacheDir " << (root_ / "cache").string() << "\n"
                                             << "StateDir " << (root_ / "state").string() << "\n"
                                             << "ErrorLog " << (root_ / "log/error_log").string() << "\n"
                                             << "AccessLog " << (root_ / "log/access_log").string() << "\n"
                                             << "PageLog " << (root_ / "log/page_log").string() << "\n"
                                             << "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    setenv("CUPS_SERVERROOT", (root_ / "client").c_str(), 1);
    setenv("HOME", (root_ / "home").c_str(), 1);
    // Either variable would name a default printer and win over the lpoptions file that
    // set_user_default writes.
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    // A thread that has already asked CUPS keeps its server otherwise. (CUPS reads
    // HOME and CUPS_SERVERROOT once per thread: one cupsd folder per test process.)
    cupsSetServer(socket_.c_str());
  }

  ~PrivateCupsd() {
    // The daemon must have ended before its folder is removed, or it could still be writing there.
    stop();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static bool available() {
    return access("/usr/sbin/cupsd", X_OK) == 0 && access("/usr/lib/cups/backend/socket", X_OK) == 0;
  }

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path log() const { return root_ / "log/commands.log"; }

  // Starts cupsd in the foreground and waits until its socket answers.
  bool start() {
    if (pid_ > 0) return true;
    const std::vector<std::string> argv = {"/usr/sbin/cupsd", "-f", "-c", (root_ / "cupsd.conf").string(),
                                           "-s", (root_ / "cups-files.conf").string()};
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Built before the fork, so that the child only makes system calls on data that is ready.
    const std::string log_path = log().string();
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      // A test that dies (a crash, a ctest time-out) takes its cupsd with it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int out = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      execv(args[0], args.data());
      // Reached only when execv fails. _exit skips the parent's exit handlers and buffers, and the
      // loop below sees the child end and returns false.
      _exit(127);
    }
    // 200 tries 25 ms apart, so about five seconds at most.
    for (int i = 0; i < 200; ++i) {
      if (answers()) return true;
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // waitpid has reaped the child, so its number may be reused; forgetting it keeps stop()
        // from signalling another process.
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

  void stop() {
    // Makes a second call harmless, and keeps kill() from getting 0 or -1, which would signal a
    // whole group of processes.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    std::error_code ec;
    std::filesystem::remove(socket_, ec);
  }

  // A raw queue in front of a socket listener on loopback.
  bool add_raw_queue(const std::string& name, std::uint16_t port) {
    // After -p, -E enables the queue and lets it accept jobs; before it, the same flag would ask
    // for encryption. The raw model passes the bytes on unfiltered.
    return run_program({"lpadmin", "-h", socket_, "-p", name, "-E", "-v",
                        "socket://127.0.0.1:" + std::to_string(port), "-m", "raw"},
                       log()) == 0;
  }

  bool set_server_default(const std::string& name) {
    return run_program({"lpadmin", "-h", socket_, "-d", name}, log()) == 0;
  }

  // The user's own default, as `lpoptions -d` writes it for a normal user.
  void set_user_default(const std::string& name) {
    std::ofstream(root_ / "home/.cups/lpoptions", std::ios::trunc) << "Default " << name << "\n";
  }

  std::vector<JobSeen> jobs(const std::string& queue) {
    char uri[HTTP_MAX_URI];
    // "localhost" only names the printer inside the request; the connection itself goes to the
    // configured socket.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    // The default is only jobs not yet completed, which would miss one already delivered.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    static const char* const wanted[] = {"job-id", "job-name", "document-format-supplied", "job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    std::vector<JobSeen> out;
    // cupsDoRequest frees the request itself, so only the response is deleted here. No response
    // gives the same empty list as no jobs.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return out;
    JobSeen job;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
      const char* n = ippGetName(a);
      // A nameless attribute separates two groups, so the job gathered so far is complete. The
      // leading group of operation attributes has no job-id and is dropped.
      if (!n) {
        if (job.id) out.push_back(job);
        job = {};
        continue;
      }
      const std::string name = n;
      if (name == "job-id") job.id = ippGetInteger(a, 0);
      if (name == "job-name") job.name = ippGetString(a, 0, nullptr);
      if (name == "document-format-supplied") job.format = ippGetString(a, 0, nullptr);
      if (name == "job-state") job.state = ippGetInteger(a, 0);
    }
    // The last job has no separator after it.
    if (job.id) out.push_back(job);
    ippDelete(response);
    return out;
  }

  std::string error_log() const {
    std::ifstream in(root_ / "log/error_log");
    std::stringstream s;
    s << in.rdbuf();
    std::ifstream in2(log());
    s << in2.rdbuf();
    return s.str();
  }

 private:
  // Only connects and sends nothing: success means that cupsd is listening. Before the socket
  // exists the connect fails, and start() tries again.
  bool answers() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_.c_str());
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
  }

  std::filesystem::path root_;
  std::string socket_;
  // Above zero while a child is to be stopped and reaped, otherwise -1.
  pid_t pid_ = -1;
};

}  // namespace tellimoro::printing::testing
