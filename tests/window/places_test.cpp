// The directory file searched: velmorin.tel in the working directory, else the installed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "directory/io/installed_file.h"
#include "tests/window/fixture.h"

namespace velmorin::testing {
namespace {

// The working directory for one test, given back on every way out.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

TEST(InstalledFileTest, IsFoundFromTheProgramsFolder) {
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(InstalledFile("../share/velmorin-tel/velmorin.tel"),
            (bin.parent_path() / "share/velmorin-tel/velmorin.tel").string());
  EXPECT_EQ(InstalledFile("velmorin.tel"), (bin / "velmorin.tel").string());
}

TEST_F(WindowTest, WithoutAFileInTheWorkingDirectoryTheInstalledOneIsSearched) {
  const std::string installedBytes = StoredUtf8({"212-00-01 НОРБОЕВ АЗИЗ", "212-00-02 НОРБОЕВ ХАСАН"});
  const std::string hereBytes = StoredUtf8({"212-00-03 НОРБОЕВ АМИР"});
  std::filesystem::create_directory(dir_ / "share");
  const std::string installed = dir_ / "share/velmorin.tel";
  WriteFile(installed, installedBytes);
  std::filesystem::create_directory(dir_ / "work");
  const InFolder work(dir_ / "work");
  const std::string here = dir_ / "work/velmorin.tel";
  TVelmorinTel& window = OpenOn(DirectoryPlaces("velmorin.tel", installed));
  const auto searches = [&](const std::string& file, const std::string& bytes) {
    SCOPED_TRACE(file);
    Type(QStringLiteral("норбоев"));
    PressEnter();
    EXPECT_EQ(Shown(), Expected(QStringLiteral("норбоев"), bytes));
    EXPECT_EQ(window.Panel1.toolTip(), QStringLiteral("Маълумотнома файли: ") + QString::fromStdString(file));
  };
  searches(installed, installedBytes);
  // Put in place while the window is open: the next search takes it, and the one after the
  // installed file again once it is gone.
  WriteFile(here, hereBytes);
  searches(here, hereBytes);
  std::filesystem::remove(here);
  searches(installed, installedBytes);
  EXPECT_TRUE(errors_.empty());

  // Something that is not a file in the working directory is refused, not passed over.
  std::filesystem::create_directory(here);
  PressEnter();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].report.text, QStringLiteral("Is a directory, not a file."));
  std::filesystem::remove(here);
  // With neither, the file is not found in either place, and the box names both.
  std::filesystem::remove(installed);
  PressEnter();
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1].report.text, QStringLiteral("File not found."));
  // A path breaks only after a slash: joined again, each stands on a line of its own.
  EXPECT_EQ(QString(errors_[1].report.detail).replace(QStringLiteral("/\n    "), QStringLiteral("/")),
            QStringLiteral("Файл кидирилган жойлар:\n") + QString::fromStdString(here) + QChar('\n') +
                QString::fromStdString(installed) +
                QStringLiteral("\n\nМаълумотнома файли velmorin.tel шу папкалардан бирида бўлиши керак. "
                               "Уни у ерга администратор кўйиши мумкин."));
  EXPECT_EQ(window.lStatus.Text(), QStringLiteral("Кидирув бажарилмади: File not found."));
  EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
}  // namespace velmorin::testing
