<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>PelkoConnector</name>
    <message>
        <source>Eine neuere Version von Tavrin pelko ist verfügbar. Soll das Update jetzt ausgeführt werden?</source>
        <translation>A newer version of Tavrin pelko is available. Do you want to update now?</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Folgender Fehler wurde vom Server gemeldet</source>
        <translation>The server reported the following error</translation>
    </message>
    <message>
        <source>Der Server %1 konnte nicht gefunden werden.</source>
        <translation>The server %1 could not be found.</translation>
    </message>
    <message>
        <source>Verbindung zu %1 wurde abgelehnt</source>
        <translation>Connection to %1 was refused</translation>
    </message>
    <message>
        <source>Unerwarteter Kommunikationsabbruch</source>
        <translation>Communication ended unexpectedly</translation>
    </message>
    <message>
        <source>Fehlerhafte Antwort vom Server</source>
        <translation>Invalid answer from the server</translation>
    </message>
    <message>
        <source>Unerwarteter Abbruch</source>
        <translation>Unexpected termination</translation>
    </message>
    <message>
        <source>Unbekannter HTTP-Fehler</source>
        <translation>Unknown HTTP error</translation>
    </message>
    <message>
        <source>Server wird gesucht</source>
        <translation>Looking up server</translation>
    </message>
    <message>
        <source>Verbindung wird hergestellt</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>Daten werden zum Server gesendet</source>
        <translation>Sending data to the server</translation>
    </message>
    <message>
        <source>Daten werden von Server empfangen</source>
        <translation>Receiving data from the server</translation>
    </message>
    <message>
        <source>Verbindung mit Server wurde beendet</source>
        <translation>Connection to the server closed</translation>
    </message>
</context>
<context>
    <name>PelkoSettings</name>
    <message>
        <source>Als PDF öffnen</source>
        <translation>Open as PDF</translation>
    </message>
    <message>
        <source>Standarddrucker</source>
        <translation>Default printer</translation>
    </message>
    <message>
        <source>Druckerauswahl</source>
        <translation>Choose printer</translation>
    </message>
    <message>
        <source>Nicht Drucken</source>
        <translation>Do not print</translation>
    </message>
    <message>
        <source>Das Passwort konnte nicht geschützt gespeichert werden, weil kein Schlüsselbund des Systems erreichbar ist.&lt;br&gt;Es gilt nur bis zum Ende dieser Sitzung und wird danach erneut abgefragt.</source>
        <translation>The password could not be stored protected because the system keyring cannot be reached.&lt;br&gt;It applies only until the end of this session and will be asked for again afterwards.</translation>
    </message>
</context>
<context>
    <name>TavrinPelko</name>
    <message>
        <source>Tavrin pelko - Version 1.5</source>
        <translation>Tavrin pelko - Version 1.5</translation>
    </message>
    <message>
        <source>Version 1.5</source>
        <translation>Version 1.5</translation>
    </message>
    <message>
        <source>Ein Programm von Orvanta für den Teilehandel</source>
        <translation>A program by Orvanta for the parts trade</translation>
    </message>
    <message>
        <source>Wartezustand</source>
        <translation>Order Status</translation>
    </message>
    <message>
        <source>&amp;Tavrin</source>
        <translation>&amp;Tavrin</translation>
    </message>
    <message>
        <source>&amp;Einstellungen...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>Ve&amp;rhalten...</source>
        <translation>Be&amp;havior...</translation>
    </message>
    <message>
        <source>&amp;Update...</source>
        <translation>&amp;Update...</translation>
    </message>
    <message>
        <source>Über &amp;Tavrin pelko...</source>
        <translation>About &amp;Tavrin pelko...</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Tavrin pelko beenden</source>
        <translation>Quit Tavrin pelko</translation>
    </message>
    <message>
        <source>&amp;Artikelanfrage</source>
        <translation>&amp;Article Request</translation>
    </message>
    <message>
        <source>&amp;Neue Artikelanfrage...</source>
        <translation>&amp;New Article Request...</translation>
    </message>
    <message>
        <source>&amp;Import aus CSV-Datei...</source>
        <translation>&amp;Import from CSV File...</translation>
    </message>
    <message>
        <source>Kein Profil angemeldet</source>
        <translation>No profile logged on</translation>
    </message>
    <message>
        <source>Aktuelles Profil: </source>
        <translation>Current profile: </translation>
    </message>
    <message>
        <source>Bestellung</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Es befinden sich noch Positionen im Warenkorb.</source>
        <translation>There are still items in the cart.</translation>
    </message>
    <message>
        <source>&amp;Verwerfen</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>WidPelkoArtikelAnfrage</name>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
</context>
</TS>
