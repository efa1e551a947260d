#pragma once

#include "Entwurf.h"

#include <QList>
#include <QString>

// The draft file of one connection profile in the application's data folder. Writes are
// atomic: a crash during a save leaves the previous draft whole.
class EntwurfDatei final
{
public:
    // What loading found: the tabs, and a message for the user when the file could not be
    // read and was set aside.
    struct Ergebnis
    {
        QList<Entwurf::Tab> tabs;
        QString meldung;
    };

    explicit EntwurfDatei(const QString &profil);

    // The file of the profile; the name only ever lies in the data folder, whatever the
    // profile is called.
    QString pfad() const { return m_pfad; }

    // Writes the tabs; tabs without rows are left out, and no tab at all removes the file.
    // False when the file could not be written.
    bool speichern(const QList<Entwurf::Tab> &tabs) const;
    // Reads the tabs. A file that cannot be read is renamed (kept for the user) and reported.
    Ergebnis laden() const;

private:
    QString m_pfad;
};
