// The desktop's ways with the program: its icon, and the session's end (SIGTERM) keeping the
// window's place as a close does.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "tests/window/fixture.h"
#include "window/toolkit/window_icon.h"

namespace velmorin::testing {
namespace {

TEST(WindowIcon, TheThemesIconElseThePackagedPictures) {
  const QIcon packaged = PackagedIcon();
  EXPECT_EQ(packaged.availableSizes(), (QList<QSize>{{48, 48}, {64, 64}, {128, 128}, {256, 256}}));
  // The offscreen platform has no theme holding the program's icon: the packaged one stands in.
  ASSERT_TRUE(QIcon::fromTheme(QStringLiteral("org.example.VelmorinTel")).isNull());
  EXPECT_EQ(ProgramIcon().availableSizes(), packaged.availableSizes());
  EXPECT_EQ(QApplication::windowIcon().availableSizes(), packaged.availableSizes()) << "set for every window";
}

// True once the process handles SIGTERM itself: its handler is in place.
bool CatchesSigterm(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (SIGTERM - 1) & 1) != 0;
  }
  return false;
}

TEST_F(WindowTest, SigtermKeepsTheWindowsPlaceAsACloseDoes) {
  Store(StoredUtf8({"234-56-78 НОРБОЕВ АЗИЗ"}));
  const std::string config = dir_ / "config";
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(QString::fromStdString(dir_.path()));
  program.start(QStringLiteral(VELMORIN_TEL_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted());
  ASSERT_TRUE(WaitUntil([&] { return CatchesSigterm(program.processId()) || program.state() != QProcess::Running; }));
  ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
  const std::string settings = config + "/velmorin-tel/velmorin-tel.conf";
  EXPECT_FALSE(QFile::exists(QString::fromStdString(settings))) << "nothing kept before the end";
  ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
  ASSERT_TRUE(program.waitForFinished(60'000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
  EXPECT_EQ(program.exitCode(), 0);
  QSettings kept(QString::fromStdString(settings), QSettings::IniFormat);
  // The designed size (the offscreen platform's frame moves the place by a pixel or two).
  const QRect place = kept.value(QStringLiteral("window/geometry")).toRect();
  EXPECT_EQ(place.size(), QSize(403, 193));
  EXPECT_LE((place.topLeft() - QPoint(170, 117)).manhattanLength(), 8) << place.x() << ", " << place.y();
  EXPECT_EQ(kept.value(QStringLiteral("window/maximized")).toBool(), false);
}

}  // namespace
}  // namespace velmorin::testing
