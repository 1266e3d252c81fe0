#include "tools/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/base/error.h"

namespace velmorin {
namespace {

constexpr std::size_t FlushAt = 1 << 20;
constexpr std::size_t TempSuffix = 7;  // ".XXXXXX"
constexpr int NameTries = 100;

// A fresh temporary name beside name: the name, cut so that the suffix still fits.
std::string TempName(const std::string& name) {
  static thread_local std::mt19937 random{std::random_device{}()};
  static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string temp = name.substr(0, NAME_MAX - TempSuffix) + ".";
  for (std::size_t i = 1; i < TempSuffix; ++i) temp += Letters[random() % (sizeof Letters - 1)];
  return temp;
}

// The mode the new file gets: the replaced file's without set-id bits, or a new file's.
mode_t ModeFor(const OutputTarget& target) {
  if (target.existing()) return target.existing()->st_mode & 07777 & ~mode_t{S_ISUID | S_ISGID};
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A fresh temporary name beside name that make (an exclusive create or a link) took; empty, with
// make's errno, when make failed but for a name taken, or every name tried was taken.
template <class Make>
std::string FreshName(const std::string& name, Make make) {
  for (int i = 0; i < NameTries; ++i) {
    std::string temp = TempName(name);
    if (make(temp.c_str())) return temp;
    if (errno != EEXIST) break;
  }
  return {};
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool namedOnly = false;

}  // namespace

void UseNamedTemporaries(bool named) noexcept { namedOnly = named; }

AtomicFile::AtomicFile(const OutputTarget& target, WriteCall write)
    : target_(target), write_(write ? std::move(write) : WriteCall(::write)) {
  // A file without a name needs /proc to be given one at the end.
  if (!namedOnly) fd_ = Descriptor(::openat(target.folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (fd_ && ::access(ProcPath(fd_.get()).c_str(), F_OK) != 0) fd_.Reset();
  unnamed_ = static_cast<bool>(fd_);
  if (!unnamed_) {
    // Where the filesystem has no unnamed files: a named one, registered for the signals.
    const SignalsHeld held;
    temp_ = FreshName(target.name(), [&](const char* name) {
      fd_ = Descriptor(::openat(target.folder(), name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
      return static_cast<bool>(fd_);
    });
    if (!fd_) throw DirectoryError(Failure::Write, errno, target.path());
    Register();
  }
  // Made private; it becomes the old file's, with the old file's mode, or gets a new file's mode.
  const auto& old = target.existing();
  if (old && ::geteuid() == 0 && ::fchown(fd_.get(), old->st_uid, old->st_gid) != 0) Fail(errno);
  if (::fchmod(fd_.get(), ModeFor(target)) != 0) Fail(errno);
  pending_.reserve(FlushAt);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Fail(int code) {
  Discard();
  throw DirectoryError(Failure::Write, code, target_.path());
}

void AtomicFile::Discard() noexcept {
  fd_.Reset();
  if (temp_.empty()) return;
  const SignalsHeld held;
  ::unlinkat(target_.folder(), temp_.c_str(), 0);
  ForgetTemporary(&registered_);
  temp_.clear();
}

void AtomicFile::Write(std::string_view bytes) {
  pending_ += bytes;
  if (pending_.size() >= FlushAt) Flush();
}

void AtomicFile::Flush() {
  std::string_view rest = pending_;
  while (!rest.empty()) {
    const ssize_t put = write_(fd_.get(), rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Fail(put < 0 ? errno : ENOSPC);
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  pending_.clear();
}

// Gives the unnamed temporary a fresh name, registered for the signals, for the rename.
void AtomicFile::Name() {
  const SignalsHeld held;
  const std::string proc = ProcPath(fd_.get());
  temp_ = FreshName(target_.name(), [&](const char* name) {
    return ::linkat(AT_FDCWD, proc.c_str(), target_.folder(), name, AT_SYMLINK_FOLLOW) == 0;
  });
  if (temp_.empty()) Fail(errno);
  Register();
}

// Makes the named temporary the one the signals remove. Call with the signals held.
void AtomicFile::Register() {
  registered_ = {target_.folder(), temp_.c_str()};
  RegisterTemporary(&registered_);
}

void AtomicFile::Commit() {
  Flush();
  if (::fsync(fd_.get()) != 0) Fail(errno);
  if (unnamed_) Name();
  if (::close(fd_.Release()) != 0) Fail(errno);
  {
    const SignalsHeld held;
    if (::renameat(target_.folder(), temp_.c_str(), target_.folder(), target_.name().c_str()) != 0) Fail(errno);
    ForgetTemporary(&registered_);
    temp_.clear();
  }
  // The rename itself lasts only once the folder is synced.
  if (target_.syncable() && ::fsync(target_.folder()) != 0 && errno != EINVAL) {
    throw DirectoryError(Failure::Write, errno, target_.path());
  }
}

}  // namespace velmorin
