#pragma once
// The window's own texts: Uzbek in Cyrillic, only letters of Windows-1251 (Қ Ғ Ҳ as К Г Х).

namespace velmorin::texts {

/// The program's name: the application's title and the start of the window's caption.
inline constexpr const char* ProgramName = "Velmorin Tel";
/// The menu entry's name without ".desktop", so desktops tie the window to its entry and icon.
inline constexpr const char* DesktopId = "org.example.VelmorinTel";
/// Label1: enter the telephone number or the surname or the address.
inline constexpr const char* Prompt = "Телефон ракамини ёки фамилияни ёки адресни киритинг";
/// bSearch: search.
inline constexpr const char* SearchButton = "Кидириш";
/// Caption after a search: found: N.
inline constexpr const char* FoundCount = "топилди: %1";
/// Caption after a search stopped at the bound: found: more than N.
inline constexpr const char* FoundMoreThan = "топилди: %1 дан кўп";
/// Last line after a search stopped at the bound: there are more entries, narrow the query.
inline constexpr const char* MoreEntries = "Яна ёзувлар бор: сўровни аниклаштиринг.";

}  // namespace velmorin::texts
