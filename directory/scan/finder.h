#pragma once
// Substring search for one word, built once and reused on every buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmorin {

/// Which code a Finder runs: the best this CPU offers, or one named (tests compare them).
enum class FindKernel { Best, Portable, Avx2 };

/// True when the Avx2 kernel runs on this CPU; without it, Avx2 falls back to Portable.
bool Avx2Supported();

/// Finds a fixed, non-empty byte string in buffers, in time linear in the range whatever the
/// string (a vector filter, and a linear search once verifying its candidates costs too much).
class Finder {
 public:
  explicit Finder(std::string needle, FindKernel kernel = FindKernel::Best);
  /// A needle of 3 bytes or more whose byte at gap, neither its first nor its last, may be any
  /// byte (a letter changed there). Its search costs at most its length per byte scanned.
  Finder(std::string needle, std::size_t gap, FindKernel kernel = FindKernel::Best);
  /// The first occurrence wholly inside [begin, end), or nullptr.
  const char* Find(const char* begin, const char* end) const {
    return gap_ == NoGap ? find_(needle_.data(), needle_.size(), begin, end) : FindGapped(begin, end);
  }
  /// True when the needle occurs in text.
  bool In(std::string_view text) const { return Find(text.data(), text.data() + text.size()) != nullptr; }
  std::size_t size() const noexcept { return needle_.size(); }
  /// Whether the needle stands at p, of which size() bytes may be read.
  bool At(const char* p) const;
  const std::string& needle() const noexcept { return needle_; }
  static constexpr std::size_t NoGap = SIZE_MAX;
  /// The byte that may be any, or NoGap.
  std::size_t gap() const noexcept { return gap_; }
  bool operator==(const Finder& other) const { return needle_ == other.needle_ && gap_ == other.gap_; }
  /// The kernel that runs, never Best.
  FindKernel kernel() const noexcept { return kernel_; }

 private:
  using FindFn = const char* (*)(const char* needle, std::size_t size, const char* begin, const char* end);
  const char* FindGapped(const char* begin, const char* end) const;
  std::string needle_;
  FindKernel kernel_;
  FindFn find_;
  std::size_t gap_ = NoGap;
};

}  // namespace velmorin
