#pragma once
// Substring search for one word, built once and reused on every buffer.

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
  /// The first occurrence wholly inside [begin, end), or nullptr.
  const char* Find(const char* begin, const char* end) const { return find_(needle_.data(), needle_.size(), begin, end); }
  /// True when the needle occurs in text.
  bool In(std::string_view text) const { return Find(text.data(), text.data() + text.size()) != nullptr; }
  std::size_t size() const noexcept { return needle_.size(); }
  const std::string& needle() const noexcept { return needle_; }
  /// The kernel that runs, never Best.
  FindKernel kernel() const noexcept { return kernel_; }

 private:
  using FindFn = const char* (*)(const char* needle, std::size_t size, const char* begin, const char* end);
  std::string needle_;
  FindKernel kernel_;
  FindFn find_;
};

}  // namespace velmorin
