#pragma once

#include <QString>
#include <QStringList>

// System number formats under which the texts of the cells must read back alike: German,
// Swiss German (decimal point, apostrophe grouping), English and the C locale.
inline QStringList numberLocales()
{
    return {QStringLiteral("de_DE"), QStringLiteral("de_CH"), QStringLiteral("en_US"),
            QStringLiteral("C")};
}
