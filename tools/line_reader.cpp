/*
 * Hands out the lines of a descriptor from one buffer of fixed size. Next searches only bytes not
 * yet looked at and reads more when they hold no line break. begin_ <= scanned_ <= end_ holds
 * throughout, and the line begun starts at begin_.
 */
#include "tools/line_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "directory/base/error.h"

namespace velmorin {
namespace {

constexpr std::size_t ReadSize = 64 << 10;

}  // namespace

LineReader::LineReader(int fd, std::size_t maxLine)
    : fd_(fd), maxLine_(maxLine), capacity_(maxLine + 1 + ReadSize),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

LineReader::Got LineReader::Next(std::string_view& line, const std::string& name) {
  for (;;) {
    if (const void* at = std::memchr(buffer_.get() + scanned_, '\n', end_ - scanned_)) {
      const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(at) - buffer_.get());
      // Nothing is consumed, so a further call gives TooLong again.
      if (stop - begin_ > maxLine_) return Got::TooLong;
      line = {buffer_.get() + begin_, stop - begin_};
      begin_ = scanned_ = stop + 1;
      return Got::Line;
    }
    scanned_ = end_;
    if (end_ - begin_ > maxLine_) return Got::TooLong;
    if (ended_) {
      // A last line without '\n' is still returned, but input ending in '\n' yields no extra empty
      // line.
      if (begin_ == end_) return Got::End;
      line = {buffer_.get() + begin_, end_ - begin_};
      begin_ = scanned_ = end_;
      return Got::Line;
    }
    if (capacity_ - end_ < ReadSize) {
      // Move the line begun to the front: it is at most maxLine bytes, so a read still fits.
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      scanned_ = end_;
      begin_ = 0;
    }
    const ssize_t got = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw DirectoryError(Failure::Read, errno, name);
    if (got == 0) ended_ = true;
    end_ += static_cast<std::size_t>(got);
  }
}

}  // namespace velmorin
