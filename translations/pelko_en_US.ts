<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>PelkoSettings</name>
    <message>
        <source>Als PDF öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standarddrucker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Druckerauswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Passwort konnte nicht geschützt gespeichert werden. Es gilt nur bis zum Ende dieser Sitzung und wird danach erneut abgefragt.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TavrinPelko</name>
    <message>
        <source>Tavrin pelko - Version 1.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 1.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein Programm von Orvanta für den Teilehandel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wartezustand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tavrin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Einstellungen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ve&amp;rhalten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über &amp;Tavrin pelko...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tavrin pelko beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Artikelanfrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Neue Artikelanfrage...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import aus CSV-Datei...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Profil angemeldet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Profil: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestellung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es befinden sich noch Positionen im Warenkorb.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Verwerfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WidPelkoArtikelAnfrage</name>
    <message>
        <source>S&amp;chließen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
