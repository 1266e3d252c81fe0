<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>VelmorinTel</name>
    <message>
        <source>Телефон ракамини ёки фамилияни ёки адресни киритинг</source>
        <translation>Enter a telephone number, a surname or an address</translation>
    </message>
    <message>
        <source>Кидириш</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Топилди: %1</source>
        <translation>Found: %1</translation>
    </message>
    <message>
        <source>топилди: %1</source>
        <translation>found: %1</translation>
    </message>
    <message>
        <source>%2 та ёзувдан %1 таси кўрсатилди; сўровни аниклаштиринг.</source>
        <translation>%1 of %2 entries shown; narrow the query.</translation>
    </message>
    <message>
        <source>кўрсатилди: %1 / %2</source>
        <translation>shown: %1 of %2</translation>
    </message>
    <message>
        <source>Яна ёзувлар бор: сўровни аниклаштиринг.</source>
        <translation>There are more entries: narrow the query.</translation>
    </message>
    <message>
        <source>Кидирилмокда...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>Кидирилмокда... %1 %</source>
        <translation>Searching... %1 %</translation>
    </message>
    <message>
        <source>Хеч нарса топилмади</source>
        <translation>Nothing found</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %2. «%1» бўйича ёзув топилмади</source>
        <translation>Similar entries: %2. No entry for “%1”</translation>
    </message>
    <message>
        <source>ўхшаш: %1</source>
        <translation>similar: %1</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди, топилди: %1</source>
        <translation>Search stopped, found: %1</translation>
    </message>
    <message>
        <source>тўхтатилди: %1</source>
        <translation>stopped: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли: %1</source>
        <translation>Directory file: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли (%2): %1</source>
        <translation>Directory file (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли топилмади: %1</source>
        <translation>Directory file not found: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файлини ўкиб бўлмайди (%2): %1</source>
        <translation>Cannot read the directory file (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файл эмас, балки %2: %1</source>
        <translation>The directory file is no file but a %2: %1</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>канал</source>
        <translation>pipe</translation>
    </message>
    <message>
        <source>курилма</source>
        <translation>device</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>махсус файл</source>
        <translation>special file</translation>
    </message>
    <message>
        <source>Маълумотнома файли бўш: %1</source>
        <translation>The directory file is empty: %1</translation>
    </message>
    <message>
        <source>Бу файл маълумотнома файли эмас: %1</source>
        <translation>This file is no directory file: %1</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Path not found</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>Is a directory, not a file</source>
        <translation>Is a directory, not a file</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Read error</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Not a directory file</source>
        <translation>Not a directory file</translation>
    </message>
    <message>
        <source>Файл кидирилган жой:</source>
        <translation>Looked for the file in:</translation>
    </message>
    <message>
        <source>Файл кидирилган жойлар:</source>
        <translation>Looked for the file in these places:</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.</source>
        <translation>The directory file velmorin.tel must be in this folder. The administrator can put it there.</translation>
    </message>
    <message>
        <source>Файлни ўкиш учун рухсат керак. Уни администратор бериши мумкин.</source>
        <translation>Reading the file needs read permission on it. The administrator can give it.</translation>
    </message>
    <message>
        <source>Бу файл ўрнига маълумотнома файлини администратор кўйиши мумкин.</source>
        <translation>The administrator can put a directory file in its place.</translation>
    </message>
    <message>
        <source>Кидирув бажарилмади: %1</source>
        <translation>Search failed: %1</translation>
    </message>
    <message>
        <source>Кидирув</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Сўров майдони ва кидириш тугмаси</source>
        <translation>The query field and the search button</translation>
    </message>
    <message>
        <source>Сўров майдонига нима ёзиш кераклиги</source>
        <translation>What to type into the query field</translation>
    </message>
    <message>
        <source>Сўров</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>Телефон раками, фамилия, адрес ёки уларнинг бўлаклари</source>
        <translation>A telephone number, a surname, an address or pieces of them</translation>
    </message>
    <message>
        <source>Сўровнинг барча сўзлари бор ёзувларни топади</source>
        <translation>Finds the entries that hold every word of the query</translation>
    </message>
    <message>
        <source>Натижалар</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Топилган ёзувлар, хар бир сатрда биттадан</source>
        <translation>The entries found, one a line</translation>
    </message>
    <message>
        <source>Холат</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Охирги кидирув натижаси</source>
        <translation>The outcome of the last search</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар кидирилмокда... %1 %</source>
        <translation>Searching for similar entries... %1 %</translation>
    </message>
    <message>
        <source>файл кандай ёзилгани аникланмади, 0x%1 билан ўкилди</source>
        <translation>how the file was written could not be told; read with 0x%1</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди</source>
        <translation>similar entries not sought: the file cannot be read again</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар хам топилмади</source>
        <translation>no similar entries either</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш файлларидан бирида [Directory] гурухида File= билан ёзилган бўлиши керак. Буни администратор килиши мумкин.</source>
        <translation>The directory file velmorin.tel must be in the working folder, or its path written with File= in the [Directory] group of one of these settings files. The administrator can do this.</translation>
    </message>
    <message>
        <source>Бу жойни кўрсатган созлаш файли:</source>
        <translation>The settings file that names this place:</translation>
    </message>
    <message>
        <source>Файлни шу жойга кўйиш ёки созлаш файлидаги File= ни тузатиш керак. Буни администратор килиши мумкин.</source>
        <translation>Put the file in this place, or mend File= in the settings file. The administrator can do this.</translation>
    </message>
    <message>
        <source>Намунани очиш</source>
        <translation>Open the demo</translation>
    </message>
    <message>
        <source>Намуна маълумотнома, ёзувлари тўкима (%2): %1</source>
        <translation>Demo directory, made-up entries (%2): %1</translation>
    </message>
    <message>
        <source>намуна, ёзувлар тўкима</source>
        <translation>demo, made-up entries</translation>
    </message>
    <message>
        <source>намуна</source>
        <translation>demo</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %3 та ёзувдан %2 таси кўрсатилди. «%1» бўйича ёзув топилмади</source>
        <translation>Similar entries: %2 of %3 shown. No entry for “%1”</translation>
    </message>
    <message>
        <source>ўхшаш: %1 / %2</source>
        <translation>similar: %1 of %2</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди: %2 та ёзувдан %1 таси кўрсатилди</source>
        <translation>Search stopped: %1 of the %2 entries found shown</translation>
    </message>
    <message>
        <source>тўхтатилди: %1 / %2</source>
        <translation>stopped: %1 of %2</translation>
    </message>
    <message>
        <source>файл кидирув пайтида кискарди</source>
        <translation>the file became shorter while it was searched</translation>
    </message>
    <message>
        <source>Битта белгини кидириш учун Enter ни босинг</source>
        <translation>Press Enter to search for one character</translation>
    </message>
    <message>
        <source>Дастур хакида</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Хажми: %1 байт</source>
        <translation>Size: %1 bytes</translation>
    </message>
    <message>
        <source>Ёзилган сана: %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>Ёзувлар: %1</source>
        <translation>Entries: %1</translation>
    </message>
    <message>
        <source>саналмокда...</source>
        <translation>counting...</translation>
    </message>
    <message>
        <source>Текширув: %1</source>
        <translation>Check: %1</translation>
    </message>
    <message>
        <source>Лицензия: MIT</source>
        <translation>License: MIT</translation>
    </message>
    <message>
        <source>маълумотнома файли, ёзувлари ўкилади</source>
        <translation>a directory file, its entries read</translation>
    </message>
    <message>
        <source>файл топилмади</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>ўкиб бўлмайди: %1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>файл эмас</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>файл бўш</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>маълумотнома файли эмас</source>
        <translation>not a directory file</translation>
    </message>
    <message>
        <source>Ракамни нусхалаш</source>
        <translation>Copy number</translation>
    </message>
    <message>
        <source>Ёзувни нусхалаш</source>
        <translation>Copy entry</translation>
    </message>
    <message>
        <source>Очиш...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Маълумотнома файлини очиш</source>
        <translation>Open a directory file</translation>
    </message>
    <message>
        <source>Бошка маълумотнома файлини очиш ёки охирги очилганлардан бирини танлаш (Ctrl+O)</source>
        <translation>Open another directory file, or one of those opened last (Ctrl+O)</translation>
    </message>
    <message>
        <source>Охирги очилган файллар йўк</source>
        <translation>No files opened yet</translation>
    </message>
    <message>
        <source>Маълумотнома файллари (*.tel)</source>
        <translation>Directory files (*.tel)</translation>
    </message>
    <message>
        <source>Барча файллар (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>шубхали</source>
        <translation>doubtful</translation>
    </message>
    <message>
        <source>кесилди</source>
        <translation>shortened</translation>
    </message>
    <message>
        <source>ўхшашсиз</source>
        <translation>similar not sought</translation>
    </message>
</context>
</TS>
