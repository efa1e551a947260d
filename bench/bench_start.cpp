// The client's start, from starting the process to the first paint of its main window,
// measured against a process that shows a bare QWidget window of the same size, in the same
// run. Both are this program, started again with "--client" or "--bare"; each prints a line
// at its window's first paint and ends. The order of the two alternates from round to round.
// For comparison only, "--label" shows the bare window with one line of text: the least any
// window that shows text pays for the system's font set-up.

#include "PelkoSettings.h"
#include "PelkoStyle.h"
#include "PelkoTranslators.h"
#include "PelkoVersion.h"
#include "TavrinPelko.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Ends the process once the window has had its first paint: at the next turn of the event
// loop, so that the children painted in the same pass are done as well.
class FirstPaint final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("painted\n");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

int showClient(int argc, char *argv[])
{
    // As client/main.cpp starts the program.
    QApplication app(argc, argv);
    QApplication::setStyle(new PelkoStyle);
    QCoreApplication::setApplicationVersion(QLatin1String(PelkoVersion::Text));
    PelkoTranslators::install(PelkoSettings::instance()->sprache());
    TavrinPelko window;
    FirstPaint watch;
    window.installEventFilter(&watch);
    window.show();
    return app.exec();
}

int showBare(int argc, char *argv[], bool withText)
{
    QApplication app(argc, argv);
    QWidget window;
    // The client's window size without saved geometry.
    window.resize(936, 645);
    if (withText)
        (new QLabel(QStringLiteral("Tavrin pelko"), &window))->move(10, 10);
    FirstPaint watch;
    window.installEventFilter(&watch);
    window.show();
    return app.exec();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// Starts this program in the given mode and returns the milliseconds until it reported its
// first paint; negative when it did not.
double startUntilPainted(const char *mode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    while (process.waitForReadyRead(10000)) {
        if (process.readAll().contains("painted")) {
            const double ms = timer.nsecsElapsed() / 1e6;
            process.waitForFinished(10000);
            return ms;
        }
    }
    process.kill();
    process.waitForFinished();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--client") == 0)
        return showClient(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return showBare(argc, argv, false);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        return showBare(argc, argv, true);

    QCoreApplication app(argc, argv);
    // Never the user's settings: a fresh settings folder for the started programs.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 21;
    const bool swap = qEnvironmentVariableIntValue("PELKO_BENCH_SWAP") == 1;

    // Warm-up: the file system cache holds the program and its libraries.
    if (startUntilPainted("--client") < 0 || startUntilPainted("--bare") < 0) {
        std::fprintf(stderr, "a start did not paint its window\n");
        return 1;
    }
    QList<double> client;
    QList<double> bare;
    QList<double> label;
    for (int i = 0; i < rounds; ++i) {
        const bool clientFirst = (i % 2 == 0) != swap;
        for (int step = 0; step < 2; ++step) {
            const bool isClient = (step == 0) == clientFirst;
            const double ms = startUntilPainted(isClient ? "--client" : "--bare");
            if (ms < 0) {
                std::fprintf(stderr, "a start did not paint its window\n");
                return 1;
            }
            (isClient ? client : bare).append(ms);
        }
        const double ms = startUntilPainted("--label");
        if (ms < 0) {
            std::fprintf(stderr, "a start did not paint its window\n");
            return 1;
        }
        label.append(ms);
    }
    const double ratio = median(client) / median(bare);
    std::printf("process start to the first paint, %d rounds (median): client %.1f ms, bare "
                "window of the same size %.1f ms, ratio %.2f\n",
                rounds, median(client), median(bare), ratio);
    std::printf("for comparison: the bare window with one label %.1f ms, ratio %.2f to the bare "
                "window\n",
                median(label), median(label) / median(bare));
    std::printf("GOAL client_start %.3f <= 1.20\n", ratio);
    return 0;
}
