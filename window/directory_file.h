#pragma once
// What the window's searches read.

#include <functional>
#include <memory>
#include <string>

#include "directory/io/byte_source.h"

namespace velmorin {

/// Opens what a search of fileName reads, on the search's thread; raises DirectoryError.
/// Tests hand in slow or scripted sources.
using SourceOpener = std::function<std::unique_ptr<ByteSource>(const std::string& fileName)>;

/// The directory file itself, opened for reading.
std::unique_ptr<ByteSource> OpenDirectoryFile(const std::string& fileName);

}  // namespace velmorin
