#pragma once
// A telephone number handed to the window by the desktop or by telephony software: a tel:
// link in any of the forms they write, or a number typed with a leading +.

#include <optional>

#include <QString>

namespace velmorin {

/// True when arg names the tel: scheme (in any case), whatever follows.
bool IsTelLink(const QString& arg);
/// True when arg is a number written as a global one: +, then digits and the visual
/// separators blank, hyphen, dot and brackets ("+998 71 123-45-67").
bool IsGlobalNumber(const QString& arg);

/// The query that finds the number the link or the global number names: its digits, after a
/// + for a global number, which the similar search reads as a telephone number (its last
/// seven digits the local number, those before them the area code). A local number takes the
/// digits of a global phone-context before its own; an extension and the other parameters are
/// left out. Percent escapes are decoded, "tel://" is taken as "tel:". nullopt when it is no
/// telephone number (letters, *, #, no digit).
std::optional<QString> TelQuery(const QString& link);

}  // namespace velmorin
