#pragma once

#include <QDomDocument>

// Deletes an offer on the shop server ("auftragsdeaktivierung"): the server hides it from
// every further answer.
class AuftragsDeaktivierung final
{
public:
    void setAuftragsId(int id) { m_auftragsId = id; }
    int auftragsId() const { return m_auftragsId; }

    QDomDocument toDocument() const;
    // The shop server's side; null when the root is another element. A missing id reads as -1.
    static AuftragsDeaktivierung fromDocument(const QDomDocument &document);
    bool isNull() const { return m_null; }

private:
    int m_auftragsId = -1;
    bool m_null = false;
};
