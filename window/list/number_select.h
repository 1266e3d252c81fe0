#pragma once
// Double-click on a telephone number selects all of it, not one group of its digits; the
// triple-click after it selects the entry.

#include <utility>

#include <QStringView>

class QPlainTextEdit;

namespace velmorin {

/// The number (a run of digits and hyphens holding a digit, without hyphens at its ends) that
/// holds the character at pos of text, as (start, length); length 0 when there is none.
std::pair<qsizetype, qsizetype> NumberAt(QStringView text, qsizetype pos);

/// Makes a double-click on a number in list select the whole number, and a triple-click
/// anywhere select the whole entry, without its line break.
void SelectNumbersOnDoubleClick(QPlainTextEdit& list);

}  // namespace velmorin
