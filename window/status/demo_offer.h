#pragma once
// The made-up demo directory installed with the program: offered when no directory file is
// found, and named in the status line and the caption while the window searches it.

#include <functional>
#include <string>

#include <QString>

#include "directory/io/places.h"

namespace velmorin {

/// No directory file was found, and the demo directory can be opened instead: the error box
/// shows a button that calls open (after the box has closed).
class DemoOffered : public MissingFromPlaces {
 public:
  DemoOffered(const MissingFromPlaces& missing, std::function<void()> open)
      : MissingFromPlaces(missing), open_(std::move(open)) {}
  const std::function<void()>& open() const noexcept { return open_; }

 private:
  std::function<void()> open_;
};

/// The status with the demo's note after it, in brackets.
QString StatusOfDemo(const QString& status);
/// The caption with the word demo after it: "Velmorin Tel — намуна", "... — топилди: 3 (намуна)".
QString CaptionOfDemo(const QString& caption);

}  // namespace velmorin
