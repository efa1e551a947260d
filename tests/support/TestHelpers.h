#pragma once

#include <QDomDocument>
#include <QObject>
#include <QString>
#include <QWidget>

// The child object of the given name and class; null when there is none.
template<typename T = QWidget>
T *child(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// A test's own XML text as a document; a null document when the text is no XML (tests of
// readers hand such documents on on purpose).
inline QDomDocument parse(const QString &xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}
