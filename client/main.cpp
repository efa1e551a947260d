#include "PelkoSettings.h"
#include "PelkoTranslators.h"
#include "TavrinPelko.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PelkoTranslators::install(PelkoSettings::instance()->sprache());
    TavrinPelko window;
    // Cancelling the profiles dialog of a log-on ends the program.
    QObject::connect(&window, &TavrinPelko::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return app.exec();
}
