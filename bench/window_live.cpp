// The window while it searches, driven in code under any Qt platform (offscreen in the
// benchmark): how long its event loop waits at most during a whole search, how long Escape
// or a new key takes until the old search's thread is gone, and the process's peak memory.
//
//   velmorin-window-bench [--rounds N] [--stop-after MS] [--ahead-kib K] [--range-kib K] FILE QUERY
//
// Prints one line of figures, in milliseconds but for the memory (KiB).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "window/form/velmorin_tel.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The process's peak resident memory so far, KiB.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Runs the event loop, with a probe timer every millisecond, until done() holds; the longest
// wait between two of its ticks, which is the longest the loop was kept from its events.
template <class Done>
double LongestWait(Done done) {
  QEventLoop loop;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(1);
  Clock::time_point last = Clock::now();
  double longest = 0;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, Ms(now - last));
    last = now;
    if (done()) loop.quit();
  });
  probe.start();
  loop.exec();
  return longest;
}

// Lets the event loop run for a while.
void Run(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Threads of this process now that bear its own name, as the search's do: the toolkit names
// its own, and its pool keeps them for half a minute.
std::size_t Threads() {
  static const std::string name = FirstLine("/proc/self/comm");
  std::size_t n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    n += FirstLine(task.path() / "comm") == name ? 1 : 0;
  }
  return n;
}

// From now until the process has no more threads than before the search: the search's own
// end, told by the system, without the window's part in it.
double UntilGone(std::size_t before, Clock::time_point from) {
  while (Threads() > before) {
  }
  return Ms(Clock::now() - from);
}

// From now until the window has no search thread left; the loop is spun meanwhile, so that
// the thread's end reaches the window.
double UntilIdle(const velmorin::TVelmorinTel& window, Clock::time_point from) {
  while (!window.SearchesIdle()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return Ms(Clock::now() - from);
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: velmorin-window-bench [--rounds N] [--stop-after MS] [--ahead-kib K] [--range-kib K] FILE QUERY\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int rounds = 5;
  int stopAfter = 300;
  velmorin::SearchOptions options;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (arg == "--ahead-kib" && i + 1 < argc) {
      options.aheadBytes = static_cast<std::size_t>(std::atol(argv[++i])) << 10;
    } else if (arg == "--range-kib" && i + 1 < argc) {
      options.rangeSize = static_cast<std::uint64_t>(std::atol(argv[++i])) << 10;
    } else if (arg == "--stop-after" && i + 1 < argc) {
      stopAfter = std::atoi(argv[++i]);
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() != 2 || rounds < 1) return Usage();

  velmorin::TVelmorinTel window{velmorin::DirectoryPlaces(args[0]), {.search = options}};
  // Only Enter starts a search here: a key typed to stop one must not start the next.
  window.SetTypingPause(std::chrono::hours(1));
  window.show();
  // The start-up check of the file, off the window's thread, ends first.
  LongestWait([&] { return window.FileChecked(); });
  Run(std::chrono::milliseconds(50));
  const long idleKiB = PeakKiB();

  const QString query = QString::fromStdString(args[1]);
  std::vector<double> whole, waits, starts, escape, escapeGone, key, keyGone;
  for (int round = 0; round < rounds; ++round) {
    // A whole search: the longest wait of the loop through it.
    window.eSearch.setText(query);
    const Clock::time_point start = Clock::now();
    QTest::keyClick(&window.eSearch, Qt::Key_Return);
    waits.push_back(LongestWait([&] { return !window.Searching() && window.SearchesIdle(); }));
    whole.push_back(Ms(Clock::now() - start));

    // Escape partway. The search starts with the list of the last one full: Enter clears it.
    std::size_t before = Threads();
    const Clock::time_point enter = Clock::now();
    QTest::keyClick(&window.eSearch, Qt::Key_Return);
    starts.push_back(Ms(Clock::now() - enter));
    Run(std::chrono::milliseconds(stopAfter));
    if (window.Searching()) {
      const Clock::time_point pressed = Clock::now();
      QTest::keyClick(&window.eSearch, Qt::Key_Escape);
      escapeGone.push_back(UntilGone(before, pressed));
      escape.push_back(UntilIdle(window, pressed));
    }

    // A key typed partway: the edit stops the search.
    window.eSearch.setText(query);
    before = Threads();
    QTest::keyClick(&window.eSearch, Qt::Key_Return);
    Run(std::chrono::milliseconds(stopAfter));
    if (window.Searching()) {
      const Clock::time_point typed = Clock::now();
      QTest::keyClick(&window.eSearch, Qt::Key_Space);
      keyGone.push_back(UntilGone(before, typed));
      key.push_back(UntilIdle(window, typed));
    }
  }
  std::printf(
      "query=%s search_ms=%.1f longest_wait_ms=%.1f (max %.1f) enter_on_a_full_list_ms=%.1f (max %.1f) "
      "escape_to_thread_end_ms=%.2f (max %.2f, %zu of %d) escape_to_idle_ms=%.2f (max %.2f) "
      "key_to_thread_end_ms=%.2f (max %.2f, %zu of %d) key_to_idle_ms=%.2f (max %.2f) idle_peak_kib=%ld "
      "peak_kib=%ld\n",
      args[1].c_str(), Median(whole), Median(waits), Max(waits), Median(starts), Max(starts), Median(escapeGone),
      Max(escapeGone), escape.size(), rounds, Median(escape), Max(escape), Median(keyGone), Max(keyGone), key.size(),
      rounds, Median(key), Max(key), idleKiB, PeakKiB());
  return 0;
}
