#pragma once
// What a search reads of a file to tell its shift by (DetectShift, text/shift.h): its head,
// pieces spread through the rest, and more when that is too thin to tell; every read asked of
// the caller first, so a stop ends the sample before its next read.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "directory/base/sink.h"
#include "directory/io/byte_source.h"
#include "directory/text/shift.h"
#include "directory/text/start_check.h"

namespace velmorin {

/// Asked before each read the sample makes: false stops it there, and nothing more is read.
using SampleGoOn = std::function<bool()>;

/// The sample's reads asked of a sink: any answer to its Progress but Stop goes on.
inline SampleGoOn ProgressOf(ResultSink& sink) {
  return [&sink] { return sink.Progress() != SinkReply::Stop; };
}

/// What a file's shift is told from: its head, its first bytes (up to ShiftHeadSize; AddHead),
/// and when the source reads at offsets, pieces spread through the rest (FarPieceOffsets); a
/// piece inside a long record counts its text (AddPiece). A piece that cannot be read is left out:
/// the scan meets that failure where it lies. Empty when goOn answered false.
std::optional<ShiftSample> ShiftSampleOf(std::string_view head, ByteSource& source, const SampleGoOn& goOn);
/// The same, never stopped.
ShiftSample ShiftSampleOf(std::string_view head, ByteSource& source);

/// Adds what the sample takes past the head (the far pieces) of a source that reads at
/// offsets; false when goOn stopped it.
bool AddPastHead(ShiftSample& sample, ByteSource& source, const SampleGoOn& goOn);

/// A piece of the sample read at offset into buffer: fewer bytes where the file ends, none when
/// the read fails (left out: the scan meets the failure where it lies, after the records before
/// it).
std::string_view ReadPiece(PositionalSource& file, std::string& buffer, std::uint64_t offset, std::size_t length);

/// The file's first size bytes, in one read at offset 0 apart from the scan's own reads (a
/// file gives them all at once): fewer when it ends; nothing when that read fails (the scan
/// meets the failure in its place, after the records before it).
std::optional<std::string> ReadHead(PositionalSource& file, std::size_t size);

/// The file's shift from its sample: CodecShift when that cannot be told, and then the sink
/// hears so (ShiftUntold), unless the sample holds no byte but separators.
unsigned char TellShift(const ShiftSample& sample, ResultSink& sink);

/// What the start of a file says of it, from its first read (as CheckStart) and what the
/// search samples past it: the verdict a search of it would give (ShiftUntold whenever the
/// search tells the sink so).
StartVerdict CheckStartOf(std::string_view first, ByteSource& source, std::size_t maxRecordSize);

}  // namespace velmorin
