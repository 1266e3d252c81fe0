// The window filling its result list: from Enter to the search's end (its last line in the
// list), and the longest wait of the window's event loop meanwhile, measured by a 1 ms probe
// timer. Runs offscreen unless a display is asked for.
// usage: velmorin-fill-list FILE QUERY [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "window/velmorin_tel.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: velmorin-fill-list FILE QUERY [ROUNDS]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 10;
  QApplication application(argc, argv);
  velmorin::TVelmorinTel window{velmorin::DirectoryPlaces(std::string(argv[1]))};
  window.show();
  while (!window.FileChecked()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  Clock::duration longest{};
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(1);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
  });
  probe.start();
  std::vector<double> fills;
  std::vector<double> gaps;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (int round = 0; round < rounds; ++round) {
    window.eSearch.setText(QString::fromUtf8(argv[2]));
    QApplication::processEvents();
    last = Clock::now();
    longest = {};
    const Clock::time_point start = Clock::now();
    window.bSearchClick(nullptr);
    while (!window.SearchesIdle()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    fills.push_back(ms(Clock::now() - start));
    gaps.push_back(ms(std::max(longest, Clock::now() - last)));
    std::printf("round %d: %.1f ms to fill %d lines, longest wait %.1f ms\n", round, fills.back(),
                window.mText.document()->blockCount(), gaps.back());
  }
  std::sort(fills.begin(), fills.end());
  std::sort(gaps.begin(), gaps.end());
  std::printf("median: %.1f ms to fill, longest wait %.1f ms (worst %.1f ms)\n", fills[fills.size() / 2],
              gaps[gaps.size() / 2], gaps.back());
  return 0;
}
