// How far the right shift leads the runner-up on real directory files, and how far the best
// candidate leads on inputs that cannot be told: the measurement behind ShiftMargin.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "directory/text/shift.h"
#include "tools/demo.h"

namespace {

using velmorin::ShiftCandidates;

// Stored form with shift k: every entry reversed, every byte lowered by k, then a separator.
std::string Stored(const std::vector<std::string>& entries, unsigned char k) {
  std::string out;
  for (const std::string& e : entries) {
    for (auto it = e.rbegin(); it != e.rend(); ++it) out += static_cast<char>(*it - k);
    out += '\0';
  }
  return out.substr(0, std::min(out.size(), velmorin::ShiftSampleSize));
}

std::vector<std::string> Demo(std::size_t count) {
  std::vector<std::string> out;
  velmorin::DemoEntries(count, [&](std::string_view e) { out.emplace_back(e); });
  return out;
}

// Random upper-case words of Cyrillic and Latin letters, digits and punctuation.
std::vector<std::string> RandomList(std::size_t count, std::mt19937_64& random) {
  static const std::string letters = [] {
    std::string s = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xA8\xA1";
    for (int b = 0xC0; b <= 0xDF; ++b) s += static_cast<char>(b);
    return s;
  }();
  static const std::string others = "0123456789-.,/()\"\xB9";
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string entry;
    const std::size_t words = 1 + random() % 8;
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) entry += ' ';
      const std::size_t length = 1 + random() % 12;
      const bool digits = random() % 4 == 0;
      for (std::size_t j = 0; j < length; ++j) {
        const std::string& from = digits ? others : letters;
        entry += from[random() % (digits ? 10 : from.size())];
      }
      if (random() % 5 == 0) entry += others[10 + random() % (others.size() - 10)];
    }
    out.push_back(entry);
  }
  return out;
}

// Entries of one word of Cyrillic letters: no blank, no digit, the hardest real text.
std::vector<std::string> Surnames(std::size_t count, std::mt19937_64& random) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string entry(4 + random() % 8, '\0');
    for (char& c : entry) c = static_cast<char>(0xC0 + random() % 32);
    out.push_back(entry);
  }
  return out;
}

// Over many samples of one kind. "Judged": big and varied enough (MinShiftSample,
// MinDistinctBytes) that only the share and the margin decide.
struct Row {
  int runs = 0, judged = 0, wrong = 0, found = 0, misfound = 0;
  double minShare = 1, maxShare = 0, minRightLead = 1, maxWrongLead = 0;
  void Add(const std::string& sample, int truth) {
    const velmorin::ShiftGuess g = velmorin::DetectShift(sample);
    velmorin::ByteHistogram h{};
    velmorin::CountBytes(sample, h);
    int distinct = 0;
    for (int b = 1; b < 256; ++b) distinct += h[b] != 0;
    const double lead = g.bestShare - g.runnerUpShare;
    ++runs;
    found += g.detected && g.shift == truth;
    misfound += g.detected && g.shift != truth;
    if (g.sampleBytes < velmorin::MinShiftSample || distinct < velmorin::MinDistinctBytes) return;
    ++judged;
    minShare = std::min(minShare, g.bestShare), maxShare = std::max(maxShare, g.bestShare);
    if (g.best == truth) minRightLead = std::min(minRightLead, lead);
    if (g.best != truth) ++wrong, maxWrongLead = std::max(maxWrongLead, lead);
  }
};

// A share or lead as a number, or "-" when no sample of the row was judged.
std::string Value(const Row& r, double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.4f", value);
  return r.judged == 0 ? "-" : text;
}

void PrintReal(const char* source, std::size_t entries, const Row& r) {
  std::printf("| %-7s | %5zu | %4d | %4d | %s | %s | %4d | %s | %4d | %d |\n", source, entries, r.runs, r.judged,
              Value(r, r.minShare).c_str(), Value(r, r.minRightLead).c_str(), r.wrong,
              Value(r, r.maxWrongLead).c_str(), r.found, r.misfound);
}

void PrintOdd(const char* kind, const Row& r) {
  std::printf("| %-35s | %5d | %5d | %s | %s | %d |\n", kind, r.runs, r.judged, Value(r, r.maxShare).c_str(),
              Value(r, r.maxWrongLead).c_str(), r.found + r.misfound);
}

}  // namespace

int main() {
  std::mt19937_64 random(20260110);
  std::puts("Directory files written with every candidate shift (shares and leads over judged samples):\n");
  std::puts("| source | entries | runs | judged | min share | min lead, right | wrong best | max lead, wrong |"
            " detected | misdetected |");
  std::puts("|---|---|---|---|---|---|---|---|---|---|");
  for (std::size_t n : {1, 2, 3, 5, 10, 30, 100, 1000, 20000}) {
    Row demo, list, surnames;
    const auto demoEntries = Demo(n);
    for (unsigned char k : ShiftCandidates) {
      demo.Add(Stored(demoEntries, k), k);
      for (int seed = 0; seed < (n >= 1000 ? 3 : 200); ++seed) {
        list.Add(Stored(RandomList(n, random), k), k);
        surnames.Add(Stored(Surnames(n, random), k), k);
      }
    }
    PrintReal("demo", n, demo);
    PrintReal("random", n, list);
    PrintReal("letters", n, surnames);
  }

  std::puts("\nInputs that cannot be told:\n");
  std::puts("| input | runs | judged | max best share | max lead | detected |");
  std::puts("|---|---|---|---|---|---|");
  Row word;
  for (const char* w : {"\xD2\xCE\xD8", "\xC0\xC7\xC8\xC7", "\xC0", "245", "A", "\xCD\xCE\xD0\xC1\xCE\xC5\xC2"}) {
    for (unsigned char k : ShiftCandidates) word.Add(Stored({w}, k), -1);
  }
  PrintOdd("one short word (1-7 letters/digits)", word);
  Row repeated;
  for (int b = 1; b < 256; ++b) {
    for (std::size_t len : {1, 100, 100000}) repeated.Add(std::string(len, char(b)), -1);
  }
  PrintOdd("one byte repeated (every value)", repeated);
  for (std::size_t size : {16, 64, 256, 4096, 1 << 20}) {
    Row bytes;
    std::string sample(size, '\0');
    for (int seed = 0; seed < (size >= 4096 ? 50 : 2000); ++seed) {
      for (char& c : sample) c = static_cast<char>(random());
      bytes.Add(sample, -1);
    }
    const std::string label = "random bytes, " + std::to_string(size);
    PrintOdd(label.c_str(), bytes);
  }
}
