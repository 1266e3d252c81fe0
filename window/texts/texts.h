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
/// Status after a search: found: N. Status texts begin with a capital, captions (after the
/// program's name and a dash) with a small letter.
inline constexpr const char* FoundCount = QT_TRANSLATE_NOOP("VelmorinTel", "Топилди: %1");
/// Caption after a search: found: N.
inline constexpr const char* FoundCaption = QT_TRANSLATE_NOOP("VelmorinTel", "топилди: %1");
/// Status after a search past the bound: N of TOTAL entries are shown; narrow the query.
inline constexpr const char* ShownOfTotal =
    QT_TRANSLATE_NOOP("VelmorinTel", "%2 та ёзувдан %1 таси кўрсатилди; сўровни аниклаштиринг.");
/// Caption after a search past the bound: shown: N / TOTAL.
inline constexpr const char* FoundShown = QT_TRANSLATE_NOOP("VelmorinTel", "кўрсатилди: %1 / %2");
/// Last line after a search past the bound: there are more entries, narrow the query.
inline constexpr const char* MoreEntries = QT_TRANSLATE_NOOP("VelmorinTel", "Яна ёзувлар бор: сўровни аниклаштиринг.");
/// Status when typing paused on one character, which waits for Enter: press Enter to search
/// for one character.
inline constexpr const char* OneCharacterWaits =
    QT_TRANSLATE_NOOP("VelmorinTel", "Битта белгини кидириш учун Enter ни босинг");
/// Status while a search runs: searching.
inline constexpr const char* Searching = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирилмокда...");
/// Status while a long search runs: searching, this share of the file read.
inline constexpr const char* SearchingShare = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирилмокда... %1 %");
/// Status after a search that found nothing: nothing was found.
inline constexpr const char* NothingFound = QT_TRANSLATE_NOOP("VelmorinTel", "Хеч нарса топилмади");
/// Status when similar entries are shown: similar entries: N; none for «query». The count comes
/// first, so that a long query, cut short, never hides it.
inline constexpr const char* SimilarNote =
    QT_TRANSLATE_NOOP("VelmorinTel", "Ўхшаш ёзувлар: %2. «%1» бўйича ёзув топилмади");
/// Caption when similar entries are shown: similar: N. Captions stay short enough for the title
/// bar of the designed width.
inline constexpr const char* SimilarCount = QT_TRANSLATE_NOOP("VelmorinTel", "ўхшаш: %1");
/// Status when similar entries passed the bound: similar entries: N of TOTAL shown; none for
/// «query».
inline constexpr const char* SimilarShownOfTotal =
    QT_TRANSLATE_NOOP("VelmorinTel", "Ўхшаш ёзувлар: %3 та ёзувдан %2 таси кўрсатилди. «%1» бўйича ёзув топилмади");
/// Caption when similar entries passed the bound: similar: N / TOTAL.
inline constexpr const char* SimilarShown = QT_TRANSLATE_NOOP("VelmorinTel", "ўхшаш: %1 / %2");
/// Status after Escape stopped a search: the search was stopped; found until then: N.
inline constexpr const char* StoppedCount = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирув тўхтатилди, топилди: %1");
/// Caption after Escape stopped a search: stopped: N found.
inline constexpr const char* StoppedCaption = QT_TRANSLATE_NOOP("VelmorinTel", "тўхтатилди: %1");
/// Status after Escape stopped a search past the bound: stopped; of the TOTAL entries found
/// until then, N are shown. Both counts come first, as the status line may cut the end.
inline constexpr const char* StoppedShown =
    QT_TRANSLATE_NOOP("VelmorinTel", "Кидирув тўхтатилди: %2 та ёзувдан %1 таси кўрсатилди");
/// Caption after Escape stopped a search past the bound: stopped: N / TOTAL.
inline constexpr const char* StoppedShownCaption = QT_TRANSLATE_NOOP("VelmorinTel", "тўхтатилди: %1 / %2");

/// Status while a long search reads the file again for similar entries: this share of it read.
inline constexpr const char* SearchingSimilarShare =
    QT_TRANSLATE_NOOP("VelmorinTel", "Ўхшаш ёзувлар кидирилмокда... %1 %");
/// What the search told of the file, after the status and the caption in brackets (the
/// caption's text the shorter, and only for what bears on the entries listed). The caption's
/// notes are a word each, so that a caption with a count of four digits and a note fits the title
/// bar of the designed width. The file's shift could not be told: it was read with 0xNN (the
/// caption's: the entries are doubtful).
inline constexpr const char* NoteShiftUntold =
    QT_TRANSLATE_NOOP("VelmorinTel", "файл кандай ёзилгани аникланмади, 0x%1 билан ўкилди");
inline constexpr const char* NoteShiftUntoldBrief = QT_TRANSLATE_NOOP("VelmorinTel", "шубхали");
/// The file became shorter while it was searched: the entries are those of what was read.
inline constexpr const char* NoteSourceCut = QT_TRANSLATE_NOOP("VelmorinTel", "файл кидирув пайтида кискарди");
/// (The caption's: cut.)
inline constexpr const char* NoteSourceCutBrief = QT_TRANSLATE_NOOP("VelmorinTel", "кесилди");
/// Nothing exact was found, and similar entries were not sought: the file cannot be read again
/// (the caption's: without similar ones).
inline constexpr const char* NoteNeedRewind =
    QT_TRANSLATE_NOOP("VelmorinTel", "ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди");
inline constexpr const char* NoteNeedRewindBrief = QT_TRANSLATE_NOOP("VelmorinTel", "ўхшашсиз");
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

/// Error box, first line: the system's messages, the source texts here; a translated language
/// shows its own above them.
inline constexpr const char* FileNotFound = QT_TRANSLATE_NOOP("VelmorinTel", "File not found");
inline constexpr const char* PathNotFound = QT_TRANSLATE_NOOP("VelmorinTel", "Path not found");
inline constexpr const char* AccessDenied = QT_TRANSLATE_NOOP("VelmorinTel", "Access denied");
inline constexpr const char* IsADirectory = QT_TRANSLATE_NOOP("VelmorinTel", "Is a directory, not a file");
inline constexpr const char* TooManyOpenFiles = QT_TRANSLATE_NOOP("VelmorinTel", "Too many open files");
inline constexpr const char* ReadError = QT_TRANSLATE_NOOP("VelmorinTel", "Read error");
inline constexpr const char* UnknownError = QT_TRANSLATE_NOOP("VelmorinTel", "Unknown error");
/// Error box, first line for an overlong record or a foreign file, in place of the record's offset.
inline constexpr const char* NotADirectoryFile = QT_TRANSLATE_NOOP("VelmorinTel", "Not a directory file");

/// Error box: where the file was looked for, the place on the lines below.
inline constexpr const char* LookedIn = QT_TRANSLATE_NOOP("VelmorinTel", "Файл кидирилган жой:");
/// Error box: the places the file was looked for, one a line below, when neither holds it.
inline constexpr const char* LookedInBoth = QT_TRANSLATE_NOOP("VelmorinTel", "Файл кидирилган жойлар:");
/// Error box, missing file: the directory file must be in that folder; the administrator can put it there.
inline constexpr const char* MissingFileHelp = QT_TRANSLATE_NOOP(
    "VelmorinTel", "Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.");
/// Error box, missing from every place: velmorin.tel must be in the working folder, or its path
/// written with File= in [Directory] of one of those settings files; the administrator can do it.
inline constexpr const char* MissingBothHelp = QT_TRANSLATE_NOOP(
    "VelmorinTel",
    "Маълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш файлларидан бирида [Directory] "
    "гурухида File= билан ёзилган бўлиши керак. Буни администратор килиши мумкин.");
/// Error box, a setting names a missing or unreadable file: the settings file that names it.
inline constexpr const char* NamedBySettingIn = QT_TRANSLATE_NOOP("VelmorinTel", "Бу жойни кўрсатган созлаш файли:");
/// Error box, a setting names a missing or unreadable file: put the file there or mend File=.
inline constexpr const char* SettingHelp = QT_TRANSLATE_NOOP(
    "VelmorinTel", "Файлни шу жойга кўйиш ёки созлаш файлидаги File= ни тузатиш керак. Буни администратор килиши мумкин.");
/// Error box, no directory file anywhere: the button that opens the demo directory instead.
inline constexpr const char* DemoOffer = QT_TRANSLATE_NOOP("VelmorinTel", "Намунани очиш");
/// Status before the first search of the demo directory: its entries are made up.
inline constexpr const char* DemoReady = QT_TRANSLATE_NOOP("VelmorinTel", "Намуна маълумотнома, ёзувлари тўкима (%2): %1");
/// After the status of a search of the demo directory, in brackets: demo, made-up entries.
inline constexpr const char* DemoNote = QT_TRANSLATE_NOOP("VelmorinTel", "намуна, ёзувлар тўкима");
/// In the caption while the window searches the demo directory: demo.
inline constexpr const char* DemoCaption = QT_TRANSLATE_NOOP("VelmorinTel", "намуна");
/// Error box, access denied: reading the file needs permission, which the administrator can give.
inline constexpr const char* AccessHelp =
    QT_TRANSLATE_NOOP("VelmorinTel", "Файлни ўкиш учун рухсат керак. Уни администратор бериши мумкин.");
/// Error box, overlong record: the administrator can put a directory file in this file's place.
inline constexpr const char* NotDirectoryHelp =
    QT_TRANSLATE_NOOP("VelmorinTel", "Бу файл ўрнига маълумотнома файлини администратор кўйиши мумкин.");
/// Status after the error box: the last search failed, and why (the box's first line).
inline constexpr const char* SearchFailed = QT_TRANSLATE_NOOP("VelmorinTel", "Кидирув бажарилмади: %1");

/// The About box (F1): its title, and its lines after the program's name and the file's
/// (SearchedFile): the file's size in bytes, the date it was written, its entries (counting
/// until the count arrives), what its check found, and the licence.
inline constexpr const char* AboutTitle = QT_TRANSLATE_NOOP("VelmorinTel", "Дастур хакида");
inline constexpr const char* AboutSize = QT_TRANSLATE_NOOP("VelmorinTel", "Хажми: %1 байт");
inline constexpr const char* AboutDate = QT_TRANSLATE_NOOP("VelmorinTel", "Ёзилган сана: %1");
inline constexpr const char* AboutEntries = QT_TRANSLATE_NOOP("VelmorinTel", "Ёзувлар: %1");
inline constexpr const char* AboutCounting = QT_TRANSLATE_NOOP("VelmorinTel", "саналмокда...");
inline constexpr const char* AboutVerdict = QT_TRANSLATE_NOOP("VelmorinTel", "Текширув: %1");
inline constexpr const char* AboutLicence = QT_TRANSLATE_NOOP("VelmorinTel", "Лицензия: MIT");
/// What the check found, in the About box (a shift not told says NoteShiftUntold): a
/// directory file whose entries read; missing; unreadable (the system's reason); not a file;
/// empty; not a directory file.
inline constexpr const char* VerdictDirectory =
    QT_TRANSLATE_NOOP("VelmorinTel", "маълумотнома файли, ёзувлари ўкилади");
inline constexpr const char* VerdictMissing = QT_TRANSLATE_NOOP("VelmorinTel", "файл топилмади");
inline constexpr const char* VerdictUnreadable = QT_TRANSLATE_NOOP("VelmorinTel", "ўкиб бўлмайди: %1");
inline constexpr const char* VerdictNotAFile = QT_TRANSLATE_NOOP("VelmorinTel", "файл эмас");
inline constexpr const char* VerdictEmpty = QT_TRANSLATE_NOOP("VelmorinTel", "файл бўш");
inline constexpr const char* VerdictNotDirectory = QT_TRANSLATE_NOOP("VelmorinTel", "маълумотнома файли эмас");

/// The result list's menu: copy the number under the pointer; copy the entry under it.
inline constexpr const char* CopyNumber = QT_TRANSLATE_NOOP("VelmorinTel", "Ракамни нусхалаш");
inline constexpr const char* CopyEntry = QT_TRANSLATE_NOOP("VelmorinTel", "Ёзувни нусхалаш");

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

/// The Open control beside the search button, and its menu: open a directory file, or one of
/// those opened last.
inline constexpr const char* OpenAction = QT_TRANSLATE_NOOP("VelmorinTel", "Очиш...");
inline constexpr const char* OpenButtonName = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файлини очиш");
inline constexpr const char* OpenButtonTip =
    QT_TRANSLATE_NOOP("VelmorinTel", "Бошка маълумотнома файлини очиш ёки охирги очилганлардан бирини танлаш (Ctrl+O)");
/// The menu when no file was opened yet: no files opened last.
inline constexpr const char* NoRecentFiles = QT_TRANSLATE_NOOP("VelmorinTel", "Охирги очилган файллар йўк");
/// The Open dialog's title and its filters: directory files, all files.
inline constexpr const char* OpenTitle = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файлини очиш");
inline constexpr const char* OpenFilterDirectory = QT_TRANSLATE_NOOP("VelmorinTel", "Маълумотнома файллари (*.tel)");
inline constexpr const char* OpenFilterAll = QT_TRANSLATE_NOOP("VelmorinTel", "Барча файллар (*)");

}  // namespace velmorin::texts

namespace velmorin {

/// A text of the window in the user's language; the source text where no translation has it.
QString Tr(const char* text);

}  // namespace velmorin
