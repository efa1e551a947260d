#include "FontConfigWarmUp.h"

#include <QDebug>

#include <system_error>

#ifdef PELKO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontConfigWarmUp::FontConfigWarmUp()
{
#ifdef PELKO_FONTCONFIG
    try {
        // The library keeps the configuration for the process; the font database of the
        // application takes it from there.
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &error) {
        // Without the thread the GUI thread reads the configuration itself, as always.
        qDebug() << "Font configuration not read ahead:" << error.what();
    }
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
