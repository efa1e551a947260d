#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("TavrinPelko"));
    window.setWindowTitle(QStringLiteral("Tavrin pelko - Version 1.5"));
    window.resize(936, 645);
    window.show();
    return app.exec();
}
