#include "tools/progress.h"

#include <algorithm>
#include <cstdint>
#include <sys/ioctl.h>
#include <unistd.h>

namespace velmorin {
namespace {

using namespace std::chrono_literals;

// Silent for a run this short; then at most four lines a second, few enough not to slow the
// run or flicker, often enough to look alive.
constexpr auto Quiet = 1s;
constexpr auto Every = 250ms;
// The clock is read after this many more items or bytes.
constexpr std::uint64_t ItemsPerLook = 1024;
constexpr std::uint64_t BytesPerLook = 1 << 20;

std::string Megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1e6);
  return text;
}

}  // namespace

ProgressLine::ProgressLine(const char* name, std::FILE* err, Counted counted, Clock now)
    : name_(name), err_(err), counted_(counted), now_(now ? std::move(now) : Clock(std::chrono::steady_clock::now)),
      terminal_(::isatty(::fileno(err)) != 0),
      due_(terminal_ ? now_() + Quiet : std::chrono::steady_clock::time_point()) {}

std::string ProgressLine::Text(const Counted& counted, std::uint64_t items, std::uint64_t bytes) {
  std::string text = std::to_string(items);
  if (counted.totalItems > 0) text += " of " + std::to_string(counted.totalItems);
  text += std::string(" ") + counted.items + ", " + Megabytes(bytes);
  if (counted.totalBytes > 0) text += " of " + Megabytes(counted.totalBytes);
  text += " MB";
  // The share of the bytes when they are known, else of the items.
  const auto [done, total] = counted.totalBytes > 0 ? std::pair(bytes, counted.totalBytes)
                                                    : std::pair(items, counted.totalItems);
  if (total > 0) text += " (" + std::to_string(std::min<std::uint64_t>(done, total) * 100 / total) + " %)";
  return text;
}

void ProgressLine::Look(std::uint64_t items, std::uint64_t bytes) {
  nextItems_ = items + ItemsPerLook;
  nextBytes_ = bytes + BytesPerLook;
  const auto now = now_();
  if (now < due_) return;
  due_ = now + Every;
  std::string line = std::string(name_) + ": " + Text(counted_, items, bytes);
  const std::size_t room = Columns();
  const std::size_t columns = std::min(line.size(), room);
  line.resize(std::max(columns, std::min(shown_, room)), ' ');  // cut, or blanks over a longer one
  std::fprintf(err_, "\r%s", line.c_str());
  std::fflush(err_);
  shown_ = columns;
}

// The columns a line may take: one row of the terminal, whose width may change meanwhile, since
// a wrapped line could not be drawn over after a carriage return; its last column stays free,
// where some terminals wrap at once.
std::size_t ProgressLine::Columns() const {
  winsize size{};
  if (::ioctl(::fileno(err_), TIOCGWINSZ, &size) != 0 || size.ws_col < 2) return SIZE_MAX;
  return size.ws_col - 1u;
}

void ProgressLine::Clear() {
  if (shown_ == 0) return;
  std::fprintf(err_, "\r%s\r", std::string(std::min(shown_, Columns()), ' ').c_str());
  std::fflush(err_);
  shown_ = 0;
}

}  // namespace velmorin
