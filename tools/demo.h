#pragma once
// A made-up city directory, the same for the same size, for demos, tests and benchmarks.

#include <cstdint>
#include <functional>
#include <string_view>

namespace velmorin {

/// Calls take(entry) for each of count fictional entries (Windows-1251, upper case):
/// phone number, surname, first name, street, house and flat.
void DemoEntries(std::uint64_t count, const std::function<void(std::string_view entry)>& take);

}  // namespace velmorin
