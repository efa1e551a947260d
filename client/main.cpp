#include "PelkoSettings.h"
#include "PelkoTranslators.h"
#include "TavrinPelko.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PelkoTranslators::install(PelkoSettings::instance()->sprache());
    TavrinPelko window;
    window.show();
    return app.exec();
}
