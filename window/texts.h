#pragma once
// The window's own texts: Uzbek in Cyrillic, only letters of Windows-1251 (Қ Ғ Ҳ as К Г Х).
// They are the source texts of the translations and what every other language shows.

#include <QString>
#include <QtGlobal>

namespace velmorin::texts {

/// The program's name: the application's title and the start of the window's caption.
inline constexpr const char* ProgramName = "Velmorin Tel";
/// The menu entry's name without ".desktop", so desktops tie the window to its entry and icon.
inline constexpr const char* DesktopId = "org.example.VelmorinTel";

/// The translations' context of every text below.
inline constexpr const char* Context = "VelmorinTel";
/// Label1: enter the telephone number or the surname or the address.
inline constexpr const char* Prompt =
    QT_TRANSLATE_NOOP("VelmorinTel", "Телефон ракамини ёки фамилияни ёки адресни киритинг");
/// bSearch: search.
inline constexpr const char* SearchButton = QT_TRANSLATE_NOOP("VelmorinTel", "Кидириш");
/// Caption and status after a search: found: N.
inline constexpr const char* FoundCount = QT_TRANSLATE_NOOP("VelmorinTel", "топилди: %1");
/// Status after a search past the bound: N of TOTAL entries are shown; narrow the query.
inline constexpr const char* ShownOfTotal =
    QT_TRANSLATE_NOOP("VelmorinTel", "%2 та ёзувдан %1 таси кўрсатилди; сўровни аниклаштиринг.");
/// Caption after a search past the bound: found: TOTAL, shown: N.
inline constexpr const char* FoundShown = QT_TRANSLATE_NOOP("VelmorinTel", "топилди: %2, кўрсатилди: %1");
/// Last line after a search past the bound: there are more entries, narrow the query.
inline constexpr const char* MoreEntries = QT_TRANSLATE_NOOP("VelmorinTel", "Яна ёзувлар бор: сўровни аниклаштиринг.");
/// Status while a search runs: searching.
inline constexpr const char* Searching = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирилмокда...");
/// Status while a long search runs: searching, this share of the file read.
inline constexpr const char* SearchingShare = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирилмокда... %1 %");
/// Status after a search that found nothing: nothing was found.
inline constexpr const char* NothingFound = QT_TRANSLATE_NOOP("VelmorinTel", "Хеч нарса топилмади");
/// Status when similar entries are shown: no entry for «query»; similar entries: N.
inline constexpr const char* SimilarNote =
    QT_TRANSLATE_NOOP("VelmorinTel", "«%1» бўйича ёзув топилмади. Ўхшаш ёзувлар: %2");
/// Caption when similar entries are shown: similar entries found: N.
inline constexpr const char* SimilarCount = QT_TRANSLATE_NOOP("VelmorinTel", "ўхшаш ёзувлар топилди: %1");
/// Caption when similar entries stopped at the bound: similar entries found: more than N.
inline constexpr const char* SimilarMoreThan = QT_TRANSLATE_NOOP("VelmorinTel", "ўхшаш ёзувлар топилди: %1 дан кўп");
/// Status after Escape stopped a search: the search was stopped; found until then: N.
inline constexpr const char* StoppedCount = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирув тўхтатилди, топилди: %1");
/// Caption after Escape stopped a search: stopped, found: N.
inline constexpr const char* StoppedCaption = QT_TRANSLATE_NOOP("VelmorinTel", "тўхтатилди, топилди: %1");
/// A count the bound cut short, inside the status: more than N.
inline constexpr const char* MoreThan = QT_TRANSLATE_NOOP("VelmorinTel", "%1 дан кўп");

/// Status while a long search reads the file again for similar entries: this share of it read.
inline constexpr const char* SearchingSimilarShare =
    QT_TRANSLATE_NOOP("VelmorinTel", "Ўхшаш ёзувлар кидирилмокда... %1 %");
/// What the search told of the file, after the status and the caption in brackets (the
/// caption's text the shorter, and only for what bears on the entries listed). The file's shift could not be told: it was read with 0xNN.
inline constexpr const char* NoteShiftUntold =
    QT_TRANSLATE_NOOP("VelmorinTel", "файл кандай ёзилгани аникланмади, 0x%1 билан ўкилди");
inline constexpr const char* NoteShiftUntoldBrief = QT_TRANSLATE_NOOP("VelmorinTel", "ёзилиши аникланмади");
/// Nothing exact was found, and similar entries were not sought: the file cannot be read again.
inline constexpr const char* NoteNeedRewind =
    QT_TRANSLATE_NOOP("VelmorinTel", "ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди");
inline constexpr const char* NoteNeedRewindBrief = QT_TRANSLATE_NOOP("VelmorinTel", "ўхшашлар изланмади");
/// Nothing exact was found, and no similar entry either.
inline constexpr const char* NoteNoSimilar = QT_TRANSLATE_NOOP("VelmorinTel", "ўхшаш ёзувлар хам топилмади");

/// Tool tip of the query's panel: the directory file searched.
inline constexpr const char* SearchedFile = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файли: %1");

/// Status before the first search: the directory file and the date it was written, the date
/// first, since a long path is cut short.
inline constexpr const char* FileReady = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файли (%2): %1");
/// Status before the first search, a missing file: not found in these places.
inline constexpr const char* FileMissing = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файли топилмади: %1");
/// Status before the first search: the file cannot be read (the system's reason).
inline constexpr const char* FileUnreadable =
    QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файлини ўкиб бўлмайди (%2): %1");
/// Status before the first search: in the file's place is no file but a folder, a pipe, ...
inline constexpr const char* FileNotAFile = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файл эмас, балки %2: %1");
inline constexpr const char* KindFolder = QT_TRANSLATE_NOOP("VelmorinTel", "папка");
inline constexpr const char* KindPipe = QT_TRANSLATE_NOOP("VelmorinTel", "канал");
inline constexpr const char* KindDevice = QT_TRANSLATE_NOOP("VelmorinTel", "курилма");
inline constexpr const char* KindSocket = QT_TRANSLATE_NOOP("VelmorinTel", "сокет");
inline constexpr const char* KindSpecial = QT_TRANSLATE_NOOP("VelmorinTel", "махсус файл");
/// Status before the first search: the file is empty.
inline constexpr const char* FileEmpty = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файли бўш: %1");
/// Status before the first search: the file is no directory file.
inline constexpr const char* FileNotDirectory = QT_TRANSLATE_NOOP("VelmorinTel", "Бу файл маълумотнома файли эмас: %1");
/// Status before the first search: how the file was written cannot be told; check it with the packer.
inline constexpr const char* FileShiftUntold =
    QT_TRANSLATE_NOOP("VelmorinTel", "Файл кандай ёзилгани аникланмади (velmorin-pack --check билан текширинг): %1");

/// Error box: where the file was looked for.
inline constexpr const char* LookedFor = QT_TRANSLATE_NOOP("VelmorinTel", "Файл кидирилган жой: %1");
/// Error box, missing file: the directory file must be in that folder; the administrator can put it there.
inline constexpr const char* MissingFileHelp = QT_TRANSLATE_NOOP(
    "VelmorinTel", "Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.");
/// Error box, overlong record: this file is not a directory file.
inline constexpr const char* NotDirectoryHelp = QT_TRANSLATE_NOOP("VelmorinTel", "Бу файл маълумотнома файли эмас.");

/// Accessible names and descriptions of the controls.
inline constexpr const char* PanelName = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирув");
inline constexpr const char* PanelDescription = QT_TRANSLATE_NOOP("VelmorinTel", "Сўров майдони ва кидириш тугмаси");
inline constexpr const char* PromptDescription =
    QT_TRANSLATE_NOOP("VelmorinTel", "Сўров майдонига нима ёзиш кераклиги");
inline constexpr const char* QueryName = QT_TRANSLATE_NOOP("VelmorinTel", "Сўров");
inline constexpr const char* QueryDescription =
    QT_TRANSLATE_NOOP("VelmorinTel", "Телефон раками, фамилия, адрес ёки уларнинг бўлаклари");
inline constexpr const char* ButtonDescription =
    QT_TRANSLATE_NOOP("VelmorinTel", "Сўровнинг барча сўзлари бор ёзувларни топади");
inline constexpr const char* ResultsName = QT_TRANSLATE_NOOP("VelmorinTel", "Натижалар");
inline constexpr const char* ResultsDescription =
    QT_TRANSLATE_NOOP("VelmorinTel", "Топилган ёзувлар, хар бир сатрда биттадан");
inline constexpr const char* StatusName = QT_TRANSLATE_NOOP("VelmorinTel", "Холат");
inline constexpr const char* StatusDescription = QT_TRANSLATE_NOOP("VelmorinTel", "Охирги кидирув натижаси");

}  // namespace velmorin::texts

namespace velmorin {

/// A text of the window in the user's language; the source text where no translation has it.
QString Tr(const char* text);

}  // namespace velmorin
