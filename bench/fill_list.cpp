// The window filling its result list: from Enter to its first line painted, and to the
// search's end (its last line in the list), and the longest wait of the window's event loop
// meanwhile, measured by a 1 ms probe timer. Runs offscreen unless a display is asked for.
// usage: velmorin-fill-list FILE QUERY [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "window/form/velmorin_tel.h"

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
  // The first paint of the list's viewport once it holds a line.
  bool waitingForPaint = false;
  Clock::time_point painted;
  struct PaintSpy final : QObject {
    std::function<void()> seen;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) seen();
      return false;
    }
  } spy;
  spy.seen = [&] {
    if (waitingForPaint && !window.mText.document()->isEmpty()) waitingForPaint = false, painted = Clock::now();
  };
  window.mText.viewport()->installEventFilter(&spy);
  std::vector<double> firsts;
  std::vector<double> fills;
  std::vector<double> gaps;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  for (int round = 0; round < rounds; ++round) {
    window.eSearch.setText(QString::fromUtf8(argv[2]));
    QApplication::processEvents();
    last = Clock::now();
    longest = {};
    const Clock::time_point start = Clock::now();
    waitingForPaint = true;
    window.bSearchClick(nullptr);
    while (!window.SearchesIdle()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    fills.push_back(ms(Clock::now() - start));
    gaps.push_back(ms(std::max(longest, Clock::now() - last)));
    // A search that found nothing paints no line.
    firsts.push_back(waitingForPaint ? -1.0 : ms(painted - start));
    waitingForPaint = false;
    std::printf("round %d: %.1f ms to the first line painted, %.1f ms to fill %d lines, longest wait %.1f ms\n", round,
                firsts.back(), fills.back(), window.mText.document()->blockCount(), gaps.back());
  }
  std::sort(firsts.begin(), firsts.end());
  std::sort(fills.begin(), fills.end());
  std::sort(gaps.begin(), gaps.end());
  std::printf("median: %.1f ms to the first line painted, %.1f ms to fill, longest wait %.1f ms (worst %.1f ms)\n",
              firsts[firsts.size() / 2], fills[fills.size() / 2], gaps[gaps.size() / 2], gaps.back());
  return 0;
}
