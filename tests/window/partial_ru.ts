<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>VelmorinTel</name>
    <message>
        <source>Телефон ракамини ёки фамилияни ёки адресни киритинг</source>
        <translation>Введите номер телефона, фамилию или адрес</translation>
    </message>
</context>
</TS>
