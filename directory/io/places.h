#pragma once
// Where the directory file is looked for: one rule for the window and the tools. In order: a
// file the user named (velmorin-find --file, a file opened in the window), which is then the
// only place; velmorin.tel in the working directory; the file named by File= in [Directory]
// of velmorin-tel/velmorin-tel.conf under each configuration folder (the user's, then the
// system's); the live file installed with the program, if one was installed.

#include <string>
#include <string_view>
#include <vector>

#include "directory/base/error.h"

namespace velmorin {

/// The settings file under a configuration folder, and where in it the directory file is named.
inline constexpr std::string_view SettingsFileUnder = "velmorin-tel/velmorin-tel.conf";
inline constexpr std::string_view SettingsGroup = "Directory";
inline constexpr std::string_view SettingsKey = "File";

/// fromBin, a path relative to the folder of the running executable, made whole and normal:
/// one binary finds its installed files under whatever prefix it was installed or packaged
/// to. Empty when the executable's own path cannot be read.
std::string InstalledFile(std::string_view fromBin);

/// The settings files in the order they are read, from these values of XDG_CONFIG_HOME,
/// XDG_CONFIG_DIRS and HOME (null: unset): under XDG_CONFIG_HOME, else HOME/.config, then
/// under each folder of XDG_CONFIG_DIRS, else /etc/xdg. A relative folder is ignored, as the
/// base directory rules say.
std::vector<std::string> SettingsFiles(const char* configHome, const char* configDirs, const char* home);
/// The same from this process's environment.
std::vector<std::string> SettingsFiles();

/// What the rule looks in.
struct PlaceRule {
  std::string named;                     ///< a file the user named: when given, the only place
  std::string working = "velmorin.tel";  ///< in the working directory
  std::vector<std::string> settings;     ///< the settings files, in order
  std::string installed;                 ///< the live file installed with the program; empty: none

  /// The rule of this process: its environment's settings files, and the installed file.
  static PlaceRule Usual(std::string installed);
};

/// One place looked in.
struct Place {
  enum class Kind { Named, Working, Setting, Installed };
  Kind kind = Kind::Named;
  std::string file;         ///< the directory file there, whole; for a setting, the file it names
  std::string setting;      ///< for a setting: its settings file
  bool settingRead = false;  ///< for a setting: the settings file is there (but sets no File=)
  bool operator==(const Place&) const = default;

  /// How a message names the place: the file, or the settings file and its key.
  std::string Shown() const;
};

/// The place of the directory file: the first that holds something (or something that cannot
/// be looked at, so that its open says why); a named file, or one a setting names, is taken
/// as it is. Raises MissingFromPlaces when no place holds a file, NamedBySetting when a setting
/// names a file that is missing or cannot be opened, and a DirectoryError on the settings file
/// when one is there but cannot be read. Reads the settings files each time, so that a
/// setting written meanwhile holds. Blocks on the file system.
Place FindDirectoryFile(const PlaceRule& rule);

/// The path as the user can find the file by it, whatever the working directory; the path as
/// given when the working directory cannot be told.
std::string WholePath(const std::string& path);

/// The places, in order, as one line of a message: "A, then B, then ...".
std::string PlacesLine(const std::vector<Place>& places);

/// How to name the directory file, for the end of a message that none was found.
inline constexpr std::string_view HowToNameTheFile =
    "put velmorin.tel in the working directory, or name the file with File=PATH in [Directory] of one of "
    "those settings files";

/// No place holds the directory file: "File not found" on the first place, and every place.
class MissingFromPlaces : public DirectoryError {
 public:
  explicit MissingFromPlaces(std::vector<Place> places);
  const std::vector<Place>& places() const noexcept { return places_; }

 private:
  std::vector<Place> places_;
};

/// A setting names a directory file that is missing or cannot be opened: the open's failure on
/// that file, and the settings file that names it.
class NamedBySetting : public DirectoryError {
 public:
  NamedBySetting(const DirectoryError& failure, std::string setting)
      : DirectoryError(failure), setting_(std::move(setting)) {}
  const std::string& setting() const noexcept { return setting_; }

 private:
  std::string setting_;
};

}  // namespace velmorin
