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

// A test's own XML text as a document; an empty text gives an empty document. Any other
// text that is no XML ends the test program, since it is a fault of the test itself.
inline QDomDocument parse(const QString &xml)
{
    QDomDocument document;
    if (xml.isEmpty())
        return document;
    if (!document.setContent(xml))
        qFatal("test document is no XML: %s", qPrintable(xml));
    return document;
}
