#include "Setup.h"
#include "SetupTranslators.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SetupTranslators::install(QLocale::system().name());
    Setup setup;
    if (setup.endedAtStart())
        return setup.exitCode();
    // The setup ends at once when it started an installed program.
    QObject::connect(&setup, &Setup::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    setup.show();
    return app.exec();
}
