#pragma once

#include <QDialog>

#include <memory>

class OVTable;
class QCheckBox;
class QPushButton;
class TecDocWarenkorb;

// The entries of the profile's TecDoc cart file with a tick box each and an editable
// quantity. The ticked rows become the searches of the workspace. The dialog does not empty
// the file itself: the workspace does that once the server has answered those searches, so
// that a failed request leaves the cart as it was.
class DlgPelkoWarenkorb final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoWarenkorb)

public:
    enum Spalte {
        SpArtikelnummer = 0,
        SpHaendlernummer,
        SpBarcode,
        SpHersteller,
        SpEinspeiserId,
        SpBeschreibung,
        SpMenge,
        SpaltenAnzahl,
    };

    // Reads the cart file of the current profile.
    explicit DlgPelkoWarenkorb(QWidget *parent);
    // Reads the cart file at path.
    DlgPelkoWarenkorb(const QString &path, QWidget *parent);
    ~DlgPelkoWarenkorb() override;

    int markierteAnzahl() const;
    // The table row of the i-th ticked row, counting from 0.
    int markierteZeile(int i) const;
    // The user wants the cart file emptied.
    bool leerenGewaehlt() const;

    OVTable *tabelle() const { return m_tabelle; }
    TecDocWarenkorb &warenkorb() const { return *m_warenkorb; }

public slots:
    void slotOK();

private:
    std::unique_ptr<TecDocWarenkorb> m_warenkorb;
    OVTable *m_tabelle = nullptr;
    QCheckBox *m_leeren = nullptr;
    QPushButton *m_senden = nullptr;
    QPushButton *m_abbrechen = nullptr;
};
