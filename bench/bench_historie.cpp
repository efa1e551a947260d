// A refresh of the order history: from the answer envelope the connector delivers to the
// filled tree, with 1,000 records of 10 positions each, measured against a plain DOM parse of
// the same answer content in the same run. Prints the times and the ratio.

#include "BenchMessen.h"
#include "PelkoSettings.h"
#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinConfig.h"
#include "TavrinLieferschein.h"
#include "TavrinMessage.h"
#include "WidPelkoBestellungen.h"

#include <QApplication>
#include <QDomElement>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QByteArray antwort(int anzahl)
{
    QDomDocument inhalt = createXmlDocument(QStringLiteral("auftragsliste"));
    QDomElement root = inhalt.documentElement();
    const QDateTime start(QDate(2025, 1, 2), QTime(8, 0));
    for (int i = 0; i < anzahl; ++i) {
        TavrinBestellung b;
        b.setId(i + 1);
        b.setBelegnummer(QStringLiteral("B-2025-%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        b.setBestellnummer(QStringLiteral("KS-AB %1").arg(100 + i % 800));
        b.setBestellername(QStringLiteral("Jörg Berger"));
        b.setBemerkung(i % 3 == 0 ? QStringLiteral("Bitte vormittags liefern") : QString());
        b.setKundennummer(10001);
        b.setDatumzeit(start.addSecs(qint64(i) * 27000));
        b.setMitarbeiter(QStringLiteral("Frau Kaya"));
        b.setEndpreisNetto(Preis(250.0 + i));
        b.setEndpreisBrutto(Preis((250.0 + i) * 1.19));
        for (int p = 0; p < 10; ++p)
            b.addPosition(p == 9 ? 3 : 0, 1000 + (i + p) % 400,
                          QStringLiteral("OF-%1").arg(1001 + p), QStringLiteral("V12-3456"),
                          QStringLiteral("Ölfilter, Anschraubfilter"), QStringLiteral("Valdor"),
                          Menge(2, Menge::Stueck), Menge(1, Menge::Stueck), Preis(12.9), Preis(8.4),
                          Prozent(19), Preis(10.0), Menge(420, Menge::Gramm));
        // Half orders, a quarter delivery notes, a quarter offers.
        const QDomElement e = i % 2 == 0   ? b.toDomElement(inhalt)
                              : i % 4 == 1 ? TavrinLieferschein(b).toDomElement(inhalt)
                                           : TavrinAngebot(b).toDomElement(inhalt);
        root.appendChild(e);
    }
    TavrinMessage message(TavrinMessage::Response);
    message.setContent(inhalt);
    return message.toBytes();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TavrinConfig config;
    config.setVerkaufspreisAnzeige(true);
    PelkoSettings::instance()->applyConfig(config);

    const QByteArray bytes = antwort(1000);
    std::printf("History answer: 1000 records with 10 positions each, %lld bytes\n",
                qint64(bytes.size()));

    // The connector hands the view the answer envelope it has read; the view reads the
    // records from its content and fills the tree. The baseline is what any reader of the
    // answer must do at least: the content through the DOM parser.
    const TavrinMessage envelope = TavrinMessage::fromBytes(bytes);
    // As UTF-8 bytes: the DOM parser's fastest input.
    const QByteArray content = envelope.contentText().toUtf8();

    WidPelkoBestellungen view(nullptr);
    auto *tree = view.findChild<QTreeWidget *>(QStringLiteral("TreeWidget"));
    const auto fuellen = [&] {
        view.ausAntwortFuellen(envelope);
        int n = 0;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            n += tree->topLevelItem(i)->childCount();
        return n;
    };
    const auto dom = [&] {
        QDomDocument document;
        return document.setContent(content) ? 1 : 0;
    };
    const auto zeiten = messen(fuellen, dom, 9);
    std::printf("%s: %.1f ms; %s: %.1f ms; ratio %.2f\n",
                "history refresh (answer envelope to filled tree)", zeiten.first,
                "DOM parse of the same answer content", zeiten.second,
                zeiten.first / zeiten.second);
    // For scripts/bench.sh.
    std::printf("GOAL history_refresh %.3f <= 2.00\n", zeiten.first / zeiten.second);
    return 0;
}
