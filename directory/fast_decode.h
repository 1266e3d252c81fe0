#pragma once
// DecodeRecord into a caller's buffer at vector speed: the scan decodes every reported record.

#include <cstddef>
#include <string_view>

namespace velmorin {

/// Writes DecodeRecord(stored) to out[0, stored.size()), with AVX2 when the CPU has it.
void DecodeRecordTo(std::string_view stored, char* out, bool allowSimd = true);

/// A decoder of stored records: out[i] = stored[size - 1 - i] + CodecShift.
using RecordDecoder = void (*)(const char* stored, std::size_t size, char* out);
/// The fastest decoder for this CPU, chosen once by a caller that decodes many records.
RecordDecoder BestRecordDecoder();

}  // namespace velmorin
