#include "directory/query/keyboard.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "directory/text/codepage.h"

namespace velmorin {
namespace {

// Key by key: the characters of the US layout (upper-cased, as the query comes) and those of
// the standard Russian layout on the same keys, unshifted then shifted.
constexpr std::string_view LatinKeys = "`1234567890-=QWERTYUIOP[]\\ASDFGHJKL;'ZXCVBNM,./~!@#$%^&*()_+{}|:\"<>?";
constexpr std::string_view RussianKeys = "Ё1234567890-=ЙЦУКЕНГШЩЗХЪ\\ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ.Ё!\"№;%:?*()_+ХЪ/ЖЭБЮ,";

const std::array<char, 256>& KeyboardTable() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    const std::string russian = *Utf8ToCp1251(RussianKeys);
    for (std::size_t i = 0; i < LatinKeys.size(); ++i) {
      t[static_cast<unsigned char>(LatinKeys[i])] = russian[i];
    }
    return t;
  }();
  return table;
}

}  // namespace

char RussianKeyFor(char latin) { return KeyboardTable()[UpperByte(static_cast<unsigned char>(latin))]; }

}  // namespace velmorin
