#include "WidPelkoArtikelAnfrage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

WidPelkoArtikelAnfrage::WidPelkoArtikelAnfrage(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_schliessen = new QPushButton(tr("S&chließen"), this);
    m_schliessen->setObjectName(QStringLiteral("But_schliessen"));
    top->addWidget(m_schliessen);
    layout->addLayout(top);
    layout->addStretch(1);
    connect(m_schliessen, &QPushButton::clicked, this, [this] { emit schliessen(this); });
}

void WidPelkoArtikelAnfrage::leeren()
{
    m_testPositionen = false;
}

void WidPelkoArtikelAnfrage::einstellungenAnwenden()
{
    ++m_einstellungenAngewendet;
}

void WidPelkoArtikelAnfrage::setSchliessenVerborgen(bool verborgen)
{
    m_schliessen->setHidden(verborgen);
}

bool WidPelkoArtikelAnfrage::hatPositionen() const
{
    return m_testPositionen;
}

void WidPelkoArtikelAnfrage::sucheArtikelnummer(const QString &text, bool exact)
{
    m_suchen.append((exact ? QStringLiteral("exakt:") : QStringLiteral("anfang:")) + text);
}

void WidPelkoArtikelAnfrage::sucheArtikelnummer(const QString &text)
{
    sucheArtikelnummer(text, true);
}

void WidPelkoArtikelAnfrage::angebotBearbeiten(const TavrinAngebot &angebot)
{
    m_angebote.append(angebot.id());
}

void WidPelkoArtikelAnfrage::slotStartCSVImport()
{
    ++m_csvImporte;
}
