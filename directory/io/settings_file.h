#pragma once
// One value of an INI settings file, read as the window's own settings (QSettings) read it, so
// that the tools, which link no toolkit, and the window agree on what an administrator wrote.

#include <optional>
#include <string>
#include <string_view>

namespace velmorin {

/// The value of key in [group] of an INI text, or nothing when no line sets it. The last line
/// that sets it wins, over every [group] section of that name. As the toolkit reads it: a
/// line starting with ';' or '#' is a comment, and so is ';' outside quotes after a value;
/// blanks around the key and the value are dropped, those inside double quotes kept;
/// backslash escapes (\" \\ \t \n ..., \xHHHH, octal) and a backslash ending a line, which
/// goes on with the next, are undone; "@@" at the start is "@" and "@String(...)" its text.
/// A comma outside quotes is kept as it stands (the toolkit would read a list).
std::optional<std::string> IniValue(std::string_view text, std::string_view group, std::string_view key);

}  // namespace velmorin
