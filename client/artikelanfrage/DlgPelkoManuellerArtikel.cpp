/*
 * Builds a form with a message label, a fixed explanation and four labelled line edits. Callers
 * set the message and the prefilled article number, run the dialog, and read the four fields back
 * as typed.
 */
#include "DlgPelkoManuellerArtikel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DlgPelkoManuellerArtikel::DlgPelkoManuellerArtikel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPelkoManuellerArtikel"));
    setWindowTitle(tr("Artikelanfrage"));
    resize(566, 190);

    m_meldung = new QLabel(this);
    m_meldung->setObjectName(QStringLiteral("Lblv_nicht_gefunden"));
    m_meldung->setWordWrap(true);
    auto *erklaerung = new QLabel(
        tr("Sie können aber mit ein paar Angaben zu diesem Artikel dennoch eine Anfrage starten."),
        this);
    erklaerung->setObjectName(QStringLiteral("Lblf_nicht_gefunden"));
    erklaerung->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_meldung, 0, 0, 1, 2);
    grid->addWidget(erklaerung, 1, 0, 1, 2);
    // Creates a line edit and its label in the given grid row and returns the edit. The buddy link
    // ties the label to its edit.
    const auto feld = [this, grid](int row, const QString &label, const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        auto *text = new QLabel(label, this);
        text->setBuddy(edit);
        grid->addWidget(text, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    // The fields take rows 2 to 5, below the two labels in rows 0 and 1.
    m_artikelnummer = feld(2, tr("Artikelnummer:"), "Lineed_artikelnummer");
    m_hersteller = feld(3, tr("Hersteller:"), "Lineed_hersteller");
    m_beschreibung = feld(4, tr("Beschreibung:"), "Lineed_beschreibung");
    m_hinweis = feld(5, tr("Hinweis:"), "Lineed_hinweis");

    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("But_ok"));
    ok->setDefault(true);
    auto *abbrechen = new QPushButton(tr("&Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("But_abbrechen"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(abbrechen);
    // The stretch pushes both buttons to the right in row 6.
    grid->addLayout(buttons, 6, 0, 1, 2);

    // There is no check on accept, so all fields may be empty.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void DlgPelkoManuellerArtikel::setMeldung(const QString &text)
{
    m_meldung->setText(text);
}

void DlgPelkoManuellerArtikel::setArtikelnummer(const QString &text)
{
    m_artikelnummer->setText(text);
}

// The fields keep their text after the dialog closes, whether it was accepted or rejected.
QString DlgPelkoManuellerArtikel::artikelnummer() const
{
    return m_artikelnummer->text();
}

QString DlgPelkoManuellerArtikel::hersteller() const
{
    return m_hersteller->text();
}

QString DlgPelkoManuellerArtikel::beschreibung() const
{
    return m_beschreibung->text();
}

QString DlgPelkoManuellerArtikel::hinweis() const
{
    return m_hinweis->text();
}
