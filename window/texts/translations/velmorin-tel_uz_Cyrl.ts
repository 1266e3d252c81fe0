<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uz">
<context>
    <name>VelmorinTel</name>
    <message>
        <source>Телефон ракамини ёки фамилияни ёки адресни киритинг</source>
        <translation>Телефон рақамини ёки фамилияни ёки манзилни киритинг</translation>
    </message>
    <message>
        <source>Кидириш</source>
        <translation>Қидириш</translation>
    </message>
    <message>
        <source>Топилди: %1</source>
        <translation>Топилди: %1</translation>
    </message>
    <message>
        <source>топилди: %1</source>
        <translation>топилди: %1</translation>
    </message>
    <message>
        <source>%2 та ёзувдан %1 таси кўрсатилди; сўровни аниклаштиринг.</source>
        <translation>%2 та ёзувдан %1 таси кўрсатилди; сўровни аниқлаштиринг.</translation>
    </message>
    <message>
        <source>кўрсатилди: %1 / %2</source>
        <translation>кўрсатилди: %1 / %2</translation>
    </message>
    <message>
        <source>Яна ёзувлар бор: сўровни аниклаштиринг.</source>
        <translation>Яна ёзувлар бор: сўровни аниқлаштиринг.</translation>
    </message>
    <message>
        <source>Кидирилмокда...</source>
        <translation>Қидирилмоқда...</translation>
    </message>
    <message>
        <source>Кидирилмокда... %1 %</source>
        <translation>Қидирилмоқда... %1 %</translation>
    </message>
    <message>
        <source>Хеч нарса топилмади</source>
        <translation>Ҳеч нарса топилмади</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %2. «%1» бўйича ёзув топилмади</source>
        <translation>Ўхшаш ёзувлар: %2. «%1» бўйича ёзув топилмади</translation>
    </message>
    <message>
        <source>ўхшаш: %1</source>
        <translation>ўхшаш: %1</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди, топилди: %1</source>
        <translation>Қидирув тўхтатилди, топилди: %1</translation>
    </message>
    <message>
        <source>тўхтатилди: %1</source>
        <translation>тўхтатилди: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли: %1</source>
        <translation>Маълумотнома файли: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли (%2): %1</source>
        <translation>Маълумотнома файли (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли топилмади: %1</source>
        <translation>Маълумотнома файли топилмади: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файлини ўкиб бўлмайди (%2): %1</source>
        <translation>Маълумотнома файлини ўқиб бўлмайди (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файл эмас, балки %2: %1</source>
        <translation>Маълумотнома файл эмас, балки %2: %1</translation>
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
        <translation>қурилма</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>махсус файл</source>
        <translation>махсус файл</translation>
    </message>
    <message>
        <source>Маълумотнома файли бўш: %1</source>
        <translation>Маълумотнома файли бўш: %1</translation>
    </message>
    <message>
        <source>Бу файл маълумотнома файли эмас: %1</source>
        <translation>Бу файл маълумотнома файли эмас: %1</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл топилмади</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Йўл топилмади</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Рухсат йўқ</translation>
    </message>
    <message>
        <source>Is a directory, not a file</source>
        <translation>Бу файл эмас, папка</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Очиқ файллар жуда кўп</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Ўқиш хатоси</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Номаълум хато</translation>
    </message>
    <message>
        <source>Not a directory file</source>
        <translation>Маълумотнома файли эмас</translation>
    </message>
    <message>
        <source>Файл кидирилган жой:</source>
        <translation>Файл қидирилган жой:</translation>
    </message>
    <message>
        <source>Файл кидирилган жойлар:</source>
        <translation>Файл қидирилган жойлар:</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.</source>
        <translation>Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор қўйиши мумкин.</translation>
    </message>
    <message>
        <source>Файлни ўкиш учун рухсат керак. Уни администратор бериши мумкин.</source>
        <translation>Файлни ўқиш учун рухсат керак. Уни администратор бериши мумкин.</translation>
    </message>
    <message>
        <source>Бу файл ўрнига маълумотнома файлини администратор кўйиши мумкин.</source>
        <translation>Бу файл ўрнига маълумотнома файлини администратор қўйиши мумкин.</translation>
    </message>
    <message>
        <source>Кидирув бажарилмади: %1</source>
        <translation>Қидирув бажарилмади: %1</translation>
    </message>
    <message>
        <source>Кидирув</source>
        <translation>Қидирув</translation>
    </message>
    <message>
        <source>Сўров майдони ва кидириш тугмаси</source>
        <translation>Сўров майдони ва қидириш тугмаси</translation>
    </message>
    <message>
        <source>Сўров майдонига нима ёзиш кераклиги</source>
        <translation>Сўров майдонига нима ёзиш кераклиги</translation>
    </message>
    <message>
        <source>Сўров</source>
        <translation>Сўров</translation>
    </message>
    <message>
        <source>Телефон раками, фамилия, адрес ёки уларнинг бўлаклари</source>
        <translation>Телефон рақами, фамилия, манзил ёки уларнинг бўлаклари</translation>
    </message>
    <message>
        <source>Сўровнинг барча сўзлари бор ёзувларни топади</source>
        <translation>Сўровнинг барча сўзлари бор ёзувларни топади</translation>
    </message>
    <message>
        <source>Натижалар</source>
        <translation>Натижалар</translation>
    </message>
    <message>
        <source>Топилган ёзувлар, хар бир сатрда биттадан</source>
        <translation>Топилган ёзувлар, ҳар бир сатрда биттадан</translation>
    </message>
    <message>
        <source>Холат</source>
        <translation>Ҳолат</translation>
    </message>
    <message>
        <source>Охирги кидирув натижаси</source>
        <translation>Охирги қидирув натижаси</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар кидирилмокда... %1 %</source>
        <translation>Ўхшаш ёзувлар қидирилмоқда... %1 %</translation>
    </message>
    <message>
        <source>файл кандай ёзилгани аникланмади, 0x%1 билан ўкилди</source>
        <translation>файл қандай ёзилгани аниқланмади, 0x%1 билан ўқилди</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди</source>
        <translation>ўхшаш ёзувлар изланмади: файлни қайта ўқиб бўлмайди</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар хам топилмади</source>
        <translation>ўхшаш ёзувлар ҳам топилмади</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш файлларидан бирида [Directory] гурухида File= билан ёзилган бўлиши керак. Буни администратор килиши мумкин.</source>
        <translation>Маълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш файлларидан бирида [Directory] гуруҳида File= билан ёзилган бўлиши керак. Буни администратор қилиши мумкин.</translation>
    </message>
    <message>
        <source>Бу жойни кўрсатган созлаш файли:</source>
        <translation>Бу жойни кўрсатган созлаш файли:</translation>
    </message>
    <message>
        <source>Файлни шу жойга кўйиш ёки созлаш файлидаги File= ни тузатиш керак. Буни администратор килиши мумкин.</source>
        <translation>Файлни шу жойга қўйиш ёки созлаш файлидаги File= ни тузатиш керак. Буни администратор қилиши мумкин.</translation>
    </message>
    <message>
        <source>Намунани очиш</source>
        <translation>Намунани очиш</translation>
    </message>
    <message>
        <source>Намуна маълумотнома, ёзувлари тўкима (%2): %1</source>
        <translation>Намуна маълумотнома, ёзувлари тўқима (%2): %1</translation>
    </message>
    <message>
        <source>намуна, ёзувлар тўкима</source>
        <translation>намуна, ёзувлар тўқима</translation>
    </message>
    <message>
        <source>намуна</source>
        <translation>намуна</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %3 та ёзувдан %2 таси кўрсатилди. «%1» бўйича ёзув топилмади</source>
        <translation>Ўхшаш ёзувлар: %3 та ёзувдан %2 таси кўрсатилди. «%1» бўйича ёзув топилмади</translation>
    </message>
    <message>
        <source>ўхшаш: %1 / %2</source>
        <translation>ўхшаш: %1 / %2</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди: %2 та ёзувдан %1 таси кўрсатилди</source>
        <translation>Қидирув тўхтатилди: %2 та ёзувдан %1 таси кўрсатилди</translation>
    </message>
    <message>
        <source>тўхтатилди: %1 / %2</source>
        <translation>тўхтатилди: %1 / %2</translation>
    </message>
    <message>
        <source>файл кидирув пайтида кискарди</source>
        <translation>файл қидирув пайтида қисқарди</translation>
    </message>
    <message>
        <source>Битта белгини кидириш учун Enter ни босинг</source>
        <translation>Битта белгини қидириш учун Enter ни босинг</translation>
    </message>
    <message>
        <source>Дастур хакида</source>
        <translation>Дастур ҳақида</translation>
    </message>
    <message>
        <source>Хажми: %1 байт</source>
        <translation>Ҳажми: %1 байт</translation>
    </message>
    <message>
        <source>Ёзилган сана: %1</source>
        <translation>Ёзилган сана: %1</translation>
    </message>
    <message>
        <source>Ёзувлар: %1</source>
        <translation>Ёзувлар: %1</translation>
    </message>
    <message>
        <source>саналмокда...</source>
        <translation>саналмоқда...</translation>
    </message>
    <message>
        <source>Текширув: %1</source>
        <translation>Текширув: %1</translation>
    </message>
    <message>
        <source>Лицензия: MIT</source>
        <translation>Лицензия: MIT</translation>
    </message>
    <message>
        <source>маълумотнома файли, ёзувлари ўкилади</source>
        <translation>маълумотнома файли, ёзувлари ўқилади</translation>
    </message>
    <message>
        <source>файл топилмади</source>
        <translation>файл топилмади</translation>
    </message>
    <message>
        <source>ўкиб бўлмайди: %1</source>
        <translation>ўқиб бўлмайди: %1</translation>
    </message>
    <message>
        <source>файл эмас</source>
        <translation>файл эмас</translation>
    </message>
    <message>
        <source>файл бўш</source>
        <translation>файл бўш</translation>
    </message>
    <message>
        <source>маълумотнома файли эмас</source>
        <translation>маълумотнома файли эмас</translation>
    </message>
    <message>
        <source>Ракамни нусхалаш</source>
        <translation>Рақамни нусхалаш</translation>
    </message>
    <message>
        <source>Ёзувни нусхалаш</source>
        <translation>Ёзувни нусхалаш</translation>
    </message>
    <message>
        <source>Очиш...</source>
        <translation>Очиш...</translation>
    </message>
    <message>
        <source>Маълумотнома файлини очиш</source>
        <translation>Маълумотнома файлини очиш</translation>
    </message>
    <message>
        <source>Бошка маълумотнома файлини очиш ёки охирги очилганлардан бирини танлаш (Ctrl+O)</source>
        <translation>Бошқа маълумотнома файлини очиш ёки охирги очилганлардан бирини танлаш (Ctrl+O)</translation>
    </message>
    <message>
        <source>Охирги очилган файллар йўк</source>
        <translation>Охирги очилган файллар йўқ</translation>
    </message>
    <message>
        <source>Маълумотнома файллари (*.tel)</source>
        <translation>Маълумотнома файллари (*.tel)</translation>
    </message>
    <message>
        <source>Барча файллар (*)</source>
        <translation>Барча файллар (*)</translation>
    </message>
    <message>
        <source>шубхали</source>
        <translation>шубҳали</translation>
    </message>
    <message>
        <source>кесилди</source>
        <translation>кесилди</translation>
    </message>
    <message>
        <source>ўхшашсиз</source>
        <translation>ўхшашсиз</translation>
    </message>
</context>
</TS>
