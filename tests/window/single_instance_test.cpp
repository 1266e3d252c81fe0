// The hand-over to the running window: a client on a thread of its own (its waits block) hands
// a request to the server of a window in this process, which answers; another user's process,
// garbage and a stale socket of a window that is gone; where the socket goes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/window/fixture.h"
#include "window/app/single_instance.h"

namespace velmorin::testing {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Runs HandTo on a thread of its own while this one's event loop serves; its outcome.
HandOver HandOverServed(const QString& path, const Request& request, std::chrono::milliseconds wait) {
  std::atomic<bool> done = false;
  HandOver outcome = HandOver::NoAnswer;
  std::thread client([&] {
    outcome = HandTo(path, request, wait);
    done = true;
  });
  const bool ended = WaitUntil([&] { return done.load(); });
  client.join();
  EXPECT_TRUE(ended);
  return outcome;
}

// A raw connection to the socket that sends bytes and reads until the server closes it: what it
// read, or -1 when it could not connect. Only system calls, so a forked child may run it.
int SendRaw(const std::string& path, const QByteArray& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  (void)!::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  char answer[16];
  int got = 0;
  for (ssize_t n; (n = ::read(fd, answer, sizeof answer)) > 0;) got += static_cast<int>(n);
  ::close(fd);
  return got;
}

TEST(RequestMessage, RoundTripAndWhatIsRefused) {
  const Request request{QStringLiteral("/data/city two.tel"), QStringLiteral("норбоев азиз")};
  const QByteArray message = RequestMessage(request);
  EXPECT_EQ(ReadRequestMessage(message), request);
  EXPECT_EQ(ReadRequestMessage(RequestMessage({})), Request{});
  EXPECT_FALSE(ReadRequestMessage(message.left(message.size() - 1)));
  EXPECT_FALSE(ReadRequestMessage(message + "x"));
  QByteArray wrongMagic = message;
  wrongMagic[5] = 'x';
  EXPECT_FALSE(ReadRequestMessage(wrongMagic));
  EXPECT_FALSE(ReadRequestMessage(QByteArray("GET / HTTP/1.0\r\n\r\n")));
}

TEST_F(WindowTest, ASecondStartHandsItsRequestToTheRunningWindow) {
  const std::string bytes = StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ", "145-12-09 КОДИРОВ ЖАХОНГИР"});
  const std::string other = dir_ / "other.tel";
  const std::string otherBytes = StoredUtf8({"145-12-10 НОРБОЕВА ДИЛНОЗА"});
  Store(bytes);
  WriteFile(other, otherBytes);
  TVelmorinTel& window = Open();
  window.showMinimized();
  QCoreApplication::processEvents();
  std::vector<Request> taken;
  InstanceServer server([&](const Request& request) {
    taken.push_back(request);
    window.Answer(request);
  });
  const QString path = Q(dir_ / "window.socket");
  ASSERT_TRUE(server.Listen(path));
  struct stat info {};
  ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is the user's only";

  // A query: the window comes back to the front and searches it.
  EXPECT_EQ(HandOverServed(path, {QString(), QStringLiteral("кодиров")}, std::chrono::seconds(20)), HandOver::Taken);
  EXPECT_FALSE(window.isMinimized());
  WaitForSearch();
  EXPECT_EQ(Shown(), Expected(QStringLiteral("кодиров"), bytes));
  // A file and a query: the file opens and the query is searched there.
  EXPECT_EQ(HandOverServed(path, {Q(other), QStringLiteral("норбоева")}, std::chrono::seconds(20)), HandOver::Taken);
  WaitForSearch();
  EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоева"), otherBytes));
  EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + Q(other));
  ASSERT_EQ(taken.size(), 2u);

  // Garbage, and a request too long, are dropped unanswered.
  for (const QByteArray& garbage : {QByteArray("GET / HTTP/1.0\r\n\r\n"), QByteArray("\x7f\xff\xff\xff", 4)}) {
    std::atomic<int> got = -2;
    std::thread raw([&] { got = SendRaw(path.toStdString(), garbage); });
    EXPECT_TRUE(WaitUntil([&] { return got.load() != -2; }));
    raw.join();
    EXPECT_EQ(got.load(), 0) << "an answer to garbage";
  }
  EXPECT_EQ(server.Refused(), 2);
  EXPECT_EQ(taken.size(), 2u);
  // A second window cannot take the socket from a live one.
  InstanceServer second([](const Request&) {});
  EXPECT_FALSE(second.Listen(path));
}

TEST_F(WindowTest, AnotherUsersRequestIsNeverTaken) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run a process as another user";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  std::vector<Request> taken;
  InstanceServer server([&](const Request& request) { taken.push_back(request); });
  const std::string path = dir_ / "window.socket";
  ASSERT_TRUE(server.Listen(Q(path)));
  // Open to all, so that what turns the other user away is the check of who connects.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
  const QByteArray message = RequestMessage({QString(), QStringLiteral("norboev")});
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 0: connected, sent, and dropped without an answer; 1: answered; 2: no connection.
    if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(3);
    const int got = SendRaw(path, message);
    ::_exit(got < 0 ? 2 : got == 0 ? 0 : 1);
  }
  int status = 0;
  const bool ended = WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
  ASSERT_TRUE(ended);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect, 3: could not become nobody";
  QCoreApplication::processEvents();
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(server.Refused(), 1);
}

TEST_F(WindowTest, AStaleSocketOfAWindowThatIsGoneDoesNotBlockANewOne) {
  const std::string path = dir_ / "window.socket";
  {
    // A socket file nobody listens on, as a crashed window leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(HandTo(Q(path), {}, std::chrono::seconds(5)), HandOver::NoWindow);
  EXPECT_EQ(HandTo(Q(dir_ / "none.socket"), {}, std::chrono::seconds(5)), HandOver::NoWindow);
  std::vector<Request> taken;
  InstanceServer server([&](const Request& request) { taken.push_back(request); });
  ASSERT_TRUE(server.Listen(Q(path)));
  EXPECT_EQ(HandOverServed(Q(path), {QString(), QStringLiteral("x")}, std::chrono::seconds(20)), HandOver::Taken);
  EXPECT_EQ(taken.size(), 1u);
}

// The environment for one test, given back on every way out.
class Environment {
 public:
  void Set(const char* name, const std::string& value) {
    Keep(name);
    ::setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    Keep(name);
    ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : kept_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

 private:
  void Keep(const char* name) {
    for (const auto& kept : kept_)
      if (kept.first == name) return;
    const char* value = std::getenv(name);
    kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST(InstanceSocketPath, TheUsersOwnFolderAndTheDisplay) {
  TempDir dir;
  const std::string runtime = dir / "runtime";
  std::filesystem::create_directory(runtime);
  ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
  const std::string open = dir / "open";
  std::filesystem::create_directory(open);
  ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
  Environment environment;
  environment.Set("TMPDIR", dir / "tmp");
  std::filesystem::create_directory(dir / "tmp");
  const std::string fallback = dir / ("tmp/velmorin-tel-" + std::to_string(::geteuid()));
  environment.Set("XDG_RUNTIME_DIR", runtime);
  environment.Set("DISPLAY", ":1.0");
  environment.Set("WAYLAND_DISPLAY", "wayland-1");
  EXPECT_EQ(InstanceSocketPath("xcb").toStdString(), runtime + "/velmorin-tel-:1.socket");
  environment.Set("DISPLAY", "host/x:12");
  EXPECT_EQ(InstanceSocketPath("xcb").toStdString(), runtime + "/velmorin-tel-host_x:12.socket");
  EXPECT_EQ(InstanceSocketPath("wayland").toStdString(), runtime + "/velmorin-tel-wayland-1.socket");
  EXPECT_EQ(InstanceSocketPath("offscreen").toStdString(), runtime + "/velmorin-tel-offscreen.socket");
  // A runtime folder others may enter, or none: a folder of the user's own, made 0700.
  for (const std::string& folder : {open, std::string("relative"), std::string()}) {
    SCOPED_TRACE(folder);
    environment.Set("XDG_RUNTIME_DIR", folder);
    EXPECT_EQ(InstanceSocketPath("offscreen").toStdString(), fallback + "/velmorin-tel-offscreen.socket");
    struct stat info {};
    ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // A fall-back folder others may enter, or a link in its place, is not used.
  ASSERT_EQ(::chmod(fallback.c_str(), 0755), 0);
  EXPECT_TRUE(InstanceSocketPath("offscreen").isEmpty());
  std::filesystem::remove(fallback);
  std::filesystem::create_directory_symlink(runtime, fallback);
  EXPECT_TRUE(InstanceSocketPath("offscreen").isEmpty());
}

}  // namespace
}  // namespace velmorin::testing
