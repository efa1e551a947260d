#pragma once

#include <QStringList>
#include <QWidget>

// The order history tab. Still a stand-in: it keeps the operations and signals that the
// main window uses.
class WidPelkoBestellungen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidPelkoBestellungen)

public:
    explicit WidPelkoBestellungen(QWidget *parent);

    // Fetches the customer's records from the server again.
    void neuLaden();
    // The titles of the open article request tabs, the targets for editing an offer.
    void setArbeitsbereiche(const QStringList &titel);
    QStringList arbeitsbereiche() const { return m_arbeitsbereiche; }

signals:
    void stateChanged(const QString &text);

private:
    QStringList m_arbeitsbereiche;
};
