#include "PelkoSettings.h"
#include "PelkoStyle.h"
#include "PelkoTranslators.h"
#include "PelkoVersion.h"
#include "TavrinPelko.h"

#include <QApplication>
#include <QByteArrayView>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Gives the texts of this file a translation context that lupdate sees.
struct Kommandozeile
{
    Q_DECLARE_TR_FUNCTIONS(Kommandozeile)
};

bool asksForInformation(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--help" || argument == "-h" || argument == "-?" ||
            argument == "--help-all" || argument == "--version" || argument == "-v")
            return true;
    }
    return false;
}

// Answers --help and --version on standard output without touching the window system, so
// that they work without a display.
int answerCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(PelkoVersion::Text));
    PelkoTranslators::install(PelkoSettings::instance()->sprache());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Kommandozeile::tr("Tavrin pelko %1: Artikel suchen, Aufträge und Angebotsanfragen an den "
                          "Shopserver des Händlers senden, Bestellungen, Lieferscheine und "
                          "Angebote einsehen.")
            .arg(QLatin1String(PelkoVersion::Text)));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksForInformation(argc, argv))
        return answerCommandLine(argc, argv);

    QApplication app(argc, argv);
    QApplication::setStyle(new PelkoStyle);
    QCoreApplication::setApplicationVersion(QLatin1String(PelkoVersion::Text));
    PelkoTranslators::install(PelkoSettings::instance()->sprache());
    TavrinPelko window;
    // Cancelling the profiles dialog of a log-on ends the program.
    QObject::connect(&window, &TavrinPelko::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return app.exec();
}
