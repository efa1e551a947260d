#pragma once

#include <QCoreApplication>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The dealer's administration of the customers who may log on: add, list, lock, unlock,
// remove, and set a password (stored only as a salted hash). Works on a connection of its
// own, also while the server runs: the server reads the lock and the hash for every request.
class KundenVerwaltung final
{
    Q_DECLARE_TR_FUNCTIONS(KundenVerwaltung)

public:
    struct Kunde
    {
        int kundennummer = 0;
        QString name;
        bool gesperrt = false;
        // 0: list prices.
        int preisgruppe = 0;
        // Offers, orders, delivery notes and invoices kept for the customer.
        int datensaetze = 0;
    };

    explicit KundenVerwaltung(const QSqlDatabase &database);

    QList<Kunde> kunden() const;
    // False with a message in error for a number in use, an empty name or password.
    bool anlegen(const Kunde &kunde, const QString &passwort, QString *error);
    bool setPasswort(int kundennummer, const QString &passwort, QString *error);
    bool setGesperrt(int kundennummer, bool gesperrt, QString *error);
    // Removes the customer; a customer with records only together with them
    // (mitDatensaetzen), so that no records are lost by a slip.
    bool entfernen(int kundennummer, bool mitDatensaetzen, QString *error);

    // A customer number as the client sends it: a positive integer.
    static bool leseKundennummer(const QString &text, int *kundennummer);

private:
    bool vorhanden(int kundennummer) const;
    int datensaetze(int kundennummer) const;

    QSqlDatabase m_db;
};
