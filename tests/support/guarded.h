#pragma once
// Bytes placed flush against an unreadable page, so a kernel that reads past its range faults.

#include <cstddef>
#include <string_view>

namespace velmorin::testing {

/// A copy of bytes that ends (or begins) exactly at a page that may not be read.
class Guarded {
 public:
  enum class Edge { End, Begin };
  Guarded(std::string_view bytes, Edge edge);
  ~Guarded();
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
  const char* begin() const { return begin_; }
  const char* end() const { return begin_ + size_; }

 private:
  char* map_ = nullptr;
  std::size_t mapSize_ = 0;
  char* begin_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace velmorin::testing
