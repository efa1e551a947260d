#pragma once

#include <QString>

// A target of a CSV import: the caller's identifier of a field (article number, quantity,
// ...) and its name in the choice lists. The identifier -1 means "ignore this column".
struct CSVImportZiel
{
    int id = -1;
    QString name;
};
