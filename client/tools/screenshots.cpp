// Takes the README's screenshots of the client: logs on with the current profile (the demo
// customer of scripts/screenshots.sh), fills an order, opens a choice dialog and the history,
// and saves each view as a PNG into the folder given as argument; the printed order of the
// history is saved there as beleg.pdf, as the client opens it. Each view is one step below; a step
// waits for the client (polled, because a search runs its own event loop while it waits for
// the server and while a choice dialog is open), then acts.
#include "DesktopOpener.h"
#include "DlgPelkoArtikelAuswahl.h"
#include "DokumentDruck.h"
#include "PelkoSettings.h"
#include "PelkoStyle.h"
#include "PelkoTranslators.h"
#include "PelkoVersion.h"
#include "TavrinPelko.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct Schritt
{
    const char *name;
    // Called every 100 ms until it returns true.
    std::function<bool()> fertig;
};

template<typename T>
T *kind(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Keeps a copy of the PDF the client hands to the desktop's viewer.
class PdfAblage final : public DesktopOpener
{
public:
    explicit PdfAblage(QString ziel)
        : m_ziel(std::move(ziel))
    {
    }

    bool openUrl(const QUrl &url) override
    {
        QFile::remove(m_ziel);
        m_abgelegt = url.isLocalFile() && QFile::copy(url.toLocalFile(), m_ziel);
        return m_abgelegt;
    }
    bool abgelegt() const { return m_abgelegt; }

private:
    QString m_ziel;
    bool m_abgelegt = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // As the client sets up its application.
    QApplication::setStyle(new PelkoStyle);
    QCoreApplication::setApplicationVersion(QLatin1String(PelkoVersion::Text));
    if (argc != 2) {
        std::fprintf(stderr, "tavrinpelko-screenshots <ordner>\n");
        return 2;
    }
    const QDir ordner(QString::fromLocal8Bit(argv[1]));
    PelkoTranslators::install(PelkoSettings::instance()->sprache());

    TavrinPelko window;
    window.resize(1180, 760);
    window.show();

    const auto speichern = [&ordner](QWidget *widget, const QString &name) {
        const QString pfad = ordner.filePath(name + QStringLiteral(".png"));
        // Layouts follow changed texts through posted events: let them run first.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        if (!widget->grab().save(pfad))
            return false;
        std::printf("  %s\n", qPrintable(pfad));
        std::fflush(stdout);
        return true;
    };
    // Message boxes (the message of the day) are confirmed.
    const auto meldungenSchliessen = [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->accept();
            return true;
        }
        return false;
    };
    const auto zeilen = [&window] {
        auto *table = kind<QAbstractItemView>(&window, "Tab_artikel");
        return table && table->model() ? table->model()->rowCount() : -1;
    };
    // Starts a search in the first workspace; it runs once the step has returned.
    const auto suchen = [&window](const QString &nummer, bool anfang) {
        kind<QLineEdit>(&window, "Lineed_artikelnummer")->setText(nummer);
        kind<QRadioButton>(&window, anfang ? "Radio_anfang" : "Radio_exakt")->setChecked(true);
        QTimer::singleShot(0, kind<QAbstractButton>(&window, "But_suche"), &QAbstractButton::click);
    };
    int vorher = 0;
    bool gestartet = false;
    // An exact search: done when its row is in the table (a choice the server's answer asks
    // for takes its first proposal).
    const auto position = [&](const QString &nummer) {
        return [&, nummer] {
            if (!gestartet) {
                vorher = zeilen();
                suchen(nummer, false);
                gestartet = true;
                return false;
            }
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
            if (zeilen() <= vorher)
                return false;
            gestartet = false;
            return true;
        };
    };

    PdfAblage pdfAblage(ordner.filePath(QStringLiteral("beleg.pdf")));
    DesktopOpener::setCurrent(&pdfAblage);
    // The newest order with several positions, selected in the history.
    const auto bestellungWaehlen = [&window] {
        auto *tree = kind<QTreeWidget>(&window, "TreeWidget");
        QTreeWidgetItem *gruppe = tree ? tree->topLevelItem(0) : nullptr;
        if (!gruppe || gruppe->childCount() == 0)
            return -1;
        for (int t = 0; t < gruppe->childCount(); ++t) {
            for (int i = 0; i < gruppe->child(t)->childCount(); ++i) {
                QTreeWidgetItem *item = gruppe->child(t)->child(i);
                tree->setCurrentItem(item);
                auto *positionen = kind<QAbstractItemView>(&window, "Tab_bestellung");
                if (positionen && positionen->model()->rowCount() >= 3)
                    return item->text(0).toInt();
            }
        }
        return -1;
    };

    const QList<Schritt> schritte = {
        {"Anmeldung",
         [&] {
             meldungenSchliessen();
             auto *tabs = kind<QTabWidget>(&window, "TabWid");
             return tabs && tabs->isEnabled() && !QApplication::activeModalWidget() &&
                    kind<QLineEdit>(&window, "Lineed_artikelnummer");
         }},
        {"Bremsscheibe", position(QStringLiteral("BS-2040"))},
        {"Ölfilter", position(QStringLiteral("OF-1001"))},
        {"Zündkerze", position(QStringLiteral("ZK-3310"))},
        {"Hauptfenster",
         [&] {
             kind<QLineEdit>(&window, "Lineed_artikelnummer")->clear();
             return speichern(&window, QStringLiteral("hauptfenster-bestellung"));
         }},
        {"Auswahl",
         [&] {
             if (!gestartet) {
                 suchen(QStringLiteral("ZK-33"), true);
                 gestartet = true;
                 return false;
             }
             auto *dialog =
                 qobject_cast<DlgPelkoArtikelAuswahl *>(QApplication::activeModalWidget());
             if (!dialog || !dialog->isVisible())
                 return false;
             gestartet = false;
             const bool ok = speichern(dialog, QStringLiteral("artikelauswahl"));
             dialog->reject();
             return ok;
         }},
        {"Historie",
         [&] {
             if (QApplication::activeModalWidget())
                 return false;
             auto *tabs = kind<QTabWidget>(&window, "TabWid");
             tabs->setCurrentIndex(tabs->count() - 1);
             if (bestellungWaehlen() < 0)
                 return false;
             return speichern(&window, QStringLiteral("historie"));
         }},
        {"Beleg",
         [&] {
             // As "Drucken" > "Als PDF öffnen" does.
             const int id = bestellungWaehlen();
             if (id < 0)
                 return false;
             window.findChild<DokumentDruck *>(QStringLiteral("dokumentDruck"))->drucken(1, id, 1);
             return pdfAblage.abgelegt();
         }},
    };

    int schritt = 0;
    QElapsedTimer zeit;
    zeit.start();
    QTimer takt;
    int ergebnis = 0;
    QObject::connect(&takt, &QTimer::timeout, &app, [&] {
        if (schritt >= schritte.size()) {
            // The views are saved; the client's own shutdown (which may wait in the event loop
            // of a search or of the keyring) is no part of them.
            std::fflush(nullptr);
            std::_Exit(0);
        }
        if (zeit.elapsed() > 90000) {
            std::fprintf(stderr, "tavrinpelko-screenshots: step \"%s\" did not finish\n",
                         schritte.at(schritt).name);
            ergebnis = 1;
            takt.stop();
            QApplication::closeAllWindows();
            app.exit(1);
            return;
        }
        if (schritte.at(schritt).fertig()) {
            ++schritt;
            zeit.restart();
        }
    });
    takt.start(100);
    const int code = app.exec();
    return ergebnis ? ergebnis : code;
}
