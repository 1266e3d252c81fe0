/*
 * Gives GoogleTest quoted UTF-8 text to print, through overloads that must stay in QString's
 * global namespace to be found.
 */
#pragma once
// Readable failure messages for the toolkit's strings.

#include <ostream>

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& lines, std::ostream* out) {
  *out << '{';
  for (const QString& line : lines) *out << "\n  \"" << line.toStdString() << '"';
  *out << '}';
}
