// Runs commands one after another, round after round, so that a drift of the machine (its
// clock, its other load) falls on all of them alike: hyperfine's runs of one command in a block
// differed by a few per cent from block to block here, more than the cost being measured.
// usage: velmorin-alternate ROUNDS COMMAND [ARG...] [-- COMMAND [ARG...]]...
// Each command's output goes to /dev/null; ten rounds warm up first. Prints, per command, the
// median and the mean of the middle 80 % of its wall times, in ms.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int WarmUp = 10;

// One run's wall time in ms; negative when it could not start or was killed.
double RunOnce(const std::vector<char*>& command, const posix_spawn_file_actions_t& actions) {
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, command[0], &actions, nullptr, command.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || WIFSIGNALED(status)) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 2 ? std::atoi(argv[1]) : 0;
  if (rounds <= 0) {
    std::fprintf(stderr, "usage: velmorin-alternate ROUNDS COMMAND [ARG...] [-- COMMAND [ARG...]]...\n");
    return 2;
  }
  std::vector<std::vector<char*>> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      commands.emplace_back();
      continue;
    }
    commands.back().push_back(argv[i]);
  }
  for (auto& command : commands) {
    if (command.empty()) {
      std::fprintf(stderr, "velmorin-alternate: an empty command\n");
      return 2;
    }
    command.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::vector<double>> times(commands.size());
  for (int round = 0; round < WarmUp + rounds; ++round) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      const double ms = RunOnce(commands[c], actions);
      if (ms < 0) {
        std::fprintf(stderr, "velmorin-alternate: %s did not run to its end\n", commands[c][0]);
        return 1;
      }
      if (round >= WarmUp) times[c].push_back(ms);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  for (std::size_t c = 0; c < commands.size(); ++c) {
    std::vector<double>& t = times[c];
    std::sort(t.begin(), t.end());
    const std::size_t from = t.size() / 10, to = t.size() - t.size() / 10;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += t[i];
    std::string line;
    for (char* const* arg = commands[c].data(); *arg != nullptr; ++arg) line += std::string(arg == commands[c].data() ? "" : " ") + *arg;
    std::printf("median %.3f ms, middle mean %.3f ms: %s\n", t[t.size() / 2], sum / static_cast<double>(to - from),
                line.c_str());
  }
  return 0;
}
