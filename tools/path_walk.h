#pragma once
// A path walked one name at a time, every link looked at before it is followed: the rule the
// tools keep for the files they read and write, run as root in shared folders.

#include <optional>
#include <string>
#include <sys/stat.h>

#include "directory/io/descriptor.h"

namespace velmorin {

/// The words for a link that the walk does not follow.
inline constexpr const char* RefusedLink = "a link another user made in a shared folder, not followed";

/// Where a path leads.
struct WalkedPath {
  Descriptor folder;                ///< the folder that holds the last name, opened with O_PATH
  std::string name;                 ///< the last name in it
  std::optional<struct stat> node;  ///< what is there, never a link; none when the name is free
  /// The last name is a link of /proc (/dev/stdin, /proc/self/fd/3) that stands for a file
  /// already open, a pipe say, and names no path to walk: only the kernel can follow it.
  bool openFileLink = false;
  /// RefusedLink when a link on the way was not followed; the rest is then empty.
  std::string refusal;
};

/// Why a path is walked: which failures name the path's folders, and whether /proc's links to
/// open files are kept for the kernel.
enum class PathUse {
  Read,   ///< a file to read: a missing folder on the way is "File not found", as open(2) says
  Write,  ///< a file to make or replace: a missing folder or a file on the way is named
};

/// Walks path from the working directory or the root. A link in a sticky folder that others
/// may write to, at the end of the path or on the way, is followed only when it belongs to the
/// invoking user or to the folder's owner, as the kernel's protected-symlinks rule would have
/// it, whether or not the kernel keeps that rule. Raises DirectoryError (Failure::Open for
/// Read, Failure::Write for Write) when a folder on the way cannot be opened.
WalkedPath WalkPath(const std::string& path, PathUse use);

/// A file to read, opened as WalkPath leads to it; a node that is no regular file (a pipe, a
/// terminal, /dev/zero) is opened as well.
struct InputFile {
  Descriptor fd;
  std::string refusal;  ///< RefusedLink when the path's links were not followed; fd then closed
};

/// Opens path for reading; "-" is the standard input (a copy of its descriptor). Raises
/// DirectoryError (Failure::Open) on failure, "File not found" and the like.
InputFile OpenInput(const std::string& path);

}  // namespace velmorin
