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

/// The directory file itself, opened for reading without waiting: anything but a regular file
/// (a pipe, a device, a socket, a folder) is refused with a DirectoryError that says what it is.
std::unique_ptr<ByteSource> OpenDirectoryFile(const std::string& fileName);

/// What the refusal of a file of this type (st_mode) says.
std::string NotAFileMessage(unsigned mode);

}  // namespace velmorin
