<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>Menge</name>
    <message>
        <source>cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ml</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zentimeter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Milliliter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kilogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arbeitswert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arbeitswerte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leistung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leistungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stück</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Preis</name>
    <message>
        <source>€</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
