#pragma once
// Text from outside (file names, typed arguments, refused characters) as a message shows it.

#include <string>
#include <string_view>

namespace velmorin {

/// text with every character that a terminal could take as a command, or that would break
/// the line, written as an escape: \a \b \t \n \v \f \r \e for those controls, \xHH for the
/// other C0 controls, DEL, the C1 controls (U+0080..U+009F, \x9b for U+009B) and each byte
/// that is not UTF-8; a backslash doubles, so an escape shown cannot be a name's own text.
/// Every message of the tools and of the window's command line goes through this.
std::string Escaped(std::string_view text);

}  // namespace velmorin
