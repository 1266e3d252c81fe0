#include "directory/scan/similar_words.h"

#include <algorithm>
#include <cstring>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/base/avx2.h"
#include "directory/scan/needles.h"
#include "directory/scan/record_matcher_impl.h"
#include "directory/query/query_words.h"
#include "directory/query/telephone_numbers.h"

namespace velmorin {
namespace {

// The lead is chosen by an estimate of its cost over the sample: two per hit (a candidate
// record found, cut out and tested for every reading), and for each reading searched, one per
// this many bytes (a pass of the vector finder over cached bytes costs about half a candidate
// per 2 KiB: measured on the 256 MiB demo, Toshyrov's four needles of no hit beat two of a
// common piece, ТОШ).
constexpr std::size_t BytesPerCandidate = 2048;

// What searching for the needles costs over the sample, in candidates.
std::size_t Cost(const std::vector<Finder>& needles, std::string_view sample) {
  return 2 * CountHits(needles, sample) + needles.size() * (sample.size() / BytesPerCandidate);
}

}  // namespace

std::vector<std::string> LeadNeedles(const WordReadings& word, unsigned char shift, std::string_view sample,
                                     bool& whole) {
  // Readings of one length that differ only in letters people confuse (Е Ё Э; О У Ў; И Й Ы
  // and the signs) form a group, searched by a window of places where they differ little:
  // one search for each different text the readings have there, rather than one per reading.
  static const std::string Letters = *Utf8ToCp1251("ЁЭЎОЙЫЬЪ"), Keys = *Utf8ToCp1251("ЕЕУУИИИИ");
  const auto key = [&](std::string text) {
    for (char& c : text) {
      if (const std::size_t at = Letters.find(c); at != std::string::npos) c = Keys[at];
    }
    return text;
  };
  std::vector<std::vector<std::string>> groups;
  std::vector<std::string> keys;
  for (const std::string& text : word.texts) {
    if (InNoRecord(StoredWords({text}, shift).front())) continue;
    const std::string k = key(text);
    const auto at = std::find(keys.begin(), keys.end(), k);
    if (at == keys.end()) {
      keys.push_back(k);
      groups.push_back({text});
    } else {
      groups[static_cast<std::size_t>(at - keys.begin())].push_back(text);
    }
  }
  whole = true;
  std::vector<std::string> needles;
  for (const auto& group : groups) {
    // The group's texts over the window [at, at + size), each once.
    const auto windowOf = [&](std::size_t at, std::size_t size) {
      std::vector<std::string> texts;
      for (const std::string& g : group) {
        std::string part = g.substr(at, size);
        if (std::find(texts.begin(), texts.end(), part) == texts.end()) texts.push_back(std::move(part));
      }
      return texts;
    };
    const std::size_t length = group.front().size();
    std::vector<std::vector<std::string>> choices = {windowOf(0, length)};  // the readings whole
    // For each bound on the searches, the longest window within it (a word this long is no
    // name: its readings are searched whole).
    constexpr std::size_t MaxWindowWord = 64;
    for (std::size_t most = 1; group.size() > 1 && length <= MaxWindowWord && most < group.size(); most *= 2) {
      bool done = false;
      for (std::size_t size = length - 1; size > 0 && !done; --size) {
        for (std::size_t at = 0; at + size <= length && !done; ++at) {
          std::vector<std::string> texts = windowOf(at, size);
          if (texts.size() > most) continue;
          if (std::find(choices.begin(), choices.end(), texts) == choices.end()) choices.push_back(std::move(texts));
          done = true;
        }
      }
    }
    // The choice that costs least over the sample.
    std::size_t best = 0, bestCost = SIZE_MAX;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      std::vector<Finder> finders;
      for (const std::string& stored : StoredWords(choices[i], shift)) finders.emplace_back(stored);
      const std::size_t cost = Cost(finders, sample);
      if (cost < bestCost) {
        bestCost = cost;
        best = i;
      }
    }
    whole = whole && best == 0;
    needles.insert(needles.end(), choices[best].begin(), choices[best].end());
  }
  return Minimal(StoredWords(needles, shift));
}

std::vector<std::string> StoredReadings(const WordReadings& word, unsigned char shift) {
  std::vector<std::string> stored = StoredWords(word.texts, shift);
  // A reading with a separator in stored form is in no record.
  std::erase_if(stored, InNoRecord);
  return Minimal(std::move(stored));
}

NumberLead::NumberLead(const WordReadings& number, unsigned char shift) : avx2_(simd::Avx2Supported()) {
  reversed_.assign(number.digits.rbegin(), number.digits.rend());
  for (char& c : reversed_) c = static_cast<char>(static_cast<unsigned char>(c) - shift);
  constexpr std::string_view Skipped = "-.() ";
  static_assert(Skipped.size() == simd::AnchorBytes::Skipped);
  anchor_.first = reversed_[0];
  anchor_.second = reversed_[1];  // a number has at least MinNumberDigits digits
  for (std::size_t i = 0; i < Skipped.size(); ++i) {
    const auto stored = static_cast<unsigned char>(static_cast<unsigned char>(Skipped[i]) - shift);
    skipped_[stored] = true;
    anchor_.skipped[i] = static_cast<char>(stored);
  }
}

// The stored record runs backwards, so from the number's last digit on the digits before it
// follow, in the order of reversed_, with joiners and blanks between them. A walk passes at
// most MaxNumberDigits digits, so a byte is walked over from at most that many places.
bool NumberLead::MayMatch(const unsigned char* p, const unsigned char* end) const {
  std::size_t matched = 1;
  while (matched < reversed_.size()) {
    while (p < end && skipped_[*p]) ++p;
    if (p == end) return true;  // the rest is not taken yet: let the record test tell
    if (*p != static_cast<unsigned char>(reversed_[matched])) break;
    ++matched;
    ++p;
  }
  // All of the number, or its last 7 digits: an entry's local number that it ends with.
  return matched == reversed_.size() || matched >= LocalNumberDigits;
}

const char* NumberLead::Find(const char* begin, const char* end) const {
  const auto* const e = reinterpret_cast<const unsigned char*>(end);
  const char* p = begin;
  while (p < end) {
    // Whole vectors first, their loads inside the range: the kernel passes over most places
    // of the last digit by the byte or two after it.
    const std::size_t whole = end - p >= 34 ? static_cast<std::size_t>(end - p - 2) / 32 * 32 : 0;
    const char* hit;
    if (avx2_ && whole > 0) {
      hit = simd::FindAnchorAvx2(p, p + whole, anchor_);
      if (hit == nullptr) {
        p += whole;
        continue;
      }
    } else {
      hit = static_cast<const char*>(std::memchr(p, reversed_.front(), static_cast<std::size_t>(end - p)));
      if (hit == nullptr) return nullptr;
    }
    if (MayMatch(reinterpret_cast<const unsigned char*>(hit) + 1, e)) return hit;
    p = hit + 1;
  }
  return nullptr;
}

SimilarWords::SimilarWords(const StoredQuery& stored, std::string_view sample, std::size_t maxRecordSize)
    : WordsMatch(stored, maxRecordSize), readings_(stored.size(), nullptr) {
  const unsigned char shift = stored.shift();
  // The first SampledWords words may lead: read now. A pending word after them is read when a
  // record reaches it, so a query of many words costs what its lead finds.
  std::vector<std::pair<std::size_t, const WordReadings*>> mayLead;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const WordReadings& r = stored.word(i);
    if (!r.digits.empty()) continue;
    if (r.pending && mayLead.size() == SampledWords) {
      // Every reading keeps the literal's control bytes: the shift stores as a separator.
      if (r.texts.front().find(static_cast<char>(shift)) != std::string::npos) return;  // in no record
      continue;
    }
    if (ReadingsOf(i).empty()) return;  // this word is in no record, so neither is the query
    if (mayLead.size() < SampledWords) mayLead.emplace_back(i, &stored.query().Read(i));
  }
  if (stored.size() == 0) return;

  // The lead: the word whose needles cost least over the sample; a number only when no word
  // is there, since nearly every entry holds each of its digits. Chosen once for a sample.
  sample = sample.substr(0, std::min(sample.size(), LeadSample));
  const StoredQuery::SimilarLead lead = stored.LeadFor(sample, [&] {
    StoredQuery::SimilarLead best;
    std::size_t bestCost = SIZE_MAX;
    for (const auto& [i, read] : mayLead) {
      bool whole = true;
      std::vector<std::string> needles = LeadNeedles(*read, shift, sample, whole);
      const std::size_t cost = Cost(std::vector<Finder>(needles.begin(), needles.end()), sample);
      if (cost < bestCost) {
        bestCost = cost;
        best = {i, whole, std::move(needles)};
      }
    }
    return best;
  });
  if (!lead.needles.empty()) {
    leadWord_ = lead.word;
    leadWhole_ = lead.whole;
    set_ = NeedleSetLead(lead.needles);
    lead_ = Lead::Readings;
    return;
  }
  // Only numbers: the longest leads, its last digit being the rarest start of a match.
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored.word(i).digits.size() > stored.word(leadWord_).digits.size()) leadWord_ = i;
  }
  number_.emplace(stored.word(leadWord_), shift);
  lead_ = Lead::Number;
}

bool SimilarWords::LeadSeeks(const Finder& needle) const {
  if (lead_ != Lead::Readings) return false;
  for (std::size_t i = 0; i < set_.set().size(); ++i) {
    if (set_.set().finder(i) == needle) return true;
  }
  return false;
}

bool SimilarWords::Holds(std::string_view record, bool leadHit) {
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    if (!stored_->word(i).digits.empty()) continue;
    // The lead's hit is one of its readings, inside the record, unless it is a part.
    if (leadHit && i == leadWord_ && lead_ == Lead::Readings && leadWhole_) continue;
    const std::vector<Finder>& readings = ReadingsOf(i);
    if (std::none_of(readings.begin(), readings.end(), [&](const Finder& f) { return f.In(record); })) return false;
  }
  return NumbersIn(record);
}

template class BasicRecordMatcher<SimilarWords>;

}  // namespace velmorin
