#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringView>

// The answer envelope written as text, without building a document: the same elements,
// attributes and escaping as an answer TavrinMessage writes, so that a reader sees no
// difference. Every answer of the server goes through it, and building and writing a
// document for each of them cost more than answering small requests.
namespace AntwortUmschlag {

// The envelope naming the client version; with an "errormessage" attribute when the
// message is not null. The content's value is given already escaped for its attribute.
QByteArray schreiben(const QString &pelkoVersion, const QString &errorMessage,
                     QStringView escapedContent = {});

// A document as the content's value: written with one blank per level and escaped for the
// attribute; empty for a null document.
QString dokumentWert(const QDomDocument &content);

} // namespace AntwortUmschlag
