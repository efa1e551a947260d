/*
 * Writes and reads the one-attribute "auftragsdeaktivierung" document; a wrong root is marked
 * null, not refused.
 */
#include "AuftragsDeaktivierung.h"

#include "TavrinMessage.h"

#include <QDomElement>

namespace {

const QString RootName = QStringLiteral("auftragsdeaktivierung");

} // namespace

QDomDocument AuftragsDeaktivierung::toDocument() const
{
    QDomDocument document = createXmlDocument(RootName);
    document.documentElement().setAttribute(QStringLiteral("auftragsid"),
                                            QString::number(m_auftragsId));
    return document;
}

AuftragsDeaktivierung AuftragsDeaktivierung::fromDocument(const QDomDocument &document)
{
    AuftragsDeaktivierung result;
    const QDomElement root = document.documentElement();
    // The tag is compared in lower case, so any capitalisation of the root name is accepted.
    if (root.isNull() || root.tagName().toLower() != RootName) {
        result.m_null = true;
        return result;
    }
    bool ok = false;
    const int id = root.attribute(QStringLiteral("auftragsid")).trimmed().toInt(&ok);
    // A malformed value reads as -1 as well, not only a missing one.
    result.m_auftragsId = ok ? id : -1;
    return result;
}
