#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Date and time texts: "dd.MM.yyyy" and "hh:mm[:ss]" for display, "yyyy-MM-dd hh:mm:ss"
// on the wire.

QString dateToText(const QDate &date);
QString dateToIsoText(const QDate &date);
// Reads "yyyy-MM-dd", "dd.MM.yyyy" or "dd.MM.yy" (yy from 90: 19yy, else 20yy); a null
// date for anything else.
QDate dateFromText(QStringView text);

QString timeToText(const QTime &time, bool withSeconds = true);
// Reads "h", "h:m" or "h:m:s".
QTime timeFromText(const QString &text);

QString dateTimeToText(const QDateTime &dateTime, bool withSeconds = true);
QString dateTimeToIsoText(const QDateTime &dateTime);
// Reads "dd.MM.yy hh:mm" or "yyyy-MM-dd hh:mm:ss"; a null date-time for an empty text.
QDateTime dateTimeFromText(const QString &text);
