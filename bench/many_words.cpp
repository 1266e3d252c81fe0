// Prints N distinct made-up words of Latin letters, one a line, the same each run: the similar
// search's query of many words, each with many readings, none in any entry of the demo.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long n = argc == 2 ? std::strtoul(argv[1], &end, 10) : 0;
  if (argc != 2 || end == argv[1] || *end != '\0') {
    std::fputs("usage: velmorin-many-words N\n", stderr);
    return 2;
  }
  // Letters that Latin readings read in several ways (Y, J, E, O, X, ...), 5 to 9 of them, so
  // every word forgives a typo too.
  constexpr std::string_view Letters = "ABDEGIJKLMNOPRSTUVXYZ";
  std::mt19937 random(27);
  std::unordered_set<std::string> seen;
  while (seen.size() < n) {
    std::string word;
    for (std::size_t k = 5 + random() % 5; k > 0; --k) word += Letters[random() % Letters.size()];
    if (seen.insert(word).second) std::printf("%s\n", word.c_str());
  }
  return 0;
}
