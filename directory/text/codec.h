#pragma once
// The directory file's record format: stored form <-> display form.

#include <cstddef>
#include <string>
#include <string_view>

namespace velmorin {

/// The data file's fixed name, looked up in the working directory.
inline constexpr std::string_view DirectoryFileName = "velmorin.tel";
/// Ends every stored record.
inline constexpr char RecordSeparator = '\0';
/// The amount by which every stored byte is lowered; never occurs in an entry or a query.
inline constexpr unsigned char CodecShift = 0x05;

/// Stored form of a text: upper-cased, reversed, every byte lowered by CodecShift.
std::string EncodeWord(std::string_view text);
/// EncodeWord with the shift a file was written with.
std::string EncodeWord(std::string_view text, unsigned char shift);
/// Display form of a stored record: reversed, every byte raised by CodecShift.
std::string DecodeRecord(std::string_view stored);
/// DecodeRecord with the shift a file was written with.
std::string DecodeRecord(std::string_view stored, unsigned char shift);

/// The one plain decode loop: out[i] = stored[size - 1 - i] + shift, for out of size bytes.
inline void DecodeStored(const char* stored, std::size_t size, char* out, unsigned char shift) {
  for (std::size_t i = 0; i < size; ++i) {
    out[i] = static_cast<char>(static_cast<unsigned char>(stored[size - 1 - i]) + shift);
  }
}

}  // namespace velmorin
