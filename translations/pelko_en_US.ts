<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>CsvExport</name>
    <message>
        <source>Als CSV-Datei speichern</source>
        <translation>Save as CSV File</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden: %2</source>
        <translation>The file &quot;%1&quot; could not be written: %2</translation>
    </message>
</context>
<context>
    <name>CsvImportAnfragen</name>
    <message>
        <source>Artikelnummer</source>
        <translation>Article number</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>EAN-Code</source>
        <translation>EAN code</translation>
    </message>
    <message>
        <source>Menge</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; enthält keine Datensätze.</source>
        <translation>The file &quot;%1&quot; contains no records.</translation>
    </message>
    <message>
        <source>Um einen Import aus einer CSV-Datei zu starten, muss entweder die Artikelnummer oder der Barcode zugewiesen werden.</source>
        <translation>To start an import from a CSV file, either the article number or the barcode must be assigned.</translation>
    </message>
    <message>
        <source>In Zeile %1 der Datei &quot;%2&quot; fehlt das schließende Anführungszeichen. Die Datei wurde nicht importiert.</source>
        <translation>Line %1 of the file &quot;%2&quot; lacks the closing quotation mark. The file was not imported.</translation>
    </message>
    <message>
        <source>weder Artikelnummer noch EAN-Code, nicht gesucht</source>
        <translation>neither article number nor EAN code, not searched</translation>
    </message>
    <message>
        <source>Menge &quot;%1&quot; nicht lesbar, die Verkaufseinheit gilt</source>
        <translation>quantity &quot;%1&quot; not readable, the sales unit applies</translation>
    </message>
    <message>
        <source>EAN %1</source>
        <translation>EAN %1</translation>
    </message>
    <message>
        <source>%1 (EAN %2)</source>
        <translation>%1 (EAN %2)</translation>
    </message>
    <message>
        <source>keine Artikelnummer, nicht gesucht</source>
        <translation>no article number, not searched</translation>
    </message>
</context>
<context>
    <name>CsvImportUmgebung</name>
    <message>
        <source>Für %1 Zeilen der CSV-Datei wurde kein Artikel gefunden. Sollen sie einzeln als manuelle Artikel erfasst werden? Alle Zeilen werden danach aufgelistet.</source>
        <translation>No article was found for %1 lines of the CSV file. Do you want to enter them one by one as manual articles? All lines are listed afterwards.</translation>
    </message>
    <message>
        <source>&amp;Einzeln erfassen</source>
        <translation>&amp;Enter individually</translation>
    </message>
    <message>
        <source>&amp;Überspringen</source>
        <translation>&amp;Skip</translation>
    </message>
    <message>
        <source>Zeile %1: %2 (als manueller Artikel erfasst)</source>
        <translation>Line %1: %2 (entered as a manual article)</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>Für %1 Zeilen der CSV-Datei wurde kein Artikel gefunden:</source>
        <translation>No article was found for %1 lines of the CSV file:</translation>
    </message>
    <message>
        <source>Hinweise zu %1 Zeilen:</source>
        <translation>Notes on %1 lines:</translation>
    </message>
    <message>
        <source>... und %1 weitere Zeilen.</source>
        <translation>... and %1 more lines.</translation>
    </message>
    <message>
        <source>Für eine Zeile der CSV-Datei wurde kein Artikel gefunden:</source>
        <translation>No article was found for one line of the CSV file:</translation>
    </message>
    <message>
        <source>Hinweis zu einer Zeile:</source>
        <translation>Note on one line:</translation>
    </message>
    <message>
        <source>... und eine weitere Zeile.</source>
        <translation>... and one more line.</translation>
    </message>
</context>
<context>
    <name>DateiCSV</name>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Textdatei.</source>
        <translation>The file &quot;%1&quot; is not a text file.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist in UTF-16 gespeichert. Bitte speichern Sie sie als CSV in UTF-8 oder Windows-1252.</source>
        <translation>The file &quot;%1&quot; is saved in UTF-16. Please save it as CSV in UTF-8 or Windows-1252.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; enthält keine Datensätze.</source>
        <translation>The file &quot;%1&quot; contains no records.</translation>
    </message>
    <message numerus="yes">
        <source>%n Zeile(n) waren länger als %1 MB und wurden gekürzt.</source>
        <translation>
            <numerusform>%n line was longer than %1 MB and was truncated.</numerusform>
            <numerusform>%n lines were longer than %1 MB and were truncated.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Von der Datei werden nur die ersten %1 Datensätze verknüpft.</source>
        <translation>Only the first %1 records of the file are linked.</translation>
    </message>
</context>
<context>
    <name>DemoProfil</name>
    <message>
        <source>Legt das Verbindungsprofil „Demo“ für den Referenz-Shopserver an, wenn es noch kein Profil gibt.</source>
        <translation>Creates the connection profile “Demo” for the reference shop server when there is no profile yet.</translation>
    </message>
    <message>
        <source>Adresse des Shopservers (Vorgabe 127.0.0.1).</source>
        <translation>Address of the shop server (default 127.0.0.1).</translation>
    </message>
    <message>
        <source>adresse</source>
        <translation>address</translation>
    </message>
    <message>
        <source>Es gibt schon Verbindungsprofile; sie bleiben unverändert.</source>
        <translation>Connection profiles exist already; they stay unchanged.</translation>
    </message>
    <message>
        <source>Profil „Demo“ angelegt: Server %1, Kundennummer %2.</source>
        <translation>Profile “Demo” created: server %1, customer number %2.</translation>
    </message>
    <message>
        <source>Profil „Demo“ angelegt: Server %1, Kundennummer %2. Kein Schlüsselbund erreichbar: Das Passwort „%3“ bitte beim Anmelden eingeben.</source>
        <translation>Profile “Demo” created: server %1, customer number %2. No keyring reachable: please enter the password “%3” when logging on.</translation>
    </message>
    <message>
        <source>Kundennummer (Vorgabe 10001).</source>
        <translation>Customer number (default 10001).</translation>
    </message>
    <message>
        <source>nummer</source>
        <translation>number</translation>
    </message>
    <message>
        <source>Ungültige Kundennummer: %1</source>
        <translation>Invalid customer number: %1</translation>
    </message>
    <message>
        <source>Profil „Demo“ angelegt: Server %1, Kundennummer %2, ohne Passwort.</source>
        <translation>Profile “Demo” created: server %1, customer number %2, without password.</translation>
    </message>
</context>
<context>
    <name>DlgCSVImport</name>
    <message>
        <source>CSV-Import</source>
        <translation>CSV Import</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Alt+O</source>
        <translation>Alt+O</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Alt+A</source>
        <translation>Alt+C</translation>
    </message>
</context>
<context>
    <name>DlgPelkoAbout</name>
    <message>
        <source>Über Tavrin pelko</source>
        <translation>About Tavrin pelko</translation>
    </message>
    <message>
        <source>Tavrin pelko ist das Bestellprogramm für die Geschäftskunden von Teilehändlern, die einen Tavrin-Shopserver betreiben: Artikel suchen, Preise und Bestände einsehen, bestellen und Angebote anfragen.

Copyright © 2008–2024 Orvanta Software GmbH. Alle Rechte vorbehalten. Dieses Programm ist urheberrechtlich geschützt; Vervielfältigung und Weitergabe sind nur mit schriftlicher Zustimmung der Orvanta Software GmbH erlaubt.</source>
        <translation>Tavrin pelko is the ordering program for the business customers of parts dealers who run a Tavrin shop server: look up articles, see prices and stock, order and request offers.

Copyright © 2008–2024 Orvanta Software GmbH. All rights reserved. This program is protected by copyright; it may be copied or passed on only with the written consent of Orvanta Software GmbH.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Orvanta Software GmbH&lt;/b&gt;&lt;br&gt;Software für den Kfz-Teilehandel&lt;br&gt;Am Lindenhof 7&lt;br&gt;37073 Göttingen&lt;br&gt;Telefon: 0551 3791 40-0&lt;br&gt;E-Mail: &lt;a href=&quot;mailto:info@orvanta.example&quot;&gt;info@orvanta.example&lt;/a&gt;&lt;br&gt;Internet: &lt;a href=&quot;https://www.orvanta.example&quot;&gt;www.orvanta.example&lt;/a&gt;</source>
        <translation>&lt;b&gt;Orvanta Software GmbH&lt;/b&gt;&lt;br&gt;Software for the automotive parts trade&lt;br&gt;Am Lindenhof 7&lt;br&gt;37073 Göttingen, Germany&lt;br&gt;Phone: +49 551 3791 40-0&lt;br&gt;Email: &lt;a href=&quot;mailto:info@orvanta.example&quot;&gt;info@orvanta.example&lt;/a&gt;&lt;br&gt;Web: &lt;a href=&quot;https://www.orvanta.example&quot;&gt;www.orvanta.example&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Tavrin pelko
Version %1</source>
        <translation>Tavrin pelko
Version %1</translation>
    </message>
</context>
<context>
    <name>DlgPelkoArtikelAuswahl</name>
    <message>
        <source>Artikelauswahl</source>
        <translation>Article choice</translation>
    </message>
    <message>
        <source>Mehrfachauswahl</source>
        <translation>Multiple selection</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>ArtikelID</source>
        <translation>Article ID</translation>
    </message>
    <message>
        <source>Artikelnummer</source>
        <translation>Article number</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Extern</source>
        <translation>External</translation>
    </message>
    <message>
        <source>Bestand</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Ersatzbestand</source>
        <translation>Replacement stock</translation>
    </message>
    <message>
        <source>Preis</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Lieferhinweis</source>
        <translation>Delivery note</translation>
    </message>
    <message>
        <source>Es wurden mehrere Artikelnummern gefunden, die mit %1 beginnen.</source>
        <translation>Several article numbers starting with %1 were found.</translation>
    </message>
    <message>
        <source>Es wurden Ersatzartikel zu %1 gefunden:</source>
        <translation>Replacement articles for %1 were found:</translation>
    </message>
    <message>
        <source>Ersatzartikelauswahl</source>
        <translation>Replacement article choice</translation>
    </message>
    <message>
        <source>Es wurden Zusatzartikel für %1 gefunden:</source>
        <translation>Additional articles for %1 were found:</translation>
    </message>
    <message>
        <source>Zusatzartikelauswahl</source>
        <translation>Additional article choice</translation>
    </message>
</context>
<context>
    <name>DlgPelkoAuftragsKundenWechsel</name>
    <message>
        <source>Lieferschein verschieben</source>
        <translation>Move delivery note</translation>
    </message>
    <message>
        <source>Zu welchem Kundenprofil soll der Lieferschein verschoben werden?</source>
        <translation>To which customer profile shall the delivery note be moved?</translation>
    </message>
    <message>
        <source>Profilname</source>
        <translation>Profile name</translation>
    </message>
    <message>
        <source>Kundennummer</source>
        <translation>Customer number</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>DlgPelkoBestellen</name>
    <message>
        <source>Bestellen</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Bestellung</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Lieferanfrage</source>
        <translation>Delivery request</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>&amp;Zustellung:</source>
        <translation>&amp;Delivery:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Be&amp;steller:</source>
        <translation>O&amp;rderer:</translation>
    </message>
    <message>
        <source>Bestell&amp;nummer:</source>
        <translation>Order &amp;number:</translation>
    </message>
    <message>
        <source>&amp;Bemerkung:</source>
        <translation>Re&amp;mark:</translation>
    </message>
    <message>
        <source>Drucken:</source>
        <translation>Print:</translation>
    </message>
    <message>
        <source>€</source>
        <translation>€</translation>
    </message>
    <message>
        <source>Angebot, %1</source>
        <translation>Offer, %1</translation>
    </message>
</context>
<context>
    <name>DlgPelkoEinstellungen</name>
    <message>
        <source>Standardprofil</source>
        <translation>Default profile</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Hier können mehrere unterschiedliche Verbindungen zu Tavrin-Servern eingestellt werden. Das in der linken Liste selektierte Profil wird nach dem Verlassen des Dialogs verwendet.</source>
        <translation>Here you can set up several different connections to Tavrin servers. The profile selected in the list on the left is used when you leave the dialog.</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Profileinstellungen</source>
        <translation>Profile settings</translation>
    </message>
    <message>
        <source>&amp;Profilname:</source>
        <translation>&amp;Profile name:</translation>
    </message>
    <message>
        <source>Ser&amp;ver:</source>
        <translation>Ser&amp;ver:</translation>
    </message>
    <message>
        <source>&amp;Kundennummer:</source>
        <translation>&amp;Customer number:</translation>
    </message>
    <message>
        <source>Pass&amp;wort:</source>
        <translation>Pass&amp;word:</translation>
    </message>
    <message>
        <source>&amp;TecDoc-Warenkorb:</source>
        <translation>&amp;TecDoc cart:</translation>
    </message>
    <message>
        <source>&amp;Suchen...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>Internetverbindung über Proxyserver</source>
        <translation>Connect to the internet through a proxy server</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Proxy-Port:</source>
        <translation>Proxy port:</translation>
    </message>
    <message>
        <source>Benutzer:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Neues Profil</source>
        <translation>New profile</translation>
    </message>
    <message>
        <source>Warenkorbdatei wählen</source>
        <translation>Choose cart file</translation>
    </message>
    <message>
        <source>Es muss ein Name für das Profil eingetragen werden.</source>
        <translation>Please enter a name for the profile.</translation>
    </message>
    <message>
        <source>Es können keine identischen Namen für die Profile verwendet werden.</source>
        <translation>Two profiles cannot have the same name.</translation>
    </message>
    <message>
        <source>Es muss ein Hostname oder eine IP-Adresse für den Server eingetragen werden.</source>
        <translation>Please enter a host name or an IP address for the server.</translation>
    </message>
    <message>
        <source>Leere Kundennummern sind für die Zugangsdaten nicht erlaubt.</source>
        <translation>The customer number of the log-on data must not be empty.</translation>
    </message>
    <message>
        <source>Es können keine identischen Kundennummern für zwei unterschiedliche Profile eingetragen werden, die auf den selben Server zugreifen.</source>
        <translation>Two different profiles that connect to the same server cannot have the same customer number.</translation>
    </message>
    <message>
        <source>Leere Passwörter sind für die Zugangsdaten nicht erlaubt.</source>
        <translation>The password of the log-on data must not be empty.</translation>
    </message>
    <message>
        <source>gespeichert, aber nicht lesbar</source>
        <translation>stored, but not readable</translation>
    </message>
    <message>
        <source>Ein Profilname darf die Zeichen &quot;/&quot; und &quot;\&quot; nicht enthalten.</source>
        <translation>A profile name must not contain the characters &quot;/&quot; and &quot;\&quot;.</translation>
    </message>
    <message>
        <source>Es können keine Namen für die Profile verwendet werden, die sich nur in der Groß- und Kleinschreibung unterscheiden.</source>
        <translation>Profile names that differ only in upper and lower case cannot be used.</translation>
    </message>
    <message>
        <source>Die Kundennummer ist zu groß; sie darf höchstens %1 lauten.</source>
        <translation>The customer number is too large; it can be at most %1.</translation>
    </message>
</context>
<context>
    <name>DlgPelkoManuellerArtikel</name>
    <message>
        <source>Artikelanfrage</source>
        <translation>Article request</translation>
    </message>
    <message>
        <source>Sie können aber mit ein paar Angaben zu diesem Artikel dennoch eine Anfrage starten.</source>
        <translation>You can still request it by giving a few details about this article.</translation>
    </message>
    <message>
        <source>Artikelnummer:</source>
        <translation>Article number:</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Manufacturer:</translation>
    </message>
    <message>
        <source>Beschreibung:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Hinweis:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>DlgPelkoStaffelInfo</name>
    <message>
        <source>Staffelinformation</source>
        <translation>Price tiers</translation>
    </message>
    <message>
        <source>Artikelnummer</source>
        <translation>Article number</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Menge</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Preis</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>DlgPelkoVerhalten</name>
    <message>
        <source>Čeština</source>
        <translation>Čeština</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Français</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Lithuanian</source>
        <translation>Lithuanian</translation>
    </message>
    <message>
        <source>Polski</source>
        <translation>Polski</translation>
    </message>
    <message>
        <source>Русский язык</source>
        <translation>Русский язык</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>Währungskurs vom %1</source>
        <translation>Exchange rate of %1</translation>
    </message>
    <message>
        <source>Manuell</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Verhaltenseinstellungen</source>
        <translation>Behavior Settings</translation>
    </message>
    <message>
        <source>Alle Einstellungen gelten nur für die diese Arbeitsstation.</source>
        <translation>All settings apply to this workstation only.</translation>
    </message>
    <message>
        <source>&amp;Sprache:</source>
        <translation>&amp;Language:</translation>
    </message>
    <message>
        <source>&amp;Einkaufspreise anzeigen</source>
        <translation>Show &amp;purchase prices</translation>
    </message>
    <message>
        <source>&amp;Bestände anzeigen</source>
        <translation>Show &amp;stock</translation>
    </message>
    <message>
        <source>Auch Artikel in Lieferscheinen für Bestelltstatus berücksichtigen</source>
        <translation>Count articles in delivery notes for the ordered status too</translation>
    </message>
    <message>
        <source>&amp;Namen der Bestellreiter als Bestelltext vorschlagen</source>
        <translation>Suggest the order tab &amp;names as order text</translation>
    </message>
    <message>
        <source>Zusätzliche &amp;Währung anzeigen:</source>
        <translation>Show additional &amp;currency:</translation>
    </message>
    <message>
        <source>&amp;Kurs:</source>
        <translation>&amp;Rate:</translation>
    </message>
    <message>
        <source>Die Währungskurse werden täglich automatisch auf den neuesten Stand gebracht.</source>
        <translation>The exchange rates are brought up to date automatically every day.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Tavrin pelko muss neu gestartet werden, damit die Spracheinstellungen aktiviert werden.</source>
        <translation>Tavrin pelko must be restarted for the language setting to take effect.</translation>
    </message>
</context>
<context>
    <name>DlgPelkoWarenkorb</name>
    <message>
        <source>Warenkorb</source>
        <translation>Cart</translation>
    </message>
    <message>
        <source>Warenkorb leeren</source>
        <translation>Empty cart</translation>
    </message>
    <message>
        <source>Anfrage &amp;senden</source>
        <translation>&amp;Send request</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Artikelnummer</source>
        <translation>Article number</translation>
    </message>
    <message>
        <source>Händlernummer</source>
        <translation>Dealer number</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Einspeiser-ID</source>
        <translation>Supplier ID</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Menge</source>
        <translation>Quantity</translation>
    </message>
</context>
<context>
    <name>DokumentDruck</name>
    <message>
        <source>Die PDF-Datei kann nicht abgelegt werden: %1 ist kein Ordner, der nur diesem Benutzer gehört.</source>
        <translation>The PDF file cannot be stored: %1 is not a folder that belongs to this user alone.</translation>
    </message>
    <message>
        <source>Die PDF-Datei %1 konnte nicht geschrieben werden:&lt;br&gt;%2</source>
        <translation>The PDF file %1 could not be written:&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Für die PDF-Datei %1 wurde kein Programm zum Anzeigen gefunden.</source>
        <translation>No program was found to show the PDF file %1.</translation>
    </message>
    <message>
        <source>Der Drucker „%1“ konnte nicht geöffnet werden.</source>
        <translation>The printer “%1” could not be opened.</translation>
    </message>
</context>
<context>
    <name>Entwurf</name>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt.</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>Die Datei stammt von einer neueren Programmversion.</source>
        <translation>The file comes from a newer version of the program.</translation>
    </message>
    <message>
        <source>Die gespeicherten Bestellungen konnten nicht gelesen werden (%1). Die Datei wurde als %2 aufbewahrt.</source>
        <translation>The saved orders could not be read (%1). The file was kept as %2.</translation>
    </message>
    <message>
        <source>Die gespeicherten Bestellungen konnten nicht gelesen werden (%1).</source>
        <translation>The saved orders could not be read (%1).</translation>
    </message>
</context>
<context>
    <name>Kommandozeile</name>
    <message>
        <source>Tavrin pelko %1: Artikel suchen, Aufträge und Angebotsanfragen an den Shopserver des Händlers senden, Bestellungen, Lieferscheine und Angebote einsehen.</source>
        <translation>Tavrin pelko %1: search articles, send orders and offer requests to the dealer&apos;s shop server, view orders, delivery notes and offers.</translation>
    </message>
</context>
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
        <source>Verbindung mit Server wurde beendet</source>
        <translation>Connection to the server closed</translation>
    </message>
    <message>
        <source>Folgender Fehler wurde vom Server gemeldet:&lt;br&gt;%1</source>
        <translation>The server reported the following error:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Falsche Sendelänge</source>
        <translation>Wrong transfer length</translation>
    </message>
    <message>
        <source>Die Antwort des Servers ist zu groß und wurde nicht angenommen.</source>
        <translation>The server&apos;s answer is too large and was not accepted.</translation>
    </message>
    <message>
        <source>%1&lt;br&gt;&lt;br&gt;Der Auftrag kann den Server trotzdem erreicht haben. Bitte sehen Sie im Wartezustand nach, ob er angekommen ist, bevor Sie ihn noch einmal senden.</source>
        <translation>%1&lt;br&gt;&lt;br&gt;The order may have reached the server nevertheless. Please check under Order Status whether it arrived before you send it again.</translation>
    </message>
    <message>
        <source>Server wird gesucht...</source>
        <translation>Looking up server...</translation>
    </message>
    <message>
        <source>Verbindung wird hergestellt...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Daten werden zum Server gesendet...</source>
        <translation>Sending data to the server...</translation>
    </message>
    <message>
        <source>Daten werden von Server empfangen...</source>
        <translation>Receiving data from the server...</translation>
    </message>
    <message>
        <source>Daten werden von Server empfangen: %1%</source>
        <translation>Receiving data from the server: %1%</translation>
    </message>
    <message>
        <source>Das Update wird heruntergeladen und installiert...</source>
        <translation>Downloading and installing the update...</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Im temporären Verzeichnis kann nicht geschrieben werden.</source>
        <translation>Cannot write to the temporary folder.</translation>
    </message>
    <message>
        <source>Das Update konnte auf dem Server nicht gefunden werden.</source>
        <translation>The update could not be found on the server.</translation>
    </message>
    <message>
        <source>Das Update kann nicht ausgeführt werden.</source>
        <translation>The update cannot be run.</translation>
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
        <source>Der Schlüsselbund des Systems enthält keinen Eintrag dafür (etwa ein neuer oder ein anderer Schlüsselbund).</source>
        <translation>The system keyring holds no entry for it (a new or a different keyring, for instance).</translation>
    </message>
    <message>
        <source>Der Schlüsselbund des Systems ist gesperrt oder nicht erreichbar.</source>
        <translation>The system keyring is locked or cannot be reached.</translation>
    </message>
</context>
<context>
    <name>TavrinPelko</name>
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
        <source>&amp;Export in CSV-Datei...</source>
        <translation>&amp;Export to CSV File...</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Tastenkürzel...</source>
        <translation>&amp;Keyboard Shortcuts...</translation>
    </message>
    <message>
        <source>Kein Profil angemeldet</source>
        <translation>No profile logged on</translation>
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
    <message>
        <source>Kundenpasswort</source>
        <translation>Customer Password</translation>
    </message>
    <message>
        <source>Bitte geben sie das Kundenpasswort ein:</source>
        <translation>Please enter the customer password:</translation>
    </message>
    <message>
        <source>Falsche Eingabe des Kundenpassworts.</source>
        <translation>The customer password is wrong.</translation>
    </message>
    <message>
        <source>Name des Bestellungsreiters</source>
        <translation>Name of the order tab</translation>
    </message>
    <message>
        <source>Das Passwort konnte nicht geschützt gespeichert werden, weil kein Schlüsselbund des Systems erreichbar ist.&lt;br&gt;Es gilt nur bis zum Ende dieser Sitzung und wird danach erneut abgefragt.</source>
        <translation>The password could not be stored protected because the system keyring cannot be reached.&lt;br&gt;It applies only until the end of this session and will be asked for again afterwards.</translation>
    </message>
    <message>
        <source>Tavrin pelko - Version %1</source>
        <translation>Tavrin pelko - Version %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Profil &quot;%1&quot;: %2</source>
        <translation>Profile &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Proxyserver: %1</source>
        <translation>Proxy server: %1</translation>
    </message>
    <message>
        <source>Soll das Update jetzt durchgeführt werden?</source>
        <translation>Do you want to update now?</translation>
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
        <source>Aktuelles Profil: %1</source>
        <translation>Current profile: %1</translation>
    </message>
    <message>
        <source>Das gespeicherte Passwort konnte nicht aus dem Schlüsselbund des Systems gelesen werden:&lt;br&gt;%1&lt;br&gt;&lt;br&gt;Bitte geben Sie es im folgenden Dialog erneut ein.</source>
        <translation>The stored password could not be read from the system keyring:&lt;br&gt;%1&lt;br&gt;&lt;br&gt;Please enter it again in the following dialog.</translation>
    </message>
    <message>
        <source>Die Bestellungen konnten nicht gespeichert werden.</source>
        <translation>The orders could not be saved.</translation>
    </message>
    <message>
        <source>Alt+unterstrichener Buchstabe: Menü, Schaltfläche oder Feld wählen
Tab, Umschalt+Tab: nächstes, voriges Feld
Eingabetaste in der Artikelnummer: suchen
Strg+V: Zeilen aus einer Tabellenkalkulation (Artikelnummer, Menge) als eine Anfrage einfügen
Strg+C: markierte Zeilen als Text kopieren
Tippen oder F2 in der Tabelle: Menge ändern
Entf: markierte Zeilen entfernen
Strg+Z, Strg+Y: Änderung der Tabelle rückgängig machen, wiederholen
Strg+Tab: nächster Reiter (Artikelanfragen, Wartezustand)
Menütaste oder Umschalt+F10: Kontextmenü der Zeile (Textzeile, Ersatzartikel)
Pfeiltasten, Leertaste: in Listen wählen
Esc: Dialog abbrechen</source>
        <translation>Alt+underlined letter: choose a menu, button or field
Tab, Shift+Tab: next, previous field
Enter in the article number: search
Ctrl+V: paste lines from a spreadsheet (article number, quantity) as one query
Ctrl+C: copy the selected rows as text
Typing or F2 in the table: change the quantity
Del: remove the selected rows
Ctrl+Z, Ctrl+Y: undo, redo a change of the table
Ctrl+Tab: next tab (article requests, order status)
Menu key or Shift+F10: the row&apos;s context menu (text line, replacement articles)
Arrow keys, Space: choose in lists
Esc: cancel a dialog</translation>
    </message>
</context>
<context>
    <name>TecDocWarenkorb</name>
    <message numerus="yes">
        <source>%n weitere Zeile(n) mit Problemen.</source>
        <translation>
            <numerusform>%n more line with problems.</numerusform>
            <numerusform>%n more lines with problems.</numerusform>
        </translation>
    </message>
    <message>
        <source>Der Warenkorb &quot;%1&quot; kann nicht gelesen werden.</source>
        <translation>The cart &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Der Warenkorb &quot;%1&quot; ist mit %2 MB zu groß; er wird nicht gelesen.</source>
        <translation>The cart &quot;%1&quot; is too large at %2 MB; it is not read.</translation>
    </message>
    <message>
        <source>Zeile %1: Der Datensatz ist länger als %2 Zeichen und wird übersprungen.</source>
        <translation>Line %1: The record is longer than %2 characters and is skipped.</translation>
    </message>
    <message>
        <source>Zeile %1: &quot;%2&quot; ist keine Zahl für %3; gelesen als 0.</source>
        <translation>Line %1: &quot;%2&quot; is not a number for %3; read as 0.</translation>
    </message>
    <message>
        <source>Zeile %1: &quot;%2&quot; ist keine Menge; gelesen als 0.</source>
        <translation>Line %1: &quot;%2&quot; is not a quantity; read as 0.</translation>
    </message>
    <message>
        <source>Zeile %1: Die Zeile hat keine Satzart und wird übersprungen.</source>
        <translation>Line %1: The line has no record type and is skipped.</translation>
    </message>
    <message>
        <source>Zeile %1: Die Satzart &quot;%2&quot; ist unbekannt und wird übersprungen.</source>
        <translation>Line %1: The record type &quot;%2&quot; is unknown and is skipped.</translation>
    </message>
    <message>
        <source>Zeile %1: Der Datensatz %2 ist unvollständig und wird übersprungen.</source>
        <translation>Line %1: The record %2 is incomplete and is skipped.</translation>
    </message>
    <message>
        <source>Zeile %1: Der Datensatz %2 gehört zu keinem Artikel und wird übersprungen.</source>
        <translation>Line %1: The record %2 belongs to no article and is skipped.</translation>
    </message>
    <message>
        <source>Zeile %1: &quot;%2&quot; ist kein Preis; gelesen als 0.</source>
        <translation>Line %1: &quot;%2&quot; is not a price; read as 0.</translation>
    </message>
    <message>
        <source>die Einspeiser-ID</source>
        <translation>the supplier ID</translation>
    </message>
</context>
<context>
    <name>WarenkorbImport</name>
    <message>
        <source>Der Warenkorb konnte nicht gefunden werden.</source>
        <translation>The cart could not be found.</translation>
    </message>
    <message>
        <source>Der Warenkorb konnte nicht geöffnet werden.</source>
        <translation>The cart could not be opened.</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>Einige Zeilen des Warenkorbs konnten nicht übernommen werden:
%1</source>
        <translation>Some lines of the cart could not be imported:
%1</translation>
    </message>
    <message>
        <source>Der Warenkorb konnte nicht entleert werden.</source>
        <translation>The cart could not be emptied.</translation>
    </message>
</context>
<context>
    <name>WidCSVImport</name>
    <message>
        <source>UTF-8 mit BOM</source>
        <translation>UTF-8 with BOM</translation>
    </message>
    <message>
        <source>IGNORIEREN</source>
        <translation>IGNORE</translation>
    </message>
    <message>
        <source>1. Quelldatei:</source>
        <translation>1st source file:</translation>
    </message>
    <message>
        <source>Suche...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>mit zweiter Datei verknüpfen</source>
        <translation>link with a second file</translation>
    </message>
    <message>
        <source>2. Quelldatei:</source>
        <translation>2nd source file:</translation>
    </message>
    <message>
        <source>Suche....</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Trennzeichen:</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <source>Komma</source>
        <translation>Comma</translation>
    </message>
    <message>
        <source>Semikolon</source>
        <translation>Semicolon</translation>
    </message>
    <message>
        <source>Tabulator</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Begrenzungszeichen:</source>
        <translation>Quote character:</translation>
    </message>
    <message>
        <source>Beginne ab:</source>
        <translation>Start at line:</translation>
    </message>
    <message>
        <source>. Zeile</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Zeichensatz: %1</source>
        <translation>Encoding: %1</translation>
    </message>
    <message>
        <source>Auswahl der Quelldatei</source>
        <translation>Choose source file</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
</context>
<context>
    <name>WidFirmenDaten</name>
    <message>
        <source>Firma:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Telefon:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Straße:</source>
        <translation>Street:</translation>
    </message>
    <message>
        <source>Telefax:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>Ort:</source>
        <translation>City:</translation>
    </message>
    <message>
        <source>Handy:</source>
        <translation>Mobile:</translation>
    </message>
    <message>
        <source>Website:</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Email:</translation>
    </message>
</context>
<context>
    <name>WidPelkoArtikelAnfrage</name>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Referenz&amp;nummer:</source>
        <translation>Reference &amp;number:</translation>
    </message>
    <message>
        <source>&amp;Suchen</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Anfangssuche</source>
        <translation>Prefix search</translation>
    </message>
    <message>
        <source>Exakte Suche</source>
        <translation>Exact search</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Netto:</source>
        <translation>Net:</translation>
    </message>
    <message>
        <source>Brutto:</source>
        <translation>Gross:</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>ReferenzPosition</source>
        <translation>Reference position</translation>
    </message>
    <message>
        <source>ArtikelID</source>
        <translation>Article ID</translation>
    </message>
    <message>
        <source>Artikelnummer</source>
        <translation>Article number</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Menge</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Bestellt</source>
        <translation>Ordered</translation>
    </message>
    <message>
        <source>Extern</source>
        <translation>External</translation>
    </message>
    <message>
        <source>Bestand</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Ersatzbestand</source>
        <translation>Replacement stock</translation>
    </message>
    <message>
        <source>Listenpreis</source>
        <translation>List price</translation>
    </message>
    <message>
        <source>Einzelpreis</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>Pfand</source>
        <translation>Deposit</translation>
    </message>
    <message>
        <source>Inkl</source>
        <translation>Incl. VAT</translation>
    </message>
    <message>
        <source>Anfrage für unbekannten Artikel: %1</source>
        <translation>Request for unknown article: %1</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Artikel</source>
        <translation>Article</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>available</translation>
    </message>
    <message>
        <source>%1 €</source>
        <translation>€%1</translation>
    </message>
    <message>
        <source>%1 € (%2 %3)</source>
        <translation>€%1 (%2 %3)</translation>
    </message>
    <message>
        <source>%1 € (%2 %3, Kurs: %4)</source>
        <translation>€%1 (%2 %3, rate: %4)</translation>
    </message>
    <message>
        <source>Information zum Artikel %1:&lt;br&gt;%2</source>
        <translation>Information on the article %1:&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>Bei diesem Artikel kann nur ein Vielfaches von %1 bestellt werden.</source>
        <translation>This article can only be ordered in multiples of %1.</translation>
    </message>
    <message>
        <source>Es ist keine Zeile zum Löschen markiert.</source>
        <translation>No row is selected for deletion.</translation>
    </message>
    <message>
        <source>Ersatzartikel...</source>
        <translation>Replacement articles...</translation>
    </message>
    <message>
        <source>Staffelinformation...</source>
        <translation>Price tiers...</translation>
    </message>
    <message>
        <source>Lieferinformation anzeigen...</source>
        <translation>Show delivery information...</translation>
    </message>
    <message>
        <source>Textzeile einfügen</source>
        <translation>Insert text line</translation>
    </message>
    <message>
        <source>Zeile entfernen</source>
        <translation>Remove row</translation>
    </message>
    <message>
        <source>Es befinden sich noch Positionen im Warenkorb.</source>
        <translation>There are still positions in the basket.</translation>
    </message>
    <message>
        <source>&amp;Verwerfen</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Es wurde kein Suchmuster für eine Artikelnummer angegeben.</source>
        <translation>No search pattern for an article number was given.</translation>
    </message>
    <message>
        <source>Es konnte kein Artikel mit der Artikelnummer &quot;%1&quot; gefunden werden.</source>
        <translation>No article with the article number &quot;%1&quot; could be found.</translation>
    </message>
    <message>
        <source>Für den Artikel &quot;%1&quot; (%2) sind keine Ersatzartikel hinterlegt.</source>
        <translation>There are no replacement articles for the article &quot;%1&quot; (%2).</translation>
    </message>
    <message>
        <source>Der selbe Artikel befindet sich bereits in Zeile %1. Soll der Artikel erneut aufgenommen werden?</source>
        <translation>The same article is already in row %1. Add the article again?</translation>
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
        <source>Beim Lieferant %1 ist die Bestellmöglichkeit deaktivert. Es kann daher keine Bestellung aufgegeben werden.</source>
        <translation>The supplier %1 has switched ordering off. No order can be placed.</translation>
    </message>
    <message>
        <source>Rückgabe</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>für Rückgabe</source>
        <translation>for return</translation>
    </message>
    <message>
        <source>für unidentifizierte Artikel</source>
        <translation>for unidentified articles</translation>
    </message>
    <message>
        <source>für Rückgabe von unidentifizierten Artikeln</source>
        <translation>for return of unidentified articles</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Die Bestellung wurde erfolgreich versendet.</source>
        <translation>The order was sent successfully.</translation>
    </message>
    <message>
        <source>Die Angebotsanfrage wurde erfolgreich versendet.</source>
        <translation>The offer request was sent successfully.</translation>
    </message>
    <message>
        <source>Auf die Bestellung kam keine Antwort. Sie kann den Lieferanten trotzdem erreicht haben.&lt;br&gt;&lt;br&gt;Bitte sehen Sie im Wartezustand nach, ob sie angekommen ist, bevor Sie sie noch einmal senden. Die Positionen bleiben bis dahin markiert in der Tabelle.</source>
        <translation>No answer came to the order. It may have reached the supplier nevertheless.&lt;br&gt;&lt;br&gt;Please check under Order Status whether it arrived before you send it again. Until then the positions stay marked in the table.</translation>
    </message>
    <message>
        <source>Auf die Angebotsanfrage kam keine Antwort. Sie kann den Lieferanten trotzdem erreicht haben.&lt;br&gt;&lt;br&gt;Bitte sehen Sie im Wartezustand nach, ob sie angekommen ist, bevor Sie sie noch einmal senden. Die Positionen bleiben bis dahin markiert in der Tabelle.</source>
        <translation>No answer came to the offer request. It may have reached the supplier nevertheless.&lt;br&gt;&lt;br&gt;Please check under Order Status whether it arrived before you send it again. Until then the positions stay marked in the table.</translation>
    </message>
    <message>
        <source>%1&lt;br&gt;&lt;br&gt;%2</source>
        <translation>%1&lt;br&gt;&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>&amp;Wartezustand anzeigen</source>
        <translation>Show Order &amp;Status</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message numerus="yes">
        <source>%n Artikel des Belegs führt der Händler nicht mehr; sie wurden nicht übernommen.</source>
        <translation>
            <numerusform>%n article of the document is no longer sold by the dealer; it was not taken over.</numerusform>
            <numerusform>%n articles of the document are no longer sold by the dealer; they were not taken over.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tec&amp;Doc-Warenkorb...</source>
        <translation>TecDoc &amp;Cart...</translation>
    </message>
    <message>
        <source>An&amp;frage senden...</source>
        <translation>Send &amp;Request...</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 %2: %3 € statt %4 €</source>
        <translation>%1 %2: €%3 instead of €%4</translation>
    </message>
    <message>
        <source>Die aktuellen Preise und Bestände konnten nicht abgefragt werden.</source>
        <translation>The current prices and stock could not be fetched.</translation>
    </message>
    <message>
        <source>Geänderte Preise:&lt;br&gt;%1</source>
        <translation>Changed prices:&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Nicht mehr lieferbar (nicht übernommen):&lt;br&gt;%1</source>
        <translation>No longer available (not taken over):&lt;br&gt;%1</translation>
    </message>
    <message>
        <source>Gespeicherte Bestellung &quot;%1&quot;:&lt;br&gt;%2</source>
        <translation>Saved order &quot;%1&quot;:&lt;br&gt;%2</translation>
    </message>
</context>
<context>
    <name>WidPelkoBestellungen</name>
    <message>
        <source>Suchen: Nummer, Artikelnummer, Text</source>
        <translation>Search: number, article number, text</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Preis</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Erstellt am:</source>
        <translation>Created on:</translation>
    </message>
    <message>
        <source>Belegnummer:</source>
        <translation>Document number:</translation>
    </message>
    <message>
        <source>In Bearbeitung:</source>
        <translation>In progress since:</translation>
    </message>
    <message>
        <source>Mitarbeiter:</source>
        <translation>Employee:</translation>
    </message>
    <message>
        <source>Bestellnummer:</source>
        <translation>Order reference:</translation>
    </message>
    <message>
        <source>Besteller:</source>
        <translation>Ordered by:</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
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
        <source>Bemerkung:</source>
        <translation>Remark:</translation>
    </message>
    <message>
        <source>ArtikelID</source>
        <translation>Article ID</translation>
    </message>
    <message>
        <source>Artikelnummer</source>
        <translation>Article number</translation>
    </message>
    <message>
        <source>Hersteller</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Menge</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Listenpreis</source>
        <translation>List price</translation>
    </message>
    <message>
        <source>Einzelpreis</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>Netto</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Brutto</source>
        <translation>Gross</translation>
    </message>
    <message>
        <source>Netto:</source>
        <translation>Net:</translation>
    </message>
    <message>
        <source>Brutto:</source>
        <translation>Gross:</translation>
    </message>
    <message>
        <source>&amp;Löschen...</source>
        <translation>&amp;Delete...</translation>
    </message>
    <message>
        <source>Kunde wechseln...</source>
        <translation>Change customer...</translation>
    </message>
    <message>
        <source>Erneut bestellen</source>
        <translation>Order again</translation>
    </message>
    <message>
        <source>Die Artikel dieses Belegs zu aktuellen Preisen in einen Arbeitsbereich übernehmen</source>
        <translation>Take the articles of this document into a workspace at today&apos;s prices</translation>
    </message>
    <message>
        <source>B&amp;earbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Bestellen...</source>
        <translation>&amp;Order...</translation>
    </message>
    <message>
        <source>Anfragen/Angebote</source>
        <translation>Requests/Offers</translation>
    </message>
    <message>
        <source>Bestellungen</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Lieferscheine</source>
        <translation>Delivery notes</translation>
    </message>
    <message>
        <source>%1 €</source>
        <translation>€%1</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1 €&lt;/b&gt;</source>
        <translation>&lt;b&gt;€%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>%1 € (%2 %3, Kurs: %4)</source>
        <translation>€%1 (%2 %3, rate: %4)</translation>
    </message>
    <message>
        <source>Neuer Arbeitsbereich</source>
        <translation>New workspace</translation>
    </message>
    <message>
        <source>Soll das Angebot %1 wirklich gelöscht werden?</source>
        <translation>Do you really want to delete the offer %1?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Das Angebot %1 wurde gelöscht.</source>
        <translation>The offer %1 was deleted.</translation>
    </message>
    <message>
        <source>Der Lieferschein wurde zur Kundennummer %1 verschoben.</source>
        <translation>The delivery note was moved to customer number %1.</translation>
    </message>
    <message>
        <source>Akt&amp;ualisieren</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>Bitte wählen Sie zuerst einen Beleg aus.</source>
        <translation>Please select a record first.</translation>
    </message>
    <message>
        <source>Beleg</source>
        <translation>Record</translation>
    </message>
</context>
</TS>
