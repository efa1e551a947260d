// Takes the README's screenshots of the client: logs on with the current profile (the demo
// customer of scripts/screenshots.sh), fills an order and opens a choice dialog, and saves
// each view as a PNG into the folder given as argument. Each view is one step below; a step
// waits for the client (polled, because a search runs its own event loop while it waits for
// the server and while a choice dialog is open), then acts.
#include "DlgPelkoArtikelAuswahl.h"
#include "PelkoSettings.h"
#include "PelkoTranslators.h"
#include "PelkoVersion.h"
#include "TavrinPelko.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
