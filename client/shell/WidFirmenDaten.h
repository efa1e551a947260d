#pragma once

#include <QWidget>

class TavrinConfig;

// The dealer's company data above the tabs. Still a stand-in that takes the configuration.
class WidFirmenDaten final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidFirmenDaten)

public:
    explicit WidFirmenDaten(QWidget *parent);

    void setConfig(const TavrinConfig &config);
};
