/*
 * Gives a search its own new FileSource, which the caller owns.
 */
#include "window/directory_file.h"

namespace velmorin {

std::unique_ptr<ByteSource> OpenDirectoryFile(const std::string& fileName) {
  return std::make_unique<FileSource>(fileName);
}

}  // namespace velmorin
