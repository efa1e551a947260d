#include "DokumentDruck.h"

#include "AuftragsAnfragen.h"
#include "AuftragsListe.h"
#include "DesktopOpener.h"
#include "Druckerzugang.h"
#include "HexText.h"
#include "InfoBox.h"
#include "PelkoConnector.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QUrl>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Length of the header of a page block: the decimal count of hex characters that follow.
constexpr qsizetype BlockKopf = 7;

// The first record of the kind in the answer; null when there is none.
const TavrinDatensatz *ersterDatensatz(const AuftragsListe &liste, int art)
{
    const auto erster = [](const auto &datensaetze) -> const TavrinDatensatz * {
        return datensaetze.isEmpty() ? nullptr : &datensaetze.constFirst();
    };
    switch (art) {
    case TavrinDatensatz::Angebot:
        return erster(liste.angebote());
    case TavrinDatensatz::Bestellung:
        return erster(liste.bestellungen());
    case TavrinDatensatz::Lieferschein:
        return erster(liste.lieferscheine());
    default:
        return erster(liste.rechnungen());
    }
}

// Where the PDF files go; the user's own folder below the temporary folder.
QString ordnerPfad()
{
#ifdef Q_OS_UNIX
    return QDir::temp().filePath(QStringLiteral("tavrinpelko-%1").arg(quint64(::getuid())));
#else
    return QDir::temp().filePath(QStringLiteral("tavrinpelko"));
#endif
}

} // namespace

DokumentDruck::DokumentDruck(QWidget *parent)
    : QObject(parent)
    , m_parent(parent)
{
}

QString DokumentDruck::pdfOrdner()
{
#ifdef Q_OS_UNIX
    // A fixed name in the shared temporary folder: make it ours alone, and trust it only
    // when it is a real folder (not a link) that belongs to this user.
    const uid_t uid = ::getuid();
    const QString ordner = ordnerPfad();
    const QByteArray pfad = QFile::encodeName(ordner);
    if (::mkdir(pfad.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info = {};
    if (::lstat(pfad.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
        return QString();
    if ((info.st_mode & 077) != 0 && ::chmod(pfad.constData(), 0700) != 0)
        return QString();
    return ordner;
#else
    // The temporary folder belongs to the user already.
    const QString ordner = ordnerPfad();
    return QDir().mkpath(ordner) ? ordner : QString();
#endif
}

QString DokumentDruck::pdfDatei(const QString &ordner, int id)
{
    return QDir(ordner).filePath(QStringLiteral("datensatz_%1.pdf").arg(id));
}

void DokumentDruck::drucken(int art, int id, int code)
{
    // Without an id the request would ask for every record of the kind.
    if (id <= 0 || art < TavrinDatensatz::Angebot || art > TavrinDatensatz::Rechnung)
        return;
    int ausgabe = AuftragsAnfragen::KeineDruckausgabe;
    if (code == AlsPdf)
        ausgabe = AuftragsAnfragen::Pdf;
    else if (code == Standarddrucker || code == Druckerauswahl)
        ausgabe = AuftragsAnfragen::Seitenbilder;
    else
        return;

    AuftragsAnfragen anfragen;
    anfragen.add(art, id, ausgabe, false);
    TavrinMessage request;
    request.setContent(anfragen.toDocument());
    PelkoConnector connector(request);
    connect(&connector, &PelkoConnector::stateChanged, this, &DokumentDruck::stateChanged);
    if (!connector.send(TavrinRequestType::Auftragsanfrage))
        return;

    const AuftragsListe liste(connector.response());
    const TavrinDatensatz *datensatz = ersterDatensatz(liste, art);
    if (!datensatz)
        return;
    const QString text = datensatz->druckausgabe();
    if (code == AlsPdf)
        pdfOeffnen(id, text);
    else
        seitenDrucken(text, code == Druckerauswahl);
}

void DokumentDruck::pdfOeffnen(int id, const QString &druckausgabe)
{
    const QString ordner = pdfOrdner();
    if (ordner.isEmpty()) {
        InfoBox::critical(tr("Die PDF-Datei kann nicht abgelegt werden: %1 ist kein Ordner, "
                             "der nur diesem Benutzer gehört.")
                              .arg(QDir::toNativeSeparators(ordnerPfad())));
        return;
    }
    const QString datei = pdfDatei(ordner, id);
    QFile file(datei);
    const QByteArray bytes = hexTextToBytes(druckausgabe);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        InfoBox::critical(tr("Die PDF-Datei %1 konnte nicht geschrieben werden:<br>%2")
                              .arg(QDir::toNativeSeparators(datei), file.errorString()));
        return;
    }
    file.close();
    if (!DesktopOpener::current().openUrl(QUrl::fromLocalFile(datei)))
        InfoBox::warning(tr("Für die PDF-Datei %1 wurde kein Programm zum Anzeigen gefunden.")
                             .arg(QDir::toNativeSeparators(datei)));
}

void DokumentDruck::seitenDrucken(QStringView druckausgabe, bool auswahl)
{
    Druckerzugang &zugang = Druckerzugang::current();
    const std::unique_ptr<QPrinter> drucker = zugang.drucker();
    if (auswahl && !zugang.auswaehlen(*drucker, m_parent))
        return;
    // The pictures are laid out from the paper's corner, not from the printable area's.
    drucker->setFullPage(true);
    QPainter painter;
    if (!painter.begin(drucker.get())) {
        InfoBox::critical(
            tr("Der Drucker „%1“ konnte nicht geöffnet werden.").arg(drucker->printerName()));
        return;
    }
    qsizetype pos = 0;
    while (pos < druckausgabe.size()) {
        bool ok = false;
        const qsizetype laenge = druckausgabe.mid(pos, BlockKopf).toInt(&ok);
        pos += BlockKopf;
        // A header that is no number (or a negative one) counts as an empty block, so the
        // loop always advances.
        const qsizetype n = ok && laenge > 0 ? laenge : 0;
        const QStringView block = druckausgabe.mid(pos, n);
        pos += n;
        QByteArray bytes = hexTextToBytes(block.toString());
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        QPicture seite;
        stream >> seite;
        painter.drawPicture(0, 0, seite);
        if (pos < druckausgabe.size())
            drucker->newPage();
    }
    painter.end();
}
