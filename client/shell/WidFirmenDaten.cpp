/*
 * Sets the company data widget to a fixed size and ignores the configuration it is given.
 */
#include "WidFirmenDaten.h"

#include "TavrinConfig.h"

WidFirmenDaten::WidFirmenDaten(QWidget *parent)
    : QWidget(parent)
{
    resize(282, 100);
}

void WidFirmenDaten::setConfig(const TavrinConfig &config)
{
    Q_UNUSED(config);
}
