#include "directory/text/shift.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"

namespace velmorin {
namespace {

// What a character is, for the steps between neighbours: Boundary stands for a separator,
// Rare for lower case, Latin and unusual marks, Odd for controls and signs entries never hold.
enum Kind { Boundary, Blank, Digit, Vowel, Consonant, Mark, Rare, Odd, Kinds };

// The share, in per cent, of each capital from А to Я in Cyrillic text.
constexpr double CyrillicFrequency[32] = {8.0, 1.6, 4.5, 1.7,  3.0,  8.5, 0.9, 1.6, 7.4, 1.2, 3.5,
                                          4.4, 3.2, 6.7, 11.0, 2.8,  4.7, 5.5, 6.3, 2.6, 0.3, 1.0,
                                          0.5, 1.4, 0.7, 0.4,  0.04, 1.9, 1.7, 0.3, 0.6, 2.0};
constexpr std::u32string_view Vowels = U"АЕИОУЫЭЮЯЁЎ";
// The frequencies count for less than they would in prose: names and streets follow them
// loosely, and a list whose letters do not follow them would otherwise be read confidently
// with a shift one off.
constexpr double LetterWeight = 0.5;

// How likely each kind is to follow each other in a directory entry, in display order: digits
// in groups, letters mixing vowels and consonants, one blank between words, marks beside
// them but seldom two in a row, and no blank at either end of a record. Rows need not sum to
// one exactly: only differences between readings count.
constexpr double Step[Kinds][Kinds] = {
    //            Boundary Blank  Digit  Vowel  Conson  Mark   Rare   Odd
    /* Boundary */ {0.01, 0.002, 0.35, 0.10, 0.35, 0.10, 0.04, 0.001},
    /* Blank    */ {0.002, 0.01, 0.30, 0.15, 0.40, 0.10, 0.03, 0.001},
    /* Digit    */ {0.04, 0.10, 0.75, 0.002, 0.005, 0.10, 0.003, 0.0005},
    /* Vowel    */ {0.10, 0.15, 0.003, 0.10, 0.55, 0.05, 0.01, 0.0005},
    /* Conson   */ {0.06, 0.08, 0.003, 0.50, 0.30, 0.04, 0.01, 0.0005},
    /* Mark     */ {0.10, 0.30, 0.35, 0.05, 0.15, 0.03, 0.02, 0.001},
    /* Rare     */ {0.10, 0.15, 0.05, 0.05, 0.10, 0.05, 0.50, 0.001},
    /* Odd      */ {0.10, 0.10, 0.10, 0.10, 0.10, 0.10, 0.10, 0.30},
};

// How often each mark stands among marks, in per cent.
constexpr struct {
  char32_t mark;
  double share;
} MarkShare[] = {{U'-', 30}, {U'.', 20}, {U',', 10}, {U'"', 10}, {U'(', 5},
                 {U')', 5},  {U'/', 5},  {U'+', 5},  {U'\'', 3}, {U'\u2116', 3}};

struct Model {
  std::array<bool, 256> text{};
  std::array<Kind, 256> kind{};
  std::array<double, 256> score{};  // of the character, given its kind
  std::array<std::array<double, Kinds>, Kinds> step{};
  std::array<bool, 256> cyrillicLetter{}, latinLetter{};

  Model() {
    for (int from = 0; from < Kinds; ++from) {
      for (int to = 0; to < Kinds; ++to) step[from][to] = std::log(Step[from][to]);
    }
    // Within vowels and within consonants, each letter's share, flattened by LetterWeight.
    double vowels = 0, consonants = 0;
    for (int i = 0; i < 32; ++i) {
      (Vowels.find(U'А' + i) != Vowels.npos ? vowels : consonants) += std::pow(CyrillicFrequency[i], LetterWeight);
    }
    std::array<bool, 256> capitals{};  // every capital the code page has
    for (int b = 0; b < 256; ++b) {
      const auto capital = UpperByte(static_cast<unsigned char>(b));
      if (capital != b) capitals[capital] = true;
    }
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const char32_t ch = UnicodeOf(byte);
      const bool lower = UpperByte(byte) != byte;
      const bool capital = capitals[b];
      Kind k = Odd;
      double s = std::log(0.01);  // controls, 0x7F, the undefined 0x98, signs entries never hold
      if (b == ' ') {
        k = Blank, s = 0.0;
      } else if (b >= '0' && b <= '9') {
        k = Digit, s = std::log(0.1);
      } else if (capital && ch >= U'А' && ch <= U'Я') {
        const bool vowel = Vowels.find(ch) != Vowels.npos;
        k = vowel ? Vowel : Consonant;
        s = std::log(std::pow(CyrillicFrequency[ch - U'А'], LetterWeight) / (vowel ? vowels : consonants));
      } else if (ch == U'Ё' || ch == U'Ў') {
        k = Vowel, s = std::log(0.01);
      } else if (ch == 0x00AB || ch == 0x00BB || (capital || lower || (ch > 0x20 && ch < 0x7F))) {
        k = Rare, s = std::log(0.01);  // « », lower case, Latin, other marks
      }
      for (const auto& m : MarkShare) {
        if (m.mark == ch) k = Mark, s = std::log(m.share / 100);
      }
      text[b] = k == Blank || k == Digit || k == Vowel || k == Consonant || k == Mark || (k == Rare && capital);
      kind[b] = k;
      score[b] = s;
      cyrillicLetter[b] = k == Vowel || k == Consonant;
      latinLetter[b] = b >= 'A' && b <= 'Z';
    }
  }
};

const Model& TheModel() {
  static const Model model;
  return model;
}

std::uint64_t NonSeparatorBytes(const ByteHistogram& histogram) {
  std::uint64_t total = 0;
  for (int b = 1; b < 256; ++b) total += histogram[b];
  return total;
}

std::uint64_t TextBytes(const ByteHistogram& histogram, unsigned char shift) {
  std::uint64_t count = 0;
  for (int b = 1; b < 256; ++b) {
    if (IsTextByte(static_cast<unsigned char>(b + shift))) count += histogram[b];
  }
  return count;
}

struct Pair {
  std::uint16_t bytes;  // previous << 8 | next, stored order
  std::uint32_t count;
};

// The score of reading the sample's bytes with shift, each on its own: where a reading's
// score starts, before its pairs. Every term is a log-likelihood, so none is above 0, and a
// score only falls as pairs are added: what a reading has so far bounds what it ends with.
double ByteScore(const ByteHistogram& histogram, unsigned char shift) {
  const Model& m = TheModel();
  double score = 0;
  for (int b = 1; b < 256; ++b) {
    if (histogram[b] != 0) score += static_cast<double>(histogram[b]) * m.score[static_cast<unsigned char>(b + shift)];
  }
  return score;
}

// Adds the pairs [from, to) to the score of reading the sample with shift.
double AddPairs(double score, const Pair* from, const Pair* to, unsigned char shift) {
  const Model& m = TheModel();
  const auto kind = [&](unsigned char stored) {
    return stored == 0 ? Boundary : m.kind[static_cast<unsigned char>(stored + shift)];
  };
  for (const Pair* p = from; p != to; ++p) {
    // Stored bytes stand in reverse: the stored pair (a, b) is b then a on the screen.
    score +=
        m.step[kind(static_cast<unsigned char>(p->bytes))][kind(static_cast<unsigned char>(p->bytes >> 8))] * p->count;
  }
  return score;
}

}  // namespace

ShiftSample::ShiftSample() : pairs_(static_cast<std::uint32_t*>(std::calloc(1 << 16, sizeof(std::uint32_t)))) {
  if (!pairs_) throw std::bad_alloc();
}

void ShiftSample::Free::operator()(std::uint32_t* p) const noexcept { std::free(p); }

void ShiftSample::Add(std::string_view bytes) {
  counted_ = false;
  // Two runs at once, the halves of the piece, into the same table: a count waits on the one
  // before it in its own run only (the second half's first pair is its first byte and the byte
  // before it, as in one run); an odd last byte goes alone. One store a byte and no more: that
  // is what the count costs, so the rows in use are found afterwards, in Tally.
  std::uint32_t* pairs = pairs_.get();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size(), half = n / 2;
  if (half > 0) {
    const unsigned char* q = p + half;
    unsigned last0 = last_, last1 = q[-1];
    for (std::size_t i = 0; i < half; ++i) {
      const unsigned x0 = p[i], x1 = q[i];
      ++pairs[last0 << 8 | x0];
      ++pairs[last1 << 8 | x1];
      last0 = x0;
      last1 = x1;
    }
  }
  unsigned last = half > 0 ? p[2 * half - 1] : last_;
  for (std::size_t i = 2 * half; i < n; ++i) {
    ++pairs[last << 8 | p[i]];
    last = p[i];
  }
  last_ = static_cast<unsigned char>(last);
}

void ShiftSample::Tally() const {
  // Every byte added is the second of one pair: its count is its column's sum. The pairs are
  // one chain, from the separator before the sample through every byte of it, so the rows in
  // use are found by following it from row 0: only they are read, and the pages of the rows
  // never written stay untouched (a fresh page costs more to read than the count of a piece).
  if (counted_) return;
  bytes_.fill(0);
  rows_.fill(false);
  const std::uint32_t* pairs = pairs_.get();
  std::array<bool, 256> seen{};
  std::array<unsigned char, 256> next{};  // the rows still to read
  std::size_t toRead = 0;
  next[toRead++] = 0;
  seen[0] = true;
  while (toRead > 0) {
    const unsigned first = next[--toRead];
    const std::uint32_t* row = pairs + (first << 8);
    for (unsigned b = 0; b < 256; ++b) {
      if (row[b] == 0) continue;
      rows_[first] = true;
      bytes_[b] += row[b];
      if (!seen[b]) seen[b] = true, next[toRead++] = static_cast<unsigned char>(b);
    }
  }
  counted_ = true;
}

const ByteHistogram& ShiftSample::bytes() const {
  Tally();
  return bytes_;
}

bool ShiftSample::Row(unsigned char previous) const {
  Tally();
  return rows_[previous];
}

bool IsTextByte(unsigned char byte) { return TheModel().text[byte]; }

double TextShare(const ByteHistogram& histogram, unsigned char shift) {
  const std::uint64_t total = NonSeparatorBytes(histogram);
  return total == 0 ? 0.0 : static_cast<double>(TextBytes(histogram, shift)) / static_cast<double>(total);
}

bool ShiftSampleThin(const ByteHistogram& histogram) {
  const std::uint64_t total = NonSeparatorBytes(histogram);
  int distinct = 0;
  std::uint64_t most = 0;
  for (int b = 1; b < 256; ++b) distinct += histogram[b] != 0, most = std::max(most, histogram[b]);
  return distinct < MinDistinctBytes || total < MinShiftSample ||
         static_cast<double>(most) > MaxOneByteShare * static_cast<double>(total);
}

ShiftGuess DetectShift(const ShiftSample& sample) {
  const ByteHistogram& histogram = sample.bytes();
  ShiftGuess guess{CodecShift, false, CodecShift, 0.0, CodecShift, 0.0, NonSeparatorBytes(histogram), {}, 0, {}};
  if (guess.sampleBytes == 0) return guess;
  const Model& m = TheModel();
  std::vector<Pair> pairs;
  pairs.reserve(1024);
  const std::uint32_t* counts = sample.pairs();
  for (unsigned first = 0; first < 256; ++first) {
    if (!sample.Row(static_cast<unsigned char>(first))) continue;  // a row of zeros
    for (unsigned i = first << 8; i < (first + 1) << 8; ++i) {
      if (counts[i] != 0) pairs.push_back({static_cast<std::uint16_t>(i), counts[i]});
    }
  }
  const auto total = static_cast<double>(guess.sampleBytes);
  constexpr std::size_t N = ShiftCandidates.size();
  constexpr std::size_t Default = 4;
  static_assert(ShiftCandidates[Default] == CodecShift);
  std::array<bool, N> plausible{};
  // Pairs scored of each reading: all of them, or it was dropped that far in.
  std::array<std::size_t, N> scored{};
  std::array<bool, N> finished{};
  std::array<std::uint64_t, N> text{};
  for (std::size_t i = 0; i < N; ++i) text[i] = TextBytes(histogram, ShiftCandidates[i]);
  const auto finish = [&](std::size_t i) {
    if (finished[i]) return;
    const unsigned char k = ShiftCandidates[i];
    guess.scores[i] = AddPairs(guess.scores[i], pairs.data() + scored[i], pairs.data() + pairs.size(), k);
    scored[i] = pairs.size();
    finished[i] = true;
    plausible[i] = guess.scores[i] / total >= MinPlausibleScore && static_cast<double>(text[i]) >= MinTextShare * total;
    if (k == CodecShift && plausible[i]) guess.scores[i] += CodecShiftHeadStart;
  };
  for (std::size_t i = 0; i < N; ++i) guess.scores[i] = ByteScore(histogram, ShiftCandidates[i]);
  // The rivals: the readings that decode (nearly) the most text. The others lose on their bytes.
  finish(Default);
  const std::uint64_t most = *std::max_element(text.begin(), text.end());
  const auto slack = static_cast<std::uint64_t>(TextShareTolerance * total);
  std::array<bool, N> rival{};
  for (std::size_t i = 0; i < N; ++i) {
    rival[i] = text[i] + slack >= most;
  }
  // Only the best two rivals decide a verdict that is told, so a reading is scored in full
  // only while it can still be one of them: in the order of its bytes' score (the likely best
  // first), and dropped as soon as what it has so far, CodecShift's head start included, falls
  // below the second best full score. Its score then stays where it was dropped.
  std::array<std::size_t, N> order{};
  std::size_t rivals = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (rival[i]) order[rivals++] = i;
  }
  const auto byScore = [&](std::size_t x, std::size_t y) { return guess.scores[x] > guess.scores[y]; };
  std::stable_sort(order.begin(), order.begin() + rivals, byScore);
  constexpr std::size_t Stride = 16;  // pairs scored between two looks at the bound
  double firstScore = -HUGE_VAL, secondScore = -HUGE_VAL;
  for (std::size_t r = 0; r < rivals; ++r) {
    const std::size_t i = order[r];
    const unsigned char k = ShiftCandidates[i];
    while (!finished[i] && scored[i] < pairs.size() && guess.scores[i] >= secondScore) {
      const std::size_t to = std::min(pairs.size(), scored[i] + Stride);
      guess.scores[i] = AddPairs(guess.scores[i], pairs.data() + scored[i], pairs.data() + to, k);
      scored[i] = to;
    }
    if (!finished[i] && guess.scores[i] < secondScore) continue;
    finish(i);
    if (guess.scores[i] > firstScore) {
      secondScore = firstScore, firstScore = guess.scores[i];
    } else if (guess.scores[i] > secondScore) {
      secondScore = guess.scores[i];
    }
  }
  // Dropped readings score below the second best, so they change neither of the two.
  std::size_t best = order[0];
  for (std::size_t r = 0; r < rivals; ++r) {
    if (guess.scores[order[r]] > guess.scores[best]) best = order[r];
  }
  // The runner-up: the next rival, or when there is none, the reading with the most text.
  std::size_t second = N;
  for (std::size_t r = 0; r < rivals; ++r) {
    const std::size_t i = order[r];
    if (i != best && (second == N || guess.scores[i] > guess.scores[second])) second = i;
  }
  if (second == N) {
    for (std::size_t i = 0; i < N; ++i) {
      if (i != best && (second == N || text[i] > text[second])) second = i;
    }
  }
  guess.best = ShiftCandidates[best];
  guess.runnerUp = ShiftCandidates[second];
  guess.bestShare = static_cast<double>(text[best]) / total;
  guess.runnerUpShare = static_cast<double>(text[second]) / total;
  // How far the best must lead a rival: the tie, and the bias of every byte it reads as a
  // Cyrillic letter where the rival reads a Latin one.
  const double tie = ShiftTie + ShiftTiePerByte * total;
  // How far the reading leader must lead the reading other before the lead is evidence: the
  // tie, and what leader owes to reading otherwise (as Cyrillic letters, digits, marks) the
  // bytes other reads as Latin letters, which the model counts among the rare characters.
  const auto neededOver = [&](std::size_t leader, std::size_t other) {
    const int lift = static_cast<int>(ShiftCandidates[other]) - static_cast<int>(ShiftCandidates[leader]);
    const unsigned char k = ShiftCandidates[leader];
    std::array<bool, 256> swapped{};  // stored bytes other reads as Latin letters
    bool any = false;
    double bias = 0;
    for (int b = 1; b < 256; ++b) {
      if (histogram[b] == 0) continue;
      const auto shown = static_cast<unsigned char>(b + k);
      if (!m.cyrillicLetter[shown] || !m.latinLetter[static_cast<unsigned char>(shown + lift)]) continue;
      swapped[b] = any = true;
      bias += static_cast<double>(histogram[b]) * (m.score[shown] - m.score['A']);
    }
    if (!any) return tie;
    // That is what the best gains over its own reading with those bytes as Latin letters: their
    // scores, and each step into or out of them beside a neighbour both readings read alike (a
    // separator, a blank, a digit); where the rival reads the neighbour otherwise, the
    // difference is evidence, not the script's bias.
    const auto kind = [&](unsigned char stored, unsigned char shift) {
      return stored == 0 ? Boundary : m.kind[static_cast<unsigned char>(stored + shift)];
    };
    const auto rivalShift = ShiftCandidates[other];
    for (const Pair& p : pairs) {
      const auto first = static_cast<unsigned char>(p.bytes), second = static_cast<unsigned char>(p.bytes >> 8);
      if (!swapped[first] && !swapped[second]) continue;
      const Kind from = kind(first, k), to = kind(second, k);
      double gain = 0;
      if (swapped[first] && swapped[second]) {
        gain = m.step[from][to] - m.step[Rare][Rare];
      } else if (swapped[second] && from == kind(first, rivalShift)) {
        gain = m.step[from][to] - m.step[from][Rare];
      } else if (swapped[first] && to == kind(second, rivalShift)) {
        gain = m.step[from][to] - m.step[Rare][to];
      }
      bias += static_cast<double>(p.count) * gain;
    }
    return tie + std::max(0.0, bias);
  };
  const auto needed = [&](std::size_t rival) { return neededOver(best, rival); };
  guess.thin = ShiftSampleThin(histogram);
  // Never a winner that decodes less text than a plausible CodecShift: the file is read with that.
  guess.detected = plausible[best] && !guess.thin && (!plausible[Default] || text[best] >= text[Default]);
  for (std::size_t r = 0; r < rivals && guess.detected; ++r) {
    const std::size_t i = order[r];
    if (i == best) continue;
    const double need = needed(i);
    // What a dropped reading has so far is no less than its full score, so a lead over it is
    // a lead over that; only a rival the best does not clear so is scored in full.
    if (guess.scores[best] - guess.scores[i] < need) finish(i);
    if (guess.scores[best] - guess.scores[i] < need) guess.detected = false;
  }
  // Nor may a reading that is no rival, for less text, read the sample clearly better than the
  // winner (bytes that are no entry, such as a run of one sign, turned into letters by a wrong
  // shift): the two then disagree, and the file is not told. Where the winner reads Latin
  // letters (more than 1 % of the sample), a lead over it may be the model's poor opinion of
  // Latin, which it scores as low as a control, so the text decides alone. Scored only as far
  // as that can still be so, from what its bytes alone score, which bounds its full score.
  std::uint64_t latin = 0;  // bytes the winner reads as Latin letters
  for (int b = 1; b < 256; ++b) {
    if (m.latinLetter[static_cast<unsigned char>(b + ShiftCandidates[best])]) latin += histogram[b];
  }
  const bool latinText = static_cast<double>(latin) > 0.01 * total;
  for (std::size_t i = 0; i < N && guess.detected && !latinText; ++i) {
    if (rival[i] || i == best) continue;
    const unsigned char k = ShiftCandidates[i];
    const double need = neededOver(i, best);
    while (!finished[i] && scored[i] < pairs.size() && guess.scores[i] - guess.scores[best] >= need) {
      const std::size_t to = std::min(pairs.size(), scored[i] + Stride);
      guess.scores[i] = AddPairs(guess.scores[i], pairs.data() + scored[i], pairs.data() + to, k);
      scored[i] = to;
    }
    if (guess.scores[i] - guess.scores[best] >= need) guess.detected = false;
  }
  if (guess.detected) {
    guess.shift = guess.best;
    return guess;
  }
  // Not told: every rival counts, so the dropped ones are scored in full.
  for (std::size_t r = 0; r < rivals; ++r) finish(order[r]);
  std::stable_sort(order.begin(), order.begin() + rivals, byScore);
  for (std::size_t r = 0; r < rivals; ++r) {
    const std::size_t i = order[r];
    if (plausible[i] && (guess.thin || i == best || guess.scores[best] - guess.scores[i] < needed(i)))
      guess.alike[guess.alikeCount++] = ShiftCandidates[i];
  }
  const auto end = guess.alike.begin() + static_cast<std::ptrdiff_t>(guess.alikeCount);
  guess.defaultAlike = std::find(guess.alike.begin(), end, CodecShift) != end;
  return guess;
}

void AddHead(ShiftSample& sample, std::string_view head) {
  head = head.substr(0, ShiftHeadSize);
  AddHead(sample, head.size(), [head](std::size_t offset, std::size_t length) { return head.substr(offset, length); });
}

void AddHead(ShiftSample& sample, std::size_t size,
             const std::function<std::string_view(std::size_t offset, std::size_t length)>& piece) {
  size = std::min(size, ShiftHeadSize);
  if (size <= ShiftHeadWhole) {
    sample.Add(piece(0, size));
    return;
  }
  // The first piece starts where the file does, at a record; the others after a separator.
  const std::size_t step = (size - ShiftPieceSize) / (ShiftHeadPieces - 1);
  const std::string_view first = piece(0, ShiftPieceSize);
  const std::size_t end = first.rfind('\0');
  if (end != std::string_view::npos) {
    sample.Add(first.substr(0, end + 1));
  } else if (!first.empty()) {
    sample.Add(first);  // inside a first record longer than the piece
    sample.Add(std::string_view("", 1));
  }
  for (std::size_t i = 1; i < ShiftHeadPieces; ++i) AddPiece(sample, piece(i * step, ShiftPieceSize));
}

void AddPiece(ShiftSample& sample, std::string_view piece) {
  const std::size_t first = piece.find('\0');
  const std::size_t last = piece.rfind('\0');
  if (first != last) {
    sample.Add(piece.substr(first + 1, last - first));
  } else if (piece.size() > 1) {
    // Inside a long record, or across the end of one: its bytes are the file's text all the
    // same. The separator closes the stretch, so the piece after starts as at a record.
    sample.Add(piece);
    if (piece.back() != '\0') sample.Add(std::string_view("", 1));
  }
}

std::vector<std::uint64_t> FarPieceOffsets(std::uint64_t size) {
  std::vector<std::uint64_t> offsets;
  if (size <= ShiftHeadSize + ShiftFarPieceSize) return offsets;
  const std::uint64_t rest = size - ShiftHeadSize - ShiftFarPieceSize;
  for (std::uint64_t i = 1; i <= ShiftFarPieces; ++i) offsets.push_back(ShiftHeadSize + rest * i / ShiftFarPieces);
  return offsets;
}

ShiftSample HeadSample(std::string_view head) {
  ShiftSample sample;
  AddHead(sample, head);
  return sample;
}

ShiftGuess DetectShift(std::string_view sample) {
  ShiftSample counts;
  counts.Add(sample);
  return DetectShift(counts);
}

}  // namespace velmorin
