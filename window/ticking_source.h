#pragma once
// A byte source that reports each read, so the window can repaint while a scan finds nothing.

#include <functional>

#include "directory/byte_source.h"

namespace velmorin {

/// Passes reads through to another source and calls tick before each one.
class TickingSource final : public ByteSource {
 public:
  TickingSource(ByteSource& source, std::function<void()> tick) : source_(source), tick_(std::move(tick)) {}

  std::size_t Read(char* dest, std::size_t size) override {
    tick_();
    return source_.Read(dest, size);
  }
  bool AtEnd() const override { return source_.AtEnd(); }

 private:
  ByteSource& source_;
  const std::function<void()> tick_;
};

}  // namespace velmorin
