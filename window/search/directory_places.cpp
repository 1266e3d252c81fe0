/*
 * Keeps one place rule behind a mutex: Open replaces its named file, Find searches by a snapshot
 * of it.
 */
#include "window/search/directory_places.h"

namespace velmorin {

DirectoryPlaces::DirectoryPlaces(std::string only) : shared_(std::make_shared<Shared>()) {
  shared_->rule.named = std::move(only);
}

DirectoryPlaces::DirectoryPlaces(PlaceRule rule) : shared_(std::make_shared<Shared>()) {
  shared_->rule = std::move(rule);
}

Place DirectoryPlaces::Find() const {
  PlaceRule rule;
  {
    // Held only for the copy, so that Open never waits for the file system lookup below.
    const std::lock_guard held(shared_->lock);
    rule = shared_->rule;
  }
  return FindDirectoryFile(rule);
}

void DirectoryPlaces::Open(std::string file) const {
  const std::lock_guard held(shared_->lock);
  // A Find that has already copied the rule still goes by the earlier name.
  shared_->rule.named = std::move(file);
}

}  // namespace velmorin
