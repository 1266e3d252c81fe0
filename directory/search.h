#pragma once
// The directory search: from a typed query to the display texts of the matching entries.

#include <string>
#include <string_view>

#include "directory/base/error.h"
#include "directory/base/hooks.h"
#include "directory/base/options.h"
#include "directory/base/sink.h"
#include "directory/io/byte_source.h"
#include "directory/query/prepared_query.h"
#include "directory/query/query_words.h"
#include "directory/shift_sample.h"
#include "directory/text/shift.h"

namespace velmorin {

/// Sends every record of the file that holds all of the query's words to the sink. When none
/// does, the query has other readings and the sink TakesSimilar, a second pass sends it every
/// record that holds each word in one of its readings (readings.h), after BeginSimilar.
/// An empty or blank query returns without opening the file. Raises DirectoryError.
void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options = {});

/// The same search over any byte source; path only names it in errors. The similar pass
/// needs the source to start over (ByteSource::Rewind): a source that cannot gets none.
void SearchSource(std::string_view query, ByteSource& source, const std::string& path, ResultSink& sink,
                  const SearchOptions& options = {});

/// SearchSource with the tests' failure seams (hooks.h); the program never sets them.
void SearchSource(std::string_view query, ByteSource& source, const std::string& path, ResultSink& sink,
                  const SearchOptions& options, const SearchHooks& hooks);

/// The same two with the query prepared once by the caller, who may use it too (the window's
/// highlight does): nothing in the search splits or reads the query again.
void SearchDirectory(const PreparedQuery& query, const std::string& fileName, ResultSink& sink,
                     const SearchOptions& options = {});
void SearchSource(const PreparedQuery& query, ByteSource& source, const std::string& path, ResultSink& sink,
                  const SearchOptions& options = {});

/// The same two with a sink made for the one call.
inline void SearchDirectory(std::string_view query, const std::string& fileName, ResultSink&& sink,
                            const SearchOptions& options = {}) {
  SearchDirectory(query, fileName, sink, options);
}
inline void SearchSource(std::string_view query, ByteSource& source, const std::string& path, ResultSink&& sink,
                         const SearchOptions& options = {}) {
  SearchSource(query, source, path, sink, options);
}

}  // namespace velmorin
