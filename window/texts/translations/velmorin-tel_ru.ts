<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>VelmorinTel</name>
    <message>
        <source>Телефон ракамини ёки фамилияни ёки адресни киритинг</source>
        <translation>Введите номер телефона, фамилию или адрес</translation>
    </message>
    <message>
        <source>Кидириш</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>топилди: %1</source>
        <translation>найдено: %1</translation>
    </message>
    <message>
        <source>Яна ёзувлар бор: сўровни аниклаштиринг.</source>
        <translation>Есть ещё записи: уточните запрос.</translation>
    </message>
    <message>
        <source>Кидирилмокда...</source>
        <translation>Идёт поиск...</translation>
    </message>
    <message>
        <source>Хеч нарса топилмади</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %2. «%1» бўйича ёзув топилмади</source>
        <translation>Похожие записи: %2. По запросу «%1» записей нет</translation>
    </message>
    <message>
        <source>ўхшаш: %1</source>
        <translation>похожих: %1</translation>
    </message>
    <message>
        <source>Файл кидирилган жой:</source>
        <translation>Файл искали здесь:</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.</source>
        <translation>Файл справочника velmorin.tel должен лежать в этой папке. Положить его туда может администратор.</translation>
    </message>
    <message>
        <source>Бу файл ўрнига маълумотнома файлини администратор кўйиши мумкин.</source>
        <translation>Положить на его место файл справочника может администратор.</translation>
    </message>
    <message>
        <source>Кидирув</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Сўров майдони ва кидириш тугмаси</source>
        <translation>Поле запроса и кнопка поиска</translation>
    </message>
    <message>
        <source>Сўров майдонига нима ёзиш кераклиги</source>
        <translation>Что вводить в поле запроса</translation>
    </message>
    <message>
        <source>Сўров</source>
        <translation>Запрос</translation>
    </message>
    <message>
        <source>Телефон раками, фамилия, адрес ёки уларнинг бўлаклари</source>
        <translation>Номер телефона, фамилия, адрес или их части</translation>
    </message>
    <message>
        <source>Сўровнинг барча сўзлари бор ёзувларни топади</source>
        <translation>Находит записи, в которых есть все слова запроса</translation>
    </message>
    <message>
        <source>Натижалар</source>
        <translation>Результаты</translation>
    </message>
    <message>
        <source>Топилган ёзувлар, хар бир сатрда биттадан</source>
        <translation>Найденные записи, по одной в строке</translation>
    </message>
    <message>
        <source>Холат</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Охирги кидирув натижаси</source>
        <translation>Итог последнего поиска</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди, топилди: %1</source>
        <translation>Поиск остановлен, найдено: %1</translation>
    </message>
    <message>
        <source>тўхтатилди: %1</source>
        <translation>остановлено: %1</translation>
    </message>
    <message>
        <source>%2 та ёзувдан %1 таси кўрсатилди; сўровни аниклаштиринг.</source>
        <translation>Показано %1 из %2; уточните запрос.</translation>
    </message>
    <message>
        <source>кўрсатилди: %1 / %2</source>
        <translation>показано: %1 из %2</translation>
    </message>
    <message>
        <source>Маълумотнома файли: %1</source>
        <translation>Файл справочника: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли (%2): %1</source>
        <translation>Файл справочника (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли топилмади: %1</source>
        <translation>Файл справочника не найден: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файлини ўкиб бўлмайди (%2): %1</source>
        <translation>Файл справочника не читается (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файл эмас, балки %2: %1</source>
        <translation>Справочник — не файл, а %2: %1</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>канал</source>
        <translation>канал</translation>
    </message>
    <message>
        <source>курилма</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>махсус файл</source>
        <translation>особый файл</translation>
    </message>
    <message>
        <source>Маълумотнома файли бўш: %1</source>
        <translation>Файл справочника пуст: %1</translation>
    </message>
    <message>
        <source>Бу файл маълумотнома файли эмас: %1</source>
        <translation>Этот файл — не файл справочника: %1</translation>
    </message>
    <message>
        <source>Кидирилмокда... %1 %</source>
        <translation>Идёт поиск... %1 %</translation>
    </message>
    <message>
        <source>Топилди: %1</source>
        <translation>Найдено: %1</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Путь не найден</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Доступ запрещён</translation>
    </message>
    <message>
        <source>Is a directory, not a file</source>
        <translation>Это папка, а не файл</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Слишком много открытых файлов</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Ошибка чтения</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Not a directory file</source>
        <translation>Это не файл справочника</translation>
    </message>
    <message>
        <source>Файл кидирилган жойлар:</source>
        <translation>Файл искали в этих местах:</translation>
    </message>
    <message>
        <source>Файлни ўкиш учун рухсат керак. Уни администратор бериши мумкин.</source>
        <translation>Нужно право на чтение файла. Дать его может администратор.</translation>
    </message>
    <message>
        <source>Кидирув бажарилмади: %1</source>
        <translation>Поиск не удался: %1</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар кидирилмокда... %1 %</source>
        <translation>Идёт поиск похожих записей... %1 %</translation>
    </message>
    <message>
        <source>файл кандай ёзилгани аникланмади, 0x%1 билан ўкилди</source>
        <translation>не удалось определить, как записан файл; он прочитан с 0x%1</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди</source>
        <translation>похожие записи не искались: файл нельзя прочитать заново</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар хам топилмади</source>
        <translation>похожих записей тоже нет</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш файлларидан бирида [Directory] гурухида File= билан ёзилган бўлиши керак. Буни администратор килиши мумкин.</source>
        <translation>Файл справочника velmorin.tel должен лежать в рабочей папке, или его путь должен быть записан как File= в группе [Directory] одного из этих файлов настроек. Это может сделать администратор.</translation>
    </message>
    <message>
        <source>Бу жойни кўрсатган созлаш файли:</source>
        <translation>Файл настроек, который называет это место:</translation>
    </message>
    <message>
        <source>Файлни шу жойга кўйиш ёки созлаш файлидаги File= ни тузатиш керак. Буни администратор килиши мумкин.</source>
        <translation>Положите файл в это место или исправьте File= в файле настроек. Это может сделать администратор.</translation>
    </message>
    <message>
        <source>Намунани очиш</source>
        <translation>Открыть демонстрационный</translation>
    </message>
    <message>
        <source>Намуна маълумотнома, ёзувлари тўкима (%2): %1</source>
        <translation>Демонстрационный справочник, записи вымышлены (%2): %1</translation>
    </message>
    <message>
        <source>намуна, ёзувлар тўкима</source>
        <translation>демонстрационный, записи вымышлены</translation>
    </message>
    <message>
        <source>намуна</source>
        <translation>демо</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %3 та ёзувдан %2 таси кўрсатилди. «%1» бўйича ёзув топилмади</source>
        <translation>Похожие записи: показано %2 из %3. По запросу «%1» записей нет</translation>
    </message>
    <message>
        <source>ўхшаш: %1 / %2</source>
        <translation>похожих: %1 из %2</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди: %2 та ёзувдан %1 таси кўрсатилди</source>
        <translation>Поиск остановлен: показано %1 из %2 найденных</translation>
    </message>
    <message>
        <source>тўхтатилди: %1 / %2</source>
        <translation>остановлено: %1 / %2</translation>
    </message>
    <message>
        <source>файл кидирув пайтида кискарди</source>
        <translation>файл стал короче во время поиска</translation>
    </message>
    <message>
        <source>Битта белгини кидириш учун Enter ни босинг</source>
        <translation>Нажмите Enter, чтобы искать один символ</translation>
    </message>
    <message>
        <source>Дастур хакида</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Хажми: %1 байт</source>
        <translation>Размер: %1 байт</translation>
    </message>
    <message>
        <source>Ёзилган сана: %1</source>
        <translation>Дата записи: %1</translation>
    </message>
    <message>
        <source>Ёзувлар: %1</source>
        <translation>Записей: %1</translation>
    </message>
    <message>
        <source>саналмокда...</source>
        <translation>подсчёт...</translation>
    </message>
    <message>
        <source>Текширув: %1</source>
        <translation>Проверка: %1</translation>
    </message>
    <message>
        <source>Лицензия: MIT</source>
        <translation>Лицензия: MIT</translation>
    </message>
    <message>
        <source>маълумотнома файли, ёзувлари ўкилади</source>
        <translation>файл справочника, записи читаются</translation>
    </message>
    <message>
        <source>файл топилмади</source>
        <translation>файл не найден</translation>
    </message>
    <message>
        <source>ўкиб бўлмайди: %1</source>
        <translation>не читается: %1</translation>
    </message>
    <message>
        <source>файл эмас</source>
        <translation>не файл</translation>
    </message>
    <message>
        <source>файл бўш</source>
        <translation>файл пуст</translation>
    </message>
    <message>
        <source>маълумотнома файли эмас</source>
        <translation>не файл справочника</translation>
    </message>
    <message>
        <source>Ракамни нусхалаш</source>
        <translation>Копировать номер</translation>
    </message>
    <message>
        <source>Ёзувни нусхалаш</source>
        <translation>Копировать запись</translation>
    </message>
    <message>
        <source>Очиш...</source>
        <translation>Открыть...</translation>
    </message>
    <message>
        <source>Маълумотнома файлини очиш</source>
        <translation>Открыть файл справочника</translation>
    </message>
    <message>
        <source>Бошка маълумотнома файлини очиш ёки охирги очилганлардан бирини танлаш (Ctrl+O)</source>
        <translation>Открыть другой файл справочника или один из открытых последними (Ctrl+O)</translation>
    </message>
    <message>
        <source>Охирги очилган файллар йўк</source>
        <translation>Нет недавно открытых файлов</translation>
    </message>
    <message>
        <source>Маълумотнома файллари (*.tel)</source>
        <translation>Файлы справочника (*.tel)</translation>
    </message>
    <message>
        <source>Барча файллар (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>шубхали</source>
        <translation>неточно</translation>
    </message>
    <message>
        <source>кесилди</source>
        <translation>урезан</translation>
    </message>
    <message>
        <source>ўхшашсиз</source>
        <translation>без похожих</translation>
    </message>
</context>
</TS>
