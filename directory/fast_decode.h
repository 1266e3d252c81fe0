#pragma once
// DecodeRecord into a caller's buffer at vector speed: the scan decodes every reported record.

#include <cstddef>
#include <string_view>

namespace velmorin {

/// Writes DecodeRecord(stored) to out[0, stored.size()), with AVX2 when the CPU has it.
void DecodeRecordTo(std::string_view stored, char* out, bool allowSimd = true);

}  // namespace velmorin
