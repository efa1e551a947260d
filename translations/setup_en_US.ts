<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>RemovalCheck</name>
    <message>
        <source>Für %1 ist kein Installationsverzeichnis gespeichert. Es werden keine Dateien gelöscht.</source>
        <translation>No installation folder is stored for %1. No files are deleted.</translation>
    </message>
    <message>
        <source>Das gespeicherte Verzeichnis %1 von %2 ist das Stammverzeichnis eines Laufwerks und wird nicht gelöscht.</source>
        <translation>The stored folder %1 of %2 is the root folder of a drive and is not deleted.</translation>
    </message>
    <message>
        <source>Das gespeicherte Verzeichnis %1 von %2 enthält das Benutzerverzeichnis und wird nicht gelöscht.</source>
        <translation>The stored folder %1 of %2 contains the user&apos;s home folder and is not deleted.</translation>
    </message>
    <message>
        <source>Das gespeicherte Verzeichnis %1 von %2 ist ein Systemverzeichnis oder enthält eines und wird nicht gelöscht.</source>
        <translation>The stored folder %1 of %2 is or contains a system folder and is not deleted.</translation>
    </message>
    <message>
        <source>Das gespeicherte Verzeichnis %1 wird nicht gelöscht, weil es kein Verzeichnis von %2 ist: die Datei %3 fehlt darin.</source>
        <translation>The stored folder %1 is not deleted because it is not a folder of %2: the file %3 is missing in it.</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>&amp;Zurück</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Weiter</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>Installation von Kalvus</source>
        <translation>Installation of Kalvus</translation>
    </message>
    <message>
        <source>Deinstallation von Kalvus</source>
        <translation>Removal of Kalvus</translation>
    </message>
    <message>
        <source>Installation von MySQL für Kalvus</source>
        <translation>Installation of MySQL for Kalvus</translation>
    </message>
    <message>
        <source>Deinstallation von MySQL für Kalvus</source>
        <translation>Removal of MySQL for Kalvus</translation>
    </message>
    <message>
        <source>Installation von Tavrin pelko</source>
        <translation>Installation of Tavrin pelko</translation>
    </message>
    <message>
        <source>Deinstallation von Tavrin pelko</source>
        <translation>Removal of Tavrin pelko</translation>
    </message>
    <message>
        <source>Herzlich willkommen zum Setup von %1. Dieses Programm installiert %1 auf diesem Computer.</source>
        <translation>Welcome to the setup of %1. This program installs %1 on this computer.</translation>
    </message>
    <message>
        <source>Dieses Programm entfernt %1 von diesem Computer. Es werden alle Daten und auch eventuell mit dem Programm installierte Datenbanken von der Festplatte unwiderruflich gelöscht.</source>
        <translation>This program removes %1 from this computer. All data, including any databases installed with the program, are irrevocably deleted from the disk.</translation>
    </message>
    <message>
        <source>Die Lizenzvereinbarungen konnten nicht gelesen werden.</source>
        <translation>The licence agreements could not be read.</translation>
    </message>
    <message>
        <source>Lizenzvereinbarungen für Kalvus</source>
        <translation>Licence agreements for Kalvus</translation>
    </message>
    <message>
        <source>Lizenzvereinbarungen für MySQL</source>
        <translation>Licence agreements for MySQL</translation>
    </message>
    <message>
        <source>Lizenzvereinbarungen für Tavrin pelko</source>
        <translation>Licence agreements for Tavrin pelko</translation>
    </message>
    <message>
        <source>Verzeichnis für Kalvus</source>
        <translation>Folder for Kalvus</translation>
    </message>
    <message>
        <source>Verzeichnis für MySQL</source>
        <translation>Folder for MySQL</translation>
    </message>
    <message>
        <source>Verzeichnis für Tavrin pelko</source>
        <translation>Folder for Tavrin pelko</translation>
    </message>
    <message>
        <source>Der Uninstaller konnte nicht gestartet werden.</source>
        <translation>The uninstaller could not be started.</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>SetupSteps</name>
    <message>
        <source>Die Datei %1 konnte nicht gelöscht werden.</source>
        <translation>The file %1 could not be deleted.</translation>
    </message>
    <message>
        <source>Die unvollständig kopierten Dateien wurden wieder entfernt.</source>
        <translation>The incompletely copied files were removed again.</translation>
    </message>
    <message>
        <source>Im Verzeichnis %1 sind unvollständig kopierte Dateien zurückgeblieben.</source>
        <translation>Incompletely copied files remain in the folder %1.</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht kopiert werden.</source>
        <translation>The file %1 could not be copied.</translation>
    </message>
    <message>
        <source>Kalvus-Dienste werden gestoppt.
Dies kann einige Sekunden dauern.</source>
        <translation>Stopping the Kalvus services.
This may take a few seconds.</translation>
    </message>
    <message>
        <source>Dateien für Kalvus werden kopiert</source>
        <translation>Copying the files for Kalvus</translation>
    </message>
    <message>
        <source>Kalvus kann wegen fehlender Berechtigungen nicht in das angegebene Verzeichnis kopiert werden.</source>
        <translation>Kalvus cannot be copied into the given folder because of missing permissions.</translation>
    </message>
    <message>
        <source>Die Kalvus-Dateien konnten nicht kopiert werden. Eventuell werden die Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen sie sicher, dass weder Kalvus und der Backup-Manager, noch der Kalvus-Spooldienst oder der Tavrin-Daemon gestartet sind!</source>
        <translation>The Kalvus files could not be copied. The files in the given folder may still be in use, or write permissions are missing. Make sure that neither Kalvus and the backup manager nor the Kalvus spool service or the Tavrin daemon are running!</translation>
    </message>
    <message>
        <source>Verknüpfungen werden erzeugt</source>
        <translation>Creating shortcuts</translation>
    </message>
    <message>
        <source>MySQL wird gestoppt</source>
        <translation>Stopping MySQL</translation>
    </message>
    <message>
        <source>Dateien für MySQL werden kopiert</source>
        <translation>Copying the files for MySQL</translation>
    </message>
    <message>
        <source>MySQL kann wegen fehlender Berechtigungen nicht in das angegebene Verzeichnis kopiert werden.</source>
        <translation>MySQL cannot be copied into the given folder because of missing permissions.</translation>
    </message>
    <message>
        <source>Das angegebene Verzeichnis für MySQL existiert bereits. Alle darin befindlichen Daten werden beim Installieren unwideruflich gelöscht und anschließend überschrieben. Soll die darin befindliche Datenbank tatsächlich durch die neue ersetzt werden?</source>
        <translation>The given folder for MySQL already exists. All data in it will be irrevocably deleted and then overwritten by the installation. Do you really want to replace the database in it with the new one?</translation>
    </message>
    <message>
        <source>Die MySQL-Dateien konnten nicht kopiert werden. Eventuell werden die Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen sie sicher, dass die MySQL-Datenbank beendet wurde!</source>
        <translation>The MySQL files could not be copied. The files in the given folder may still be in use, or write permissions are missing. Make sure that the MySQL database has been shut down!</translation>
    </message>
    <message>
        <source>Die Konfigurationsdatei %1 konnte nicht geschrieben werden.</source>
        <translation>The configuration file %1 could not be written.</translation>
    </message>
    <message>
        <source>MySQL-Dienst wird registriert und gestartet</source>
        <translation>Registering and starting the MySQL service</translation>
    </message>
    <message>
        <source>Dateien für Tavrin pelko werden kopiert</source>
        <translation>Copying the files for Tavrin pelko</translation>
    </message>
    <message>
        <source>Tavrin pelko kann wegen fehlender Berechtigungen nicht in das angegebene Verzeichnis kopiert werden.</source>
        <translation>Tavrin pelko cannot be copied into the given folder because of missing permissions.</translation>
    </message>
    <message>
        <source>Die Dateien von Tavrin pelko konnten nicht kopiert werden. Eventuell werden die Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen.</source>
        <translation>The files of Tavrin pelko could not be copied. The files in the given folder may still be in use, or write permissions are missing.</translation>
    </message>
    <message>
        <source>Dateien von Kalvus werden gelöscht</source>
        <translation>Deleting the files of Kalvus</translation>
    </message>
    <message>
        <source>Die Kalvus-Dateien konnten nicht gelöscht werden. Eventuell werden die Dateien noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie sicher, dass weder Kalvus und der Backup-Manager, noch der Kalvus-Spooldienst oder der Tavrin-Daemon gestartet sind!</source>
        <translation>The Kalvus files could not be deleted. The files may still be in use, or the necessary permissions are missing. Make sure that neither Kalvus and the backup manager nor the Kalvus spool service or the Tavrin daemon are running!</translation>
    </message>
    <message>
        <source>Verknüpfungen werden entfernt</source>
        <translation>Removing shortcuts</translation>
    </message>
    <message>
        <source>MySQL-Dienst wird entfernt</source>
        <translation>Removing the MySQL service</translation>
    </message>
    <message>
        <source>Dateien von MySQL werden gelöscht</source>
        <translation>Deleting the files of MySQL</translation>
    </message>
    <message>
        <source>Die MySQL-Dateien konnten nicht gelöscht werden. Eventuell werden die Dateien noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie sicher, dass der MySQL-Dienst gestoppt ist!</source>
        <translation>The MySQL files could not be deleted. The files may still be in use, or the necessary permissions are missing. Make sure that the MySQL service is stopped!</translation>
    </message>
    <message>
        <source>Dateien von Tavrin pelko werden gelöscht</source>
        <translation>Deleting the files of Tavrin pelko</translation>
    </message>
    <message>
        <source>Die Tavrin-pelko-Dateien konnten nicht gelöscht werden. Eventuell werden die Dateien noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie sicher, dass Tavrin pelko beendet ist!</source>
        <translation>The Tavrin pelko files could not be deleted. The files may still be in use, or the necessary permissions are missing. Make sure that Tavrin pelko has been closed!</translation>
    </message>
    <message>
        <source>Die bisherige Installation im Verzeichnis %1 ist dadurch unvollständig.</source>
        <translation>The previous installation in the folder %1 is incomplete now.</translation>
    </message>
</context>
<context>
    <name>WidWizDirectory</name>
    <message>
        <source>%1 nach der Installation ausführen</source>
        <translation>Run %1 after the installation</translation>
    </message>
    <message>
        <source>%1 wird in das unten angegebene Verzeichnis installiert.</source>
        <translation>%1 will be installed into the folder given below.</translation>
    </message>
    <message>
        <source>Klicken sie auf &quot;Weiter&quot;, um mit der Installation fortzufahren oder klicken sie auf &quot;Suchen&quot; um ein anderes Installationsverzeichnis zu wählen.</source>
        <translation>Click &quot;Next&quot; to continue with the installation, or click &quot;Browse&quot; to choose another installation folder.</translation>
    </message>
    <message>
        <source>Zielverzeichnis</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>&amp;Suchen...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>Verzeichnis wählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Für das angegebene Verzeichnis bestehen keine Schreibrechte.</source>
        <translation>You have no write permission for the given folder.</translation>
    </message>
</context>
<context>
    <name>WidWizInstall</name>
    <message>
        <source>Datei %1 wird erstellt.</source>
        <translation>Creating file %1.</translation>
    </message>
    <message>
        <source>Kalvus und die Datenbank wurden erfolgreich installiert. Kalvus kann nun gestartet werden. Auf dem Desktop wurde ein Symbol zum Staren von Kalvus angelegt.</source>
        <translation>Kalvus and the database were installed successfully. Kalvus can now be started. An icon for starting Kalvus was placed on the desktop.</translation>
    </message>
    <message>
        <source>Kalvus wurde erfolgreich installiert und kann nun gestartet werden. Auf dem Desktop wurde ein Symbol zum Starten von Kalvus angelegt.</source>
        <translation>Kalvus was installed successfully and can now be started. An icon for starting Kalvus was placed on the desktop.</translation>
    </message>
    <message>
        <source>Die Datenbank wurde erfolgreich installiert.</source>
        <translation>The database was installed successfully.</translation>
    </message>
    <message>
        <source>Tavrin pelko wurde erfolgreich installiert und kann nun gestartet werden. Auf dem Desktop wurde ein Symbol zum Starten von Tavrin pelko angelegt.</source>
        <translation>Tavrin pelko was installed successfully and can now be started. An icon for starting Tavrin pelko was placed on the desktop.</translation>
    </message>
    <message>
        <source>Es wurden keine Komponenten zum Installieren ausgewählt.</source>
        <translation>No components were chosen for installation.</translation>
    </message>
</context>
<context>
    <name>WidWizLizenz</name>
    <message>
        <source>%1 jetzt installieren</source>
        <translation>Install %1 now</translation>
    </message>
    <message>
        <source>Ja, ich stimme den Lizenzvereinbarungen zu.</source>
        <translation>Yes, I accept the licence agreements.</translation>
    </message>
    <message>
        <source>Nein, ich stimme den Vereinbarungen nicht zu.</source>
        <translation>No, I do not accept the agreements.</translation>
    </message>
</context>
<context>
    <name>WidWizUninstall</name>
    <message>
        <source>Datei %1 wird gelöscht.</source>
        <translation>Deleting file %1.</translation>
    </message>
    <message>
        <source>Kalvus und die Datenbank wurden erfolgreich deinstalliert.</source>
        <translation>Kalvus and the database were removed successfully.</translation>
    </message>
    <message>
        <source>Kalvus wurde erfolgreich deinstalliert.</source>
        <translation>Kalvus was removed successfully.</translation>
    </message>
    <message>
        <source>Die Datenbank wurde erfolgreich deinstalliert.</source>
        <translation>The database was removed successfully.</translation>
    </message>
    <message>
        <source>Tavrin pelko wurde erfolgreich deinstalliert.</source>
        <translation>Tavrin pelko was removed successfully.</translation>
    </message>
    <message>
        <source>Es wurden keine Komponenten zu Deinstallation ausgewählt.</source>
        <translation>No components were chosen for removal.</translation>
    </message>
</context>
</TS>
