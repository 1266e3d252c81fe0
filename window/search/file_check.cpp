#include "window/search/file_check.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/base/error.h"
#include "directory/base/options.h"
#include "directory/io/byte_source.h"
#include "directory/io/descriptor.h"
#include "directory/search.h"
#include "directory/text/codec.h"
#include "directory/text/start_check.h"

namespace velmorin {
namespace {

FileIdentity IdentityOf(const struct stat& st) {
  return {true,
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<unsigned>(st.st_mode)};
}

// The file's problem from its first read; opened without waiting, so a pipe cannot hold it.
FileProblem Examine(const std::string& path, bool shiftGiven, FileVerdict& verdict) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    const int failure = errno;
    if (failure == ENOENT) return FileProblem::Missing;
    if (failure == ENXIO) return FileProblem::NotAFile;  // a socket
    verdict.reason = MessageFor(Failure::Open, failure);
    return FileProblem::Unreadable;
  }
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) {
    verdict.reason = MessageFor(Failure::Open, errno);
    return FileProblem::Unreadable;
  }
  verdict.identity = IdentityOf(st);
  if (!S_ISREG(st.st_mode)) return FileProblem::NotAFile;
  // One byte more than a record may hold: a directory file has a separator in it.
  const std::size_t want = MaxRecordSize + 1;
  const auto buffer = std::make_unique_for_overwrite<char[]>(want);
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(file.get(), buffer.get() + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      verdict.reason = MessageFor(Failure::Read, errno);
      return FileProblem::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  const std::string_view first(buffer.get(), got);
  // The search's own verdict: it samples the same head and pieces of the rest, on a source of
  // its own, as the search's; where it would read with the default and say so, so does the note.
  StartVerdict start = StartVerdict::Directory;
  const int own = ::fcntl(file.get(), F_DUPFD_CLOEXEC, 0);
  if (own >= 0) {
    FileSource source(own, path);
    start = CheckStartOf(first, source, MaxRecordSize);
  } else {
    start = CheckStart(first, MaxRecordSize);
  }
  switch (start) {
    case StartVerdict::Directory: return FileProblem::None;
    case StartVerdict::ShiftUntold:
      if (!shiftGiven) verdict.shiftUntold = CodecShift;
      return FileProblem::None;
    case StartVerdict::Empty: return FileProblem::Empty;
    case StartVerdict::NoSeparator:
    case StartVerdict::NotText: return FileProblem::NotDirectory;
  }
  return FileProblem::None;
}

}  // namespace

FileVerdict CheckDirectoryFile(const DirectoryPlaces& places, const std::optional<FileVerdict>& before,
                               bool shiftGiven) {
  FileVerdict verdict;
  std::string chosen;
  try {
    chosen = places.Choose();
  } catch (const MissingFromPlaces& missing) {
    verdict.path = WholePath(missing.path());
    for (const Place& place : missing.places()) {
      if (!verdict.tried.empty()) verdict.tried += ", ";
      verdict.tried += WholePath(place.Shown());
    }
    verdict.problem = FileProblem::Missing;
    return verdict;
  } catch (const NamedBySetting& wrong) {
    // The file and the setting that names it, so that the user knows what to mend.
    verdict.path = wrong.path() + " (" + wrong.setting() + ")";
    verdict.tried = verdict.path;
    verdict.problem = wrong.missing() ? FileProblem::Missing : FileProblem::Unreadable;
    verdict.reason = wrong.what();
    return verdict;
  } catch (const DirectoryError& unreadable) {
    // A settings file that is there but cannot be read.
    verdict.path = unreadable.path();
    verdict.problem = FileProblem::Unreadable;
    verdict.reason = unreadable.what();
    return verdict;
  }
  verdict.path = WholePath(chosen);
  verdict.tried = verdict.path;
  struct stat st {};
  if (::stat(chosen.c_str(), &st) == 0) {
    verdict.identity = IdentityOf(st);
    // The same file as before, unchanged: what was found then holds.
    if (before && before->path == verdict.path && before->identity == verdict.identity) return *before;
  }
  // (A socket's open fails: its type is the one looked up above.)
  verdict.problem = Examine(chosen, shiftGiven, verdict);
  return verdict;
}

}  // namespace velmorin
