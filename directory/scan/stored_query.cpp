#include "directory/scan/stored_query.h"

#include "directory/query/query_words.h"
#include "directory/query/typos.h"
#include "directory/scan/needles.h"
#include "directory/scan/similar_words.h"
#include "directory/scan/typo_words.h"

namespace velmorin {

StoredQuery::StoredQuery(const PreparedQuery& query, unsigned char shift)
    : query_(query), shift_(shift), words_(std::make_unique<Word[]>(query.readings().size())) {}

const std::vector<Finder>& StoredQuery::SimilarReadings(std::size_t i) const {
  Word& w = words_[i];
  std::call_once(w.similarOnce, [&] {
    for (std::string& s : StoredReadings(query_.Read(i), shift_)) w.similar.emplace_back(std::move(s));
  });
  return w.similar;
}

const TypoWord& StoredQuery::Typo(std::size_t i) const {
  Word& w = words_[i];
  std::call_once(w.typoOnce, [&] {
    for (const std::string& text : TypoReadings(query_.Read(i))) {
      std::string stored = StoredWords({text}, shift_).front();
      if (InNoRecord(stored)) continue;
      if (!ForgivesTypo(text)) {
        w.typo.exact.emplace_back(std::move(stored));
        continue;
      }
      const std::vector<std::string> pieces = TypoPieces(stored);
      w.typo.typo.push_back(TypoReading{std::move(stored), {Finder(pieces[0])}, {Finder(pieces[1])}});
    }
  });
  return w.typo;
}

// Reversed, a typo is still one typo, so the stored reading is sought in the stored record.
// A text with one typo from it starts with its start piece or ends with its end piece; so
// from each place of either, the text of the reading's length, one less or one more.
bool TypoReading::Within(std::string_view record) const {
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  for (const Finder& f : starts) {
    for (const char* p = begin; (p = f.Find(p, end)) != nullptr; ++p) {
      if (OneEditFrom(stored, p, static_cast<std::size_t>(end - p))) return true;
    }
  }
  for (const Finder& f : ends) {
    for (const char* p = begin; (p = f.Find(p, end)) != nullptr; ++p) {
      const char* const to = p + f.size();
      if (OneEditTo(stored, to, static_cast<std::size_t>(to - begin))) return true;
    }
  }
  return false;
}

}  // namespace velmorin
