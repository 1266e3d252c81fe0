#pragma once
// Substring search for one word, built once and reused on every buffer.

#include <string>
#include <string_view>

namespace velmorin {

/// Finds a fixed, non-empty byte string in buffers.
class Finder {
 public:
  explicit Finder(std::string needle);
  /// The first occurrence wholly inside [begin, end), or nullptr.
  const char* Find(const char* begin, const char* end) const;
  /// True when the needle occurs in text.
  bool In(std::string_view text) const { return Find(text.data(), text.data() + text.size()) != nullptr; }
  std::size_t size() const noexcept { return needle_.size(); }
  const std::string& needle() const noexcept { return needle_; }

 private:
  std::string needle_;
};

/// The obvious reference for Finder::Find: try every position.
const char* NaiveFind(std::string_view needle, const char* begin, const char* end);

}  // namespace velmorin
