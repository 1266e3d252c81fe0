// The places' rule as a table: each place there or not, settings at the user's and the
// system's levels, a setting naming a missing file; and the settings files from the
// environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "directory/io/places.h"
#include "tests/support/support.h"

namespace velmorin {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The expected paths are built from `/proc/self/exe`, the running test's own binary, so the test
// holds wherever it is built. A leading `..` must be folded away, not left in the path: from
// `/x/bin`, `../share/velmorin-tel/velmorin.tel` gives `/x/share/velmorin-tel/velmorin.tel`.
TEST(InstalledFileTest, IsFoundFromTheProgramsFolder) {
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(InstalledFile("../share/velmorin-tel/velmorin.tel"),
            (bin.parent_path() / "share/velmorin-tel/velmorin.tel").string());
  EXPECT_EQ(InstalledFile("velmorin.tel"), (bin / "velmorin.tel").string());
}

// The user's file comes first, then one for each system folder in the order listed. An unset or
// empty variable falls back to its default. In the third row `/a:/b/:relative::/c` splits into
// five pieces; the relative and the empty one are dropped, and the closing slash of `/b/` is not
// doubled, which leaves `/a`, `/b` and `/c`.
TEST(SettingsFilesTest, FromTheEnvironment) {
  const struct {
    const char *configHome, *configDirs, *home;
    std::vector<std::string> files;
  } cases[] = {
      {nullptr, nullptr, "/home/u",
       {"/home/u/.config/velmorin-tel/velmorin-tel.conf", "/etc/xdg/velmorin-tel/velmorin-tel.conf"}},
      {"/cfg", "", "/home/u", {"/cfg/velmorin-tel/velmorin-tel.conf", "/etc/xdg/velmorin-tel/velmorin-tel.conf"}},
      {"/cfg/", "/a:/b/:relative::/c", "/home/u",
       {"/cfg/velmorin-tel/velmorin-tel.conf", "/a/velmorin-tel/velmorin-tel.conf", "/b/velmorin-tel/velmorin-tel.conf",
        "/c/velmorin-tel/velmorin-tel.conf"}},
      // A relative folder is no folder; without a home there is no user's file.
      {"relative", "/a", "/home/u", {"/home/u/.config/velmorin-tel/velmorin-tel.conf", "/a/velmorin-tel/velmorin-tel.conf"}},
      {"", "/a", nullptr, {"/a/velmorin-tel/velmorin-tel.conf"}},
  };
  for (const auto& c : cases) {
    // Tells an unset variable from one set to the empty string in a failure's message.
    SCOPED_TRACE(c.configHome ? c.configHome : "(unset)");
    EXPECT_EQ(SettingsFiles(c.configHome, c.configDirs, c.home), c.files);
  }
}

// A folder with the places of a rule: velmorin.tel in work/, the user's settings file under
// home/, two system folders sys1/ and sys2/, an installed file in share/.
class PlacesTest : public ::testing::Test {
 protected:
  // Makes folders only. Each test writes the files it needs, so at its start no place holds
  // anything.
  void SetUp() override {
    for (const char* folder : {"work", "home/velmorin-tel", "sys1/velmorin-tel", "sys2/velmorin-tel", "share", "data"}) {
      std::filesystem::create_directories(dir_ / folder);
    }
    rule_.working = dir_ / "work/velmorin.tel";
    // `home` is passed as the configuration folder itself, so the user's file lies in
    // `home/velmorin-tel/` with no `.config` between, and the null home is not needed. The result
    // is three files in order: the user's, sys1's, sys2's.
    rule_.settings = SettingsFiles((dir_ / "home").c_str(), (dir_ / "sys1:" + dir_.path() + "/sys2").c_str(), nullptr);
    rule_.installed = dir_ / "share/velmorin.tel";
  }
  // Must spell the same path as `SettingsFiles` gives for that level, or a test would write a
  // settings file the rule does not look at.
  std::string Setting(const char* level) const { return dir_ / (std::string(level) + "/velmorin-tel/velmorin-tel.conf"); }

  TempDir dir_;
  PlaceRule rule_;
};

// Each row starts from empty places, writes its files and runs the rule once. Together the rows
// fix the order: the named file, the working file, the user's setting, the system folders'
// settings in turn, the installed file.
TEST_F(PlacesTest, Table) {
  const std::string working = dir_ / "work/velmorin.tel";
  const std::string installed = dir_ / "share/velmorin.tel";
  const std::string user = Setting("home"), sys1 = Setting("sys1"), sys2 = Setting("sys2");
  const std::string a = dir_ / "data/a.tel", b = dir_ / "data/b.tel";
  // What the window writes beside the setting: its place, in the toolkit's own form.
  const std::string windowGroups = "[Window]\ngeometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3)\nmaximized=false\n\n";
  // Writes the path unquoted, which does for the plain paths here. The row whose file name holds a
  // comma spells out its quoted form itself.
  const auto setting = [](const std::string& file) { return "[Directory]\nFile=" + file + "\n"; };
  enum class Raises { Nothing, Missing, NamedMissing, NamedUnreadable, SettingUnreadable };
  const struct {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // path, content
    std::string named;                                       // the rule's named file
    // Compared only in rows that raise nothing; in the others it is a filler.
    Place::Kind kind;
    // In `NamedMissing` rows this is the missing file the setting names, compared with the error's
    // path.
    std::string found;    // the file found, when nothing is raised
    std::string setting;  // the settings file that named it, or the one raised on
    Raises raises;
  } cases[] = {
      {"only the working file", {{working, "x"}}, "", Place::Kind::Working, working, "", Raises::Nothing},
      {"the working file before every setting", {{working, "x"}, {user, setting(a)}, {a, "x"}}, "",
       Place::Kind::Working, working, "", Raises::Nothing},
      {"a named file before all, even missing", {{working, "x"}}, "/nowhere/named.tel", Place::Kind::Named,
       "/nowhere/named.tel", "", Raises::Nothing},
      {"the user's setting", {{user, setting(a)}, {a, "x"}, {installed, "x"}}, "", Place::Kind::Setting, a, user,
       Raises::Nothing},
      {"the user's before the system's", {{user, setting(a)}, {sys1, setting(b)}, {a, "x"}, {b, "x"}}, "",
       Place::Kind::Setting, a, user, Raises::Nothing},
      {"the first system folder's", {{sys1, setting(a)}, {sys2, setting(b)}, {a, "x"}, {b, "x"}}, "",
       Place::Kind::Setting, a, sys1, Raises::Nothing},
      {"the second system folder's", {{sys2, setting(b)}, {b, "x"}}, "", Place::Kind::Setting, b, sys2,
       Raises::Nothing},
      {"a user's file of the window's own groups only, then the system's",
       {{user, windowGroups}, {sys1, setting(a)}, {a, "x"}}, "", Place::Kind::Setting, a, sys1, Raises::Nothing},
      {"the window's groups and a setting the toolkit wrote, quoted",
       {{user, windowGroups + "[Directory]\nFile=\"" + dir_.path() + "/data/a, b.tel\"\n"},
        {dir_ / "data/a, b.tel", "x"}},
       "", Place::Kind::Setting, dir_ / "data/a, b.tel", user, Raises::Nothing},
      {"an empty File= names nothing", {{user, "[Directory]\nFile=\n"}, {sys1, setting(b)}, {b, "x"}}, "",
       Place::Kind::Setting, b, sys1, Raises::Nothing},
      {"a relative File=, from the settings file's folder", {{sys1, setting("../../data/a.tel")}, {a, "x"}}, "",
       Place::Kind::Setting, a, sys1, Raises::Nothing},
      {"only the installed file", {{installed, "x"}}, "", Place::Kind::Installed, installed, "", Raises::Nothing},
      {"a folder in the working place is there: its open says why", {{installed, "x"}}, "", Place::Kind::Working,
       working, "", Raises::Nothing},
      {"nothing anywhere", {}, "", Place::Kind::Working, "", "", Raises::Missing},
      {"settings without File= and nothing else", {{user, windowGroups}, {sys2, "[Other]\nFile=/x\n"}}, "",
       Place::Kind::Working, "", "", Raises::Missing},
      {"the user's setting names a missing file, the system's a good one",
       {{user, setting(dir_ / "data/gone.tel")}, {sys1, setting(b)}, {b, "x"}, {installed, "x"}}, "",
       Place::Kind::Setting, dir_ / "data/gone.tel", user, Raises::NamedMissing},
      {"the system's setting names a missing file", {{sys2, setting(dir_ / "data/gone.tel")}, {installed, "x"}}, "",
       Place::Kind::Setting, dir_ / "data/gone.tel", sys2, Raises::NamedMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // `remove_all` is needed because one row leaves a folder, not a file, at the working place.
    // The settings folders stay and lose only their files, so the next row can write there at
    // once.
    for (const char* folder : {"work", "data", "share"}) {
      std::filesystem::remove_all(dir_ / folder);
      std::filesystem::create_directory(dir_ / folder);
    }
    for (const std::string& file : {user, sys1, sys2}) std::filesystem::remove(file);
    for (const auto& [path, content] : c.files) WriteFile(path, content);
    // A row's list can only write regular files, so the folder is made here, chosen by the label's
    // first words. If that label were reworded, the working place would be empty and the rule
    // would go on to the installed file.
    if (std::string(c.label).starts_with("a folder")) std::filesystem::create_directory(working);
    // A copy, so that one row's named file does not carry over to the next.
    PlaceRule rule = rule_;
    rule.named = c.named;
    switch (c.raises) {
      case Raises::Nothing: {
        const Place found = FindDirectoryFile(rule);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.file, c.found);
        EXPECT_EQ(found.setting, c.setting);
        break;
      }
      case Raises::Missing:
        try {
          FindDirectoryFile(rule);
          // Records the failure and goes on, where `FAIL()` would return from the test and leave
          // the remaining rows unrun.
          ADD_FAILURE() << "found a file";
        } catch (const MissingFromPlaces& missing) {
          EXPECT_STREQ(missing.what(), "File not found");
          // With nothing found anywhere, the error still carries one path, that of the working
          // place.
          EXPECT_EQ(missing.path(), working);
          // Every place, in order, the settings files there or not.
          std::vector<std::string> shown;
          for (const Place& place : missing.places()) shown.push_back(place.Shown());
          EXPECT_EQ(shown, (std::vector<std::string>{working, user + ": [Directory] File=", sys1 + ": [Directory] File=",
                                                     sys2 + ": [Directory] File=", installed}));
          // Index 1 is the user's settings file. The row's list stands in for "the user's file was
          // written": one `Missing` row has no files, the other includes the user's. Neither
          // writes sys1's, at index 2. A new row with only a system file would need another check
          // here.
          EXPECT_EQ(missing.places()[1].settingRead, !c.files.empty());
          EXPECT_FALSE(missing.places()[2].settingRead);
        }
        break;
      // A setting that names a missing file ends the search: these rows also have an installed
      // file, and one a good system setting, yet neither may be used instead.
      default:
        try {
          FindDirectoryFile(rule);
          ADD_FAILURE() << "found a file";
        } catch (const NamedBySetting& wrong) {
          EXPECT_EQ(wrong.path(), c.found);
          EXPECT_EQ(wrong.setting(), c.setting);
          EXPECT_TRUE(wrong.missing());
          EXPECT_STREQ(wrong.what(), "File not found");
        }
    }
  }
}

// Without an installed file the rule has no such place; a settings file that cannot be read,
// and a setting that names a file that cannot be opened, are said, not passed over.
TEST_F(PlacesTest, WhatCannotBeReadIsSaid) {
  // An empty path takes the installed place out of the rule, so the line expected below ends with
  // sys2's file.
  rule_.installed.clear();
  try {
    FindDirectoryFile(rule_);
    ADD_FAILURE() << "found a file";
  } catch (const MissingFromPlaces& missing) {
    EXPECT_EQ(PlacesLine(missing.places()),
              rule_.working + ", then " + Setting("home") + ": [Directory] File= (no such file), then " + Setting("sys1") +
                  ": [Directory] File= (no such file), then " + Setting("sys2") + ": [Directory] File= (no such file)");
  }
  // A folder in the settings file's place.
  std::filesystem::create_directory(Setting("sys1"));
  // The user's file is absent, which is passed over, so the search reaches the folder at sys1 and
  // must stop there.
  try {
    FindDirectoryFile(rule_);
    ADD_FAILURE() << "found a file";
  } catch (const DirectoryError& error) {
    EXPECT_EQ(error.path(), Setting("sys1"));
    EXPECT_STREQ(error.what(), "Is a directory, not a file");
  }
  std::filesystem::remove(Setting("sys1"));
  // A pipe there holds nothing up.
  ASSERT_EQ(::mkfifo(Setting("sys1").c_str(), 0600), 0);
  // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain
  // blocking open would hang the test instead of failing it.
  EXPECT_THROW(FindDirectoryFile(rule_), DirectoryError);
  // Clears sys1's place so that the search gets as far as the setting written to sys2 next.
  std::filesystem::remove(Setting("sys1"));
  // A link that leads round in a circle cannot be opened, by root either: named by a setting,
  // and in a settings file's place.
  std::filesystem::create_symlink(dir_ / "data/loop.tel", dir_ / "data/loop.tel");
  WriteFile(Setting("sys2"), "[Directory]\nFile=" + (dir_ / "data/loop.tel") + "\n");
  try {
    FindDirectoryFile(rule_);
    ADD_FAILURE() << "found a file";
  } catch (const NamedBySetting& wrong) {
    EXPECT_EQ(wrong.path(), dir_ / "data/loop.tel");
    EXPECT_EQ(wrong.setting(), Setting("sys2"));
    // The link is there but cannot be followed, so the error must not call the file missing, as it
    // does in the table's `NamedMissing` rows.
    EXPECT_FALSE(wrong.missing());
  }
  std::filesystem::create_symlink(Setting("home"), Setting("home"));
  // sys2 still names the looping link. If the user's own looping settings file were skipped as
  // though absent, the search would reach sys2 and raise `NamedBySetting`, so that handler stands
  // first and reports a failure.
  try {
    FindDirectoryFile(rule_);
    ADD_FAILURE() << "found a file";
  } catch (const NamedBySetting&) {
    ADD_FAILURE() << "the user's settings file was passed over";
  } catch (const DirectoryError& error) {
    EXPECT_EQ(error.path(), Setting("home"));
    EXPECT_EQ(error.code(), ELOOP);
  }
}

// Takes two cases in turn: first the settings file can be read but the file it names cannot, then
// the settings file itself cannot. The error type and path tell which one was refused.
TEST_F(PlacesTest, WhatPermissionKeepsFromBeingReadIsSaid) {
  if (::geteuid() == 0) GTEST_SKIP() << "as root no permission keeps a file from being read";
  WriteFile(Setting("home"), "[Directory]\nFile=" + (dir_ / "data/locked.tel") + "\n");
  // Written before its mode is set to 0, since afterwards its owner could not open it for writing
  // either.
  WriteFile(dir_ / "data/locked.tel", "x");
  ::chmod((dir_ / "data/locked.tel").c_str(), 0);
  try {
    FindDirectoryFile(rule_);
    ADD_FAILURE() << "found a file";
  } catch (const NamedBySetting& wrong) {
    EXPECT_EQ(wrong.setting(), Setting("home"));
    EXPECT_STREQ(wrong.what(), "Access denied");
  }
  ::chmod(Setting("home").c_str(), 0);
  try {
    FindDirectoryFile(rule_);
    ADD_FAILURE() << "found a file";
  } catch (const DirectoryError& error) {
    // The path is now the settings file's, not `locked.tel`: what an unreadable settings file
    // names cannot be known.
    EXPECT_EQ(error.path(), Setting("home"));
    EXPECT_STREQ(error.what(), "Access denied");
  }
}

}  // namespace
}  // namespace velmorin
