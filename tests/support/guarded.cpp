/*
 * Maps a region whose first and last pages stay unreadable and copies the bytes against one of
 * them, so that reading past that edge faults; the destructor unmaps the whole region.
 */
#include "tests/support/guarded.h"

#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace velmorin::testing {

Guarded::Guarded(std::string_view bytes, Edge edge) : size_(bytes.size()) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds up and adds a page, so empty input still gets one: 5000 bytes on 4096-byte pages give 2
  // + 1 = 3.
  const std::size_t dataPages = (bytes.size() + page - 1) / page + 1;
  mapSize_ = (dataPages + 2) * page;
  void* map = ::mmap(nullptr, mapSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
  map_ = static_cast<char*>(map);
  // Guard pages stay at both ends; only the pages between them may be read.
  if (::mprotect(map_ + page, dataPages * page, PROT_READ | PROT_WRITE) != 0)
    throw std::runtime_error("mprotect failed");
  // End puts the last byte right before the upper guard page; Begin puts the first right after the
  // lower one.
  begin_ = edge == Edge::Begin ? map_ + page : map_ + page + dataPages * page - size_;
  if (size_ > 0) std::memcpy(begin_, bytes.data(), size_);
}

Guarded::~Guarded() { ::munmap(map_, mapSize_); }

}  // namespace velmorin::testing
