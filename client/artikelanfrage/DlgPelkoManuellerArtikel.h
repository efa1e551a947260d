#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// Lets the user describe an article the server did not find, so that it can be requested as
// an unidentified article.
class DlgPelkoManuellerArtikel final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoManuellerArtikel)

public:
    explicit DlgPelkoManuellerArtikel(QWidget *parent);

    void setMeldung(const QString &text);
    void setArtikelnummer(const QString &text);
    QString artikelnummer() const;
    QString hersteller() const;
    QString beschreibung() const;
    QString hinweis() const;

private:
    QLabel *m_meldung = nullptr;
    QLineEdit *m_artikelnummer = nullptr;
    QLineEdit *m_hersteller = nullptr;
    QLineEdit *m_beschreibung = nullptr;
    QLineEdit *m_hinweis = nullptr;
};
