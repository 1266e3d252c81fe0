<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uz">
<context>
    <name>VelmorinTel</name>
    <message>
        <source>Телефон ракамини ёки фамилияни ёки адресни киритинг</source>
        <translation>Telefon raqamini yoki familiyani yoki manzilni kiriting</translation>
    </message>
    <message>
        <source>Кидириш</source>
        <translation>Qidirish</translation>
    </message>
    <message>
        <source>топилди: %1</source>
        <translation>topildi: %1</translation>
    </message>
    <message>
        <source>Яна ёзувлар бор: сўровни аниклаштиринг.</source>
        <translation>Yana yozuvlar bor: soʻrovni aniqlashtiring.</translation>
    </message>
    <message>
        <source>Кидирилмокда...</source>
        <translation>Qidirilmoqda...</translation>
    </message>
    <message>
        <source>Хеч нарса топилмади</source>
        <translation>Hech narsa topilmadi</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %2. «%1» бўйича ёзув топилмади</source>
        <translation>Oʻxshash yozuvlar: %2. «%1» boʻyicha yozuv topilmadi</translation>
    </message>
    <message>
        <source>ўхшаш: %1</source>
        <translation>oʻxshash: %1</translation>
    </message>
    <message>
        <source>Файл кидирилган жой:</source>
        <translation>Fayl qidirilgan joy:</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel шу папкада бўлиши керак. Уни у ерга администратор кўйиши мумкин.</source>
        <translation>Maʼlumotnoma fayli velmorin.tel shu papkada boʻlishi kerak. Uni u yerga administrator qoʻyishi mumkin.</translation>
    </message>
    <message>
        <source>Бу файл ўрнига маълумотнома файлини администратор кўйиши мумкин.</source>
        <translation>Bu fayl oʻrniga maʼlumotnoma faylini administrator qoʻyishi mumkin.</translation>
    </message>
    <message>
        <source>Кидирув</source>
        <translation>Qidiruv</translation>
    </message>
    <message>
        <source>Сўров майдони ва кидириш тугмаси</source>
        <translation>Soʻrov maydoni va qidirish tugmasi</translation>
    </message>
    <message>
        <source>Сўров майдонига нима ёзиш кераклиги</source>
        <translation>Soʻrov maydoniga nima yozish kerakligi</translation>
    </message>
    <message>
        <source>Сўров</source>
        <translation>Soʻrov</translation>
    </message>
    <message>
        <source>Телефон раками, фамилия, адрес ёки уларнинг бўлаклари</source>
        <translation>Telefon raqami, familiya, manzil yoki ularning boʻlaklari</translation>
    </message>
    <message>
        <source>Сўровнинг барча сўзлари бор ёзувларни топади</source>
        <translation>Soʻrovning barcha soʻzlari bor yozuvlarni topadi</translation>
    </message>
    <message>
        <source>Натижалар</source>
        <translation>Natijalar</translation>
    </message>
    <message>
        <source>Топилган ёзувлар, хар бир сатрда биттадан</source>
        <translation>Topilgan yozuvlar, har bir satrda bittadan</translation>
    </message>
    <message>
        <source>Холат</source>
        <translation>Holat</translation>
    </message>
    <message>
        <source>Охирги кидирув натижаси</source>
        <translation>Oxirgi qidiruv natijasi</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди, топилди: %1</source>
        <translation>Qidiruv toʻxtatildi, topildi: %1</translation>
    </message>
    <message>
        <source>тўхтатилди: %1</source>
        <translation>toʻxtatildi: %1</translation>
    </message>
    <message>
        <source>%2 та ёзувдан %1 таси кўрсатилди; сўровни аниклаштиринг.</source>
        <translation>%2 ta yozuvdan %1 tasi koʻrsatildi; soʻrovni aniqlashtiring.</translation>
    </message>
    <message>
        <source>кўрсатилди: %1 / %2</source>
        <translation>koʻrsatildi: %1 / %2</translation>
    </message>
    <message>
        <source>Маълумотнома файли: %1</source>
        <translation>Maʼlumotnoma fayli: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли (%2): %1</source>
        <translation>Maʼlumotnoma fayli (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файли топилмади: %1</source>
        <translation>Maʼlumotnoma fayli topilmadi: %1</translation>
    </message>
    <message>
        <source>Маълумотнома файлини ўкиб бўлмайди (%2): %1</source>
        <translation>Maʼlumotnoma faylini oʻqib boʻlmaydi (%2): %1</translation>
    </message>
    <message>
        <source>Маълумотнома файл эмас, балки %2: %1</source>
        <translation>Maʼlumotnoma fayl emas, balki %2: %1</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>papka</translation>
    </message>
    <message>
        <source>канал</source>
        <translation>kanal</translation>
    </message>
    <message>
        <source>курилма</source>
        <translation>qurilma</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>soket</translation>
    </message>
    <message>
        <source>махсус файл</source>
        <translation>maxsus fayl</translation>
    </message>
    <message>
        <source>Маълумотнома файли бўш: %1</source>
        <translation>Maʼlumotnoma fayli boʻsh: %1</translation>
    </message>
    <message>
        <source>Бу файл маълумотнома файли эмас: %1</source>
        <translation>Bu fayl maʼlumotnoma fayli emas: %1</translation>
    </message>
    <message>
        <source>Кидирилмокда... %1 %</source>
        <translation>Qidirilmoqda... %1 %</translation>
    </message>
    <message>
        <source>Топилди: %1</source>
        <translation>Topildi: %1</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fayl topilmadi</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Yoʻl topilmadi</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Ruxsat yoʻq</translation>
    </message>
    <message>
        <source>Is a directory, not a file</source>
        <translation>Bu fayl emas, papka</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Ochiq fayllar juda koʻp</translation>
    </message>
    <message>
        <source>Read error</source>
        <translation>Oʻqish xatosi</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Nomaʼlum xato</translation>
    </message>
    <message>
        <source>Not a directory file</source>
        <translation>Maʼlumotnoma fayli emas</translation>
    </message>
    <message>
        <source>Файл кидирилган жойлар:</source>
        <translation>Fayl qidirilgan joylar:</translation>
    </message>
    <message>
        <source>Файлни ўкиш учун рухсат керак. Уни администратор бериши мумкин.</source>
        <translation>Faylni oʻqish uchun ruxsat kerak. Uni administrator berishi mumkin.</translation>
    </message>
    <message>
        <source>Кидирув бажарилмади: %1</source>
        <translation>Qidiruv bajarilmadi: %1</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар кидирилмокда... %1 %</source>
        <translation>Oʻxshash yozuvlar qidirilmoqda... %1 %</translation>
    </message>
    <message>
        <source>файл кандай ёзилгани аникланмади, 0x%1 билан ўкилди</source>
        <translation>fayl qanday yozilgani aniqlanmadi, 0x%1 bilan oʻqildi</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар изланмади: файлни кайта ўкиб бўлмайди</source>
        <translation>oʻxshash yozuvlar izlanmadi: faylni qayta oʻqib boʻlmaydi</translation>
    </message>
    <message>
        <source>ўхшаш ёзувлар хам топилмади</source>
        <translation>oʻxshash yozuvlar ham topilmadi</translation>
    </message>
    <message>
        <source>Маълумотнома файли velmorin.tel ишчи папкада бўлиши ёки унинг йўли шу созлаш файлларидан бирида [Directory] гурухида File= билан ёзилган бўлиши керак. Буни администратор килиши мумкин.</source>
        <translation>Maʼlumotnoma fayli velmorin.tel ishchi papkada boʻlishi yoki uning yoʻli shu sozlash fayllaridan birida [Directory] guruhida File= bilan yozilgan boʻlishi kerak. Buni administrator qilishi mumkin.</translation>
    </message>
    <message>
        <source>Бу жойни кўрсатган созлаш файли:</source>
        <translation>Bu joyni koʻrsatgan sozlash fayli:</translation>
    </message>
    <message>
        <source>Файлни шу жойга кўйиш ёки созлаш файлидаги File= ни тузатиш керак. Буни администратор килиши мумкин.</source>
        <translation>Faylni shu joyga qoʻyish yoki sozlash faylidagi File= ni tuzatish kerak. Buni administrator qilishi mumkin.</translation>
    </message>
    <message>
        <source>Намунани очиш</source>
        <translation>Namunani ochish</translation>
    </message>
    <message>
        <source>Намуна маълумотнома, ёзувлари тўкима (%2): %1</source>
        <translation>Namuna maʼlumotnoma, yozuvlari toʻqima (%2): %1</translation>
    </message>
    <message>
        <source>намуна, ёзувлар тўкима</source>
        <translation>namuna, yozuvlar toʻqima</translation>
    </message>
    <message>
        <source>намуна</source>
        <translation>namuna</translation>
    </message>
    <message>
        <source>Ўхшаш ёзувлар: %3 та ёзувдан %2 таси кўрсатилди. «%1» бўйича ёзув топилмади</source>
        <translation>Oʻxshash yozuvlar: %3 ta yozuvdan %2 tasi koʻrsatildi. «%1» boʻyicha yozuv topilmadi</translation>
    </message>
    <message>
        <source>ўхшаш: %1 / %2</source>
        <translation>oʻxshash: %1 / %2</translation>
    </message>
    <message>
        <source>Кидирув тўхтатилди: %2 та ёзувдан %1 таси кўрсатилди</source>
        <translation>Qidiruv toʻxtatildi: %2 ta yozuvdan %1 tasi koʻrsatildi</translation>
    </message>
    <message>
        <source>тўхтатилди: %1 / %2</source>
        <translation>toʻxtatildi: %1 / %2</translation>
    </message>
    <message>
        <source>файл кидирув пайтида кискарди</source>
        <translation>fayl qidiruv paytida qisqardi</translation>
    </message>
    <message>
        <source>Битта белгини кидириш учун Enter ни босинг</source>
        <translation>Bitta belgini qidirish uchun Enter ni bosing</translation>
    </message>
    <message>
        <source>Дастур хакида</source>
        <translation>Dastur haqida</translation>
    </message>
    <message>
        <source>Хажми: %1 байт</source>
        <translation>Hajmi: %1 bayt</translation>
    </message>
    <message>
        <source>Ёзилган сана: %1</source>
        <translation>Yozilgan sana: %1</translation>
    </message>
    <message>
        <source>Ёзувлар: %1</source>
        <translation>Yozuvlar: %1</translation>
    </message>
    <message>
        <source>саналмокда...</source>
        <translation>sanalmoqda...</translation>
    </message>
    <message>
        <source>Текширув: %1</source>
        <translation>Tekshiruv: %1</translation>
    </message>
    <message>
        <source>Лицензия: MIT</source>
        <translation>Litsenziya: MIT</translation>
    </message>
    <message>
        <source>маълумотнома файли, ёзувлари ўкилади</source>
        <translation>maʼlumotnoma fayli, yozuvlari oʻqiladi</translation>
    </message>
    <message>
        <source>файл топилмади</source>
        <translation>fayl topilmadi</translation>
    </message>
    <message>
        <source>ўкиб бўлмайди: %1</source>
        <translation>oʻqib boʻlmaydi: %1</translation>
    </message>
    <message>
        <source>файл эмас</source>
        <translation>fayl emas</translation>
    </message>
    <message>
        <source>файл бўш</source>
        <translation>fayl boʻsh</translation>
    </message>
    <message>
        <source>маълумотнома файли эмас</source>
        <translation>maʼlumotnoma fayli emas</translation>
    </message>
    <message>
        <source>Ракамни нусхалаш</source>
        <translation>Raqamni nusxalash</translation>
    </message>
    <message>
        <source>Ёзувни нусхалаш</source>
        <translation>Yozuvni nusxalash</translation>
    </message>
    <message>
        <source>Очиш...</source>
        <translation>Ochish...</translation>
    </message>
    <message>
        <source>Маълумотнома файлини очиш</source>
        <translation>Maʼlumotnoma faylini ochish</translation>
    </message>
    <message>
        <source>Бошка маълумотнома файлини очиш ёки охирги очилганлардан бирини танлаш (Ctrl+O)</source>
        <translation>Boshqa maʼlumotnoma faylini ochish yoki oxirgi ochilganlardan birini tanlash (Ctrl+O)</translation>
    </message>
    <message>
        <source>Охирги очилган файллар йўк</source>
        <translation>Oxirgi ochilgan fayllar yoʻq</translation>
    </message>
    <message>
        <source>Маълумотнома файллари (*.tel)</source>
        <translation>Maʼlumotnoma fayllari (*.tel)</translation>
    </message>
    <message>
        <source>Барча файллар (*)</source>
        <translation>Barcha fayllar (*)</translation>
    </message>
    <message>
        <source>шубхали</source>
        <translation>shubhali</translation>
    </message>
    <message>
        <source>кесилди</source>
        <translation>kesildi</translation>
    </message>
    <message>
        <source>ўхшашсиз</source>
        <translation>oʻxshashsiz</translation>
    </message>
</context>
</TS>
