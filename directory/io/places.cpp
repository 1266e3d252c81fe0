#include "directory/io/places.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "directory/io/descriptor.h"
#include "directory/io/settings_file.h"

namespace velmorin {
namespace {

// A settings file is a few lines; more than this is read no further.
constexpr std::size_t SettingsBound = 1 << 20;

// True unless nothing is at path: a folder, or a file in a folder that cannot be entered,
// counts as there, and its open tells the user what is wrong with it.
bool There(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

Place At(Place::Kind kind, std::string file) {
  Place place;
  place.kind = kind;
  place.file = std::move(file);
  return place;
}

bool Absolute(const char* folder) { return folder != nullptr && folder[0] == '/'; }

// What the settings file holds, or nothing when it is not there. Opened without waiting, so
// that a pipe put in its place cannot hold the program.
std::optional<std::string> ReadSettings(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw DirectoryError(Failure::Open, errno, path);
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw DirectoryError(Failure::Open, errno, path);
  if (S_ISDIR(info.st_mode)) throw DirectoryError(Failure::Open, EISDIR, path);
  if (!S_ISREG(info.st_mode)) throw DirectoryError(Failure::Open, EINVAL, "Not a regular file", path);
  std::string text(SettingsBound, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(file.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DirectoryError(Failure::Read, errno, path);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

// The file a setting names, made whole: a relative one is taken from the settings file's folder,
// where the administrator who wrote it looked.
std::string Resolved(const std::string& named, const std::string& setting) {
  const std::filesystem::path path(named);
  if (path.is_absolute()) return path.lexically_normal().string();
  return (std::filesystem::path(WholePath(setting)).parent_path() / path).lexically_normal().string();
}

// A file a setting names must open: else the setting is wrong, and the user is told which one.
void CheckNamed(const Place& place) {
  const Descriptor file(::open(place.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file) throw NamedBySetting(DirectoryError(Failure::Open, errno, place.file), place.setting);
}

}  // namespace

std::string InstalledFile(std::string_view fromBin) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return {};
  return (self.parent_path() / fromBin).lexically_normal().string();
}

std::vector<std::string> SettingsFiles(const char* configHome, const char* configDirs, const char* home) {
  std::vector<std::string> files;
  const std::string under = "/" + std::string(SettingsFileUnder);
  if (Absolute(configHome)) {
    files.push_back(configHome + under);
  } else if (Absolute(home)) {
    files.push_back(std::string(home) + "/.config" + under);
  }
  const std::string dirs = configDirs != nullptr && configDirs[0] != '\0' ? configDirs : "/etc/xdg";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    const std::string folder = dirs.substr(from, colon - from);
    if (Absolute(folder.c_str())) files.push_back(folder + under);
    from = colon + 1;
  }
  for (std::string& file : files) file = std::filesystem::path(file).lexically_normal().string();
  return files;
}

std::vector<std::string> SettingsFiles() {
  const char* home = std::getenv("HOME");
  std::string fromAccount;
  if (!Absolute(home)) {
    // Without HOME, the account's home folder, as the toolkit finds it.
    if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr) {
      fromAccount = account->pw_dir;
      home = fromAccount.c_str();
    }
  }
  return SettingsFiles(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_CONFIG_DIRS"), home);
}

PlaceRule PlaceRule::Usual(std::string installed) {
  PlaceRule rule;
  rule.settings = SettingsFiles();
  rule.installed = std::move(installed);
  return rule;
}

std::string Place::Shown() const {
  if (kind != Kind::Setting) return file;
  return setting + ": [" + std::string(SettingsGroup) + "] " + std::string(SettingsKey) + "=";
}

std::string WholePath(const std::string& path) {
  std::error_code failed;
  const std::filesystem::path whole = std::filesystem::absolute(path, failed);
  return failed ? path : whole.lexically_normal().string();
}

std::string PlacesLine(const std::vector<Place>& places) {
  std::string line;
  for (const Place& place : places) {
    if (!line.empty()) line += ", then ";
    line += place.Shown();
    if (place.kind == Place::Kind::Setting) line += place.settingRead ? " (not set)" : " (no such file)";
  }
  return line;
}

MissingFromPlaces::MissingFromPlaces(std::vector<Place> places)
    : DirectoryError(Failure::Open, ENOENT, places.empty() ? std::string() : places.front().file),
      places_(std::move(places)) {}

Place FindDirectoryFile(const PlaceRule& rule) {
  if (!rule.named.empty()) return At(Place::Kind::Named, rule.named);
  std::vector<Place> looked;
  const Place working = At(Place::Kind::Working, WholePath(rule.working));
  if (There(rule.working)) return working;
  looked.push_back(working);
  for (const std::string& setting : rule.settings) {
    Place place = At(Place::Kind::Setting, {});
    place.setting = setting;
    if (const std::optional<std::string> text = ReadSettings(setting)) {
      place.settingRead = true;
      const std::optional<std::string> named = IniValue(*text, SettingsGroup, SettingsKey);
      if (named && !named->empty()) {
        place.file = Resolved(*named, setting);
        CheckNamed(place);
        return place;
      }
    }
    looked.push_back(place);
  }
  if (!rule.installed.empty()) {
    const Place installed = At(Place::Kind::Installed, rule.installed);
    if (There(rule.installed)) return installed;
    looked.push_back(installed);
  }
  throw MissingFromPlaces(std::move(looked));
}

}  // namespace velmorin
