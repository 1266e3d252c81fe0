#include "directory/scan/typo_words.h"

#include <algorithm>

#include "directory/query/query_words.h"
#include "directory/query/typos.h"
#include "directory/scan/needles.h"
#include "directory/scan/record_matcher_impl.h"
#include "directory/text/codec.h"
#include "directory/text/codepage.h"

namespace velmorin {

bool MayHaveTypo(const Readings& readings, unsigned char shift) { return MayHaveTypo(PreparedQuery(readings), shift); }

bool MayHaveTypo(const PreparedQuery& query, unsigned char shift) {
  const Readings& readings = query.readings();
  bool longWord = false;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const WordReadings& word = readings[i];
    if (!word.digits.empty()) continue;
    if (MatchesNothing(word.texts.front(), shift)) return false;
    // A pending word is read only while no word so far forgives a typo, and not when its literal does.
    if (longWord || ForgivesTypo(word.texts.front())) {
      longWord = true;
      continue;
    }
    const std::vector<std::string>& texts = query.Read(i).texts;
    longWord = std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return ForgivesTypo(t); });
  }
  return longWord;
}

std::vector<std::string> TypoReadings(const WordReadings& word) {
  // The likeliest readings first, while their needles fit (the first always).
  std::vector<std::string> kept, needles;
  for (const std::string& text : word.texts) {
    std::vector<std::string> more = needles;
    if (ForgivesTypo(text)) {
      for (std::string& piece : TypoPieces(text)) more.push_back(std::move(piece));
    } else {
      more.push_back(text);
    }
    more = Minimal(std::move(more));
    // The shorter a piece, the more records hold it: each candidate it finds costs.
    std::size_t weight = 0;
    for (const std::string& needle : more) weight += needle.size() <= 2 ? 3 : needle.size() == 3 ? 2 : 1;
    if (weight > MaxTypoNeedles && !kept.empty()) break;
    needles = std::move(more);
    kept.push_back(text);
  }
  return kept;
}

std::vector<std::string> TypoPieces(std::string_view reading, std::size_t k) {
  if (k == SIZE_MAX) k = reading.size() / 2;
  return {std::string(reading.substr(0, k)), std::string(reading.substr(k + 1))};
}

namespace {

// What searching for the needles costs over the sample: one per hit, and for each needle one
// per KiB (measured on the 256 MiB demo: a needle's pass costs about as much as 250,000 hits of
// a common piece once the bytes about a hit are tested in one pass).
std::size_t Cost(const std::vector<Finder>& finders, std::string_view sample) {
  return CountHits(finders, sample) + finders.size() * (sample.size() / 1024);
}

// What a reading's text with one typo holds, in stored form (one typo stays one reversed).
// Split around letter k ([0, k), (k, n)): it starts with the first or ends with the second.
// Split sharing letter k ([0, k], [k, n)): the same, or the typo touched letter k: it starts
// with one of four spellings, the letter changed (any byte there), left out, or swapped with
// either neighbour. The choice whose needles cost least over the sample, the middle at a tie;
// the second kind only when shared.
void ChooseNeedles(const std::string& stored, std::string_view sample, bool shared, std::vector<Finder>& starts,
                   std::vector<Finder>& ends) {
  const std::size_t n = stored.size();
  std::size_t bestCost = SIZE_MAX;
  const auto consider = [&](std::vector<Finder> s, std::vector<Finder> e, bool middle) {
    std::vector<Finder> all = s;
    all.insert(all.end(), e.begin(), e.end());
    const std::size_t cost = Cost(all, sample);
    if (cost < bestCost || (cost == bestCost && middle)) {
      bestCost = cost;
      starts = std::move(s);
      ends = std::move(e);
    }
  };
  for (std::size_t k = 2; k + 3 <= n; ++k) {
    consider({Finder(stored.substr(0, k))}, {Finder(stored.substr(k + 1))}, k == n / 2);
  }
  for (std::size_t k = 1; shared && k + 2 <= n; ++k) {
    std::string left = stored.substr(0, k) + stored.substr(k + 1), before = stored, after = stored;
    std::swap(before[k - 1], before[k]);
    std::swap(after[k], after[k + 1]);
    std::vector<Finder> s = {Finder(stored.substr(0, k + 1)), Finder(stored, k), Finder(std::move(left))};
    if (before != stored) s.emplace_back(std::move(before));
    if (after != stored) s.emplace_back(std::move(after));
    consider(std::move(s), {Finder(stored.substr(k))}, false);
  }
}

}  // namespace

TypoWords::TypoWords(const StoredQuery& stored, std::string_view sample, std::size_t maxRecordSize)
    : WordsMatch(stored, maxRecordSize), words_(stored.size(), nullptr) {
  const unsigned char shift = stored.shift();
  // Made once; the copies the search in ranges makes for its threads share it.
  const auto chosen = std::make_shared<Chosen>();
  chosen_ = chosen;
  // Reserved, so that words_ may point into it as it grows.
  chosen->words.reserve(std::min(stored.size(), SampledWords));
  sample = sample.substr(0, std::min(sample.size(), LeadSample));
  std::vector<std::vector<Finder>> needles;  // each word's that may lead, in stored form
  needles.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const WordReadings& r = stored.word(i);
    std::vector<Finder>& mine = needles.emplace_back();
    if (!r.digits.empty()) continue;
    if (r.texts.front().find(UnmappableMark) != std::string::npos) return;  // in no record
    // Only the first SampledWords words may lead, so only theirs are weighed over the sample:
    // the others split in the middle, and a pending one is read when a record reaches it, so
    // a query of many words costs the sample and the setup no more.
    if (chosen->words.size() == SampledWords) {
      if (r.pending) {
        // Every reading keeps the literal's control bytes: the shift stores as a separator.
        if (r.texts.front().find(static_cast<char>(shift)) != std::string::npos) return;  // in no record
        continue;
      }
      const TypoWord& w = WordAt(i);
      if (w.exact.empty() && w.typo.empty()) return;  // this word is in no record, so neither is the query
      continue;
    }
    TypoWord& w = chosen->words.emplace_back(stored.Typo(i));
    words_[i] = &w;
    ++read_;
    mine = w.exact;
    // Readings share pieces, searched once: the word's needles split only around a letter, or
    // each reading's cheapest, whichever costs less over the sample all together.
    constexpr std::size_t SplitSample = 64 << 10;
    const std::string_view splitSample = sample.substr(0, std::min(sample.size(), SplitSample));
    std::vector<TypoReading> best;
    std::vector<Finder> bestNeedles;  // the chosen readings' starts and ends, each once
    std::size_t bestCost = SIZE_MAX;
    for (const bool shared : {false, true}) {
      std::vector<TypoReading> typo = w.typo;
      std::vector<Finder> all;
      for (TypoReading& reading : typo) {
        ChooseNeedles(reading.stored, splitSample, shared, reading.starts, reading.ends);
        for (const std::vector<Finder>* fs : {&reading.starts, &reading.ends}) {
          for (const Finder& f : *fs) {
            if (std::find(all.begin(), all.end(), f) == all.end()) all.push_back(f);
          }
        }
      }
      const std::size_t cost = Cost(all, splitSample);
      if (cost < bestCost) {
        bestCost = cost;
        best = std::move(typo);
        bestNeedles = std::move(all);
      }
    }
    w.typo = std::move(best);
    for (Finder& f : bestNeedles) {
      if (std::find(mine.begin(), mine.end(), f) == mine.end()) mine.push_back(std::move(f));
    }
    if (mine.empty()) return;  // this word is in no record, so neither is the query
  }
  // The lead: the word whose needles cost least over the sample; numbers never lead.
  std::size_t leastCost = SIZE_MAX;
  for (std::size_t i = 0; i < needles.size(); ++i) {
    if (needles[i].empty()) continue;
    const std::size_t cost = Cost(needles[i], sample);
    if (cost < leastCost) {
      leastCost = cost;
      leadWord_ = i;
    }
  }
  if (leastCost == SIZE_MAX) return;
  // The lead searches each piece and short reading of its word once, knowing what each is.
  std::vector<Finder> lead;
  const auto add = [&](const Finder& needle, Use use) {
    const auto at = std::find(lead.begin(), lead.end(), needle);
    if (at == lead.end()) {
      lead.push_back(needle);
      chosen->uses.push_back({use});
    } else {
      chosen->uses[static_cast<std::size_t>(at - lead.begin())].push_back(use);
    }
  };
  const TypoWord& w = *words_[leadWord_];
  for (const Finder& f : w.exact) add(f, Use{0, Use::Whole});
  for (std::size_t i = 0; i < w.typo.size(); ++i) {
    for (const Finder& f : w.typo[i].starts) add(f, Use{i, Use::Start});
    for (const Finder& f : w.typo[i].ends) add(f, Use{i, Use::End});
  }
  set_ = NeedleSetLead(lead);
}

// Whether the lead word may stand about a hit: a typo reading of length n starts at a hit of
// one of its starts, or ends where one of its ends does, as n, n - 1 or n + 1 bytes. Every
// needle found at the hit is asked, not only the longest the lead reports. Bytes not held yet,
// or no longer, leave it to the record test.
bool TypoWords::MayStandAt(const RollingWindow& window, const char* hit, const char* end) const {
  const char* const held = window.At(window.origin());
  const TypoWord& w = *words_[leadWord_];
  const std::vector<std::vector<Use>>& uses = chosen_->uses;
  const auto stands = [&](std::size_t i) {
    for (const Use& use : uses[i]) {
      if (use.kind == Use::Whole) return true;
      const TypoReading& r = w.typo[use.reading];
      const std::size_t longest = r.stored.size() + 1;
      if (use.kind == Use::Start) {
        const auto avail = static_cast<std::size_t>(end - hit);
        if (avail < longest || OneEditFrom(r.stored, hit, avail)) return true;
      } else {
        const char* const to = hit + set_.set().finder(i).size();
        const auto avail = static_cast<std::size_t>(to - held);
        if (avail < longest || OneEditTo(r.stored, to, avail)) return true;
      }
    }
    return false;
  };
  if (stands(set_.set().hitIndex())) return true;
  for (std::size_t i = 0; i < set_.set().size(); ++i) {
    const Finder& f = set_.set().finder(i);
    if (i == set_.set().hitIndex() || f.needle()[0] != *hit || static_cast<std::size_t>(end - hit) < f.size()) continue;
    if (f.At(hit) && stands(i)) return true;
  }
  return false;
}

const char* TypoWords::Find(const RollingWindow& window, const char* begin, const char* end) {
  for (const char* p = begin;;) {
    const char* const hit = set_.Find(window, p, end);
    if (hit == nullptr || MayStandAt(window, hit, end)) return hit;
    p = hit + 1;
  }
}

bool TypoWords::Holds(std::string_view record) {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (!stored_->word(i).digits.empty()) continue;
    const TypoWord& w = WordAt(i);
    const bool found = std::any_of(w.exact.begin(), w.exact.end(), [&](const Finder& f) { return f.In(record); }) ||
                       std::any_of(w.typo.begin(), w.typo.end(), [&](const TypoReading& r) { return r.Within(record); });
    if (!found) return false;
  }
  return NumbersIn(record);
}

template class BasicRecordMatcher<TypoWords>;

}  // namespace velmorin
