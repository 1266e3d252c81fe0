#pragma once
// The two keyboard layouts a query may have been typed on, key by key.


namespace velmorin {

/// The Russian layout's upper-case character on the key that types latin on the Latin layout; 0 if none.
char RussianKeyFor(char latin);

}  // namespace velmorin
