#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

class QWidget;

// Prints a business record as the shop server lays it out: asks the server for the record
// with its print output and either writes the PDF into the user's own temporary folder and
// opens it with the desktop's viewer, or plays the page pictures onto a printer (the default
// one, or one chosen in the print dialog). Widgets that want a record printed emit
// druckGewuenscht(art, id, code); the main window hands that to drucken().
class DokumentDruck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DokumentDruck)

public:
    // The print codes, as the history view's actions, the order dialog's choice and the
    // setting "LetzterDruckertyp" keep them.
    enum Druckcode {
        NichtDrucken = 0,
        AlsPdf = 1,
        Standarddrucker = 2,
        Druckerauswahl = 3,
    };

    // Boxes and the print dialog open over parent.
    explicit DokumentDruck(QWidget *parent = nullptr);

    // The folder for the PDF files: a folder of this user alone below the temporary folder,
    // created when missing. Empty when it cannot be made or when what stands at its place is
    // not a folder of this user (another user may have put it there to read or swap the
    // documents).
    static QString pdfOrdner();
    // The PDF file of a record in that folder: "datensatz_<id>.pdf".
    static QString pdfDatei(const QString &ordner, int id);

    // Prints record id of kind art (0 offer, 1 order, 2 delivery note, 3 invoice) as the
    // print code says; blocks until the document is printed or handed to the viewer. Does
    // nothing for an id that is not above 0 or a code without print output. Failures of the
    // request have been shown by the connector; a PDF that cannot be written or opened and a
    // printer that cannot be opened are shown here.
    void drucken(int art, int id, int code);

signals:
    void stateChanged(const QString &statemessage);

private:
    void pdfOeffnen(int id, const QString &druckausgabe);
    void seitenDrucken(QStringView druckausgabe, bool auswahl);

    QWidget *m_parent;
};
