/*
 * Hands out printers and the print dialog through a replaceable access object: current() yields
 * the one set by setCurrent, else a static default with the base behaviour.
 */
#include "Druckerzugang.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

class SystemDrucker final : public Druckerzugang
{
};

Druckerzugang *installed = nullptr;

} // namespace

Druckerzugang::~Druckerzugang() = default;

std::unique_ptr<QPrinter> Druckerzugang::drucker()
{
    return std::make_unique<QPrinter>(QPrinter::ScreenResolution);
}

bool Druckerzugang::auswaehlen(QPrinter &drucker, QWidget *parent)
{
    QPrintDialog dialog(&drucker, parent);
    return dialog.exec() == QDialog::Accepted;
}

Druckerzugang &Druckerzugang::current()
{
    static SystemDrucker system;
    return installed ? *installed : system;
}

Druckerzugang *Druckerzugang::setCurrent(Druckerzugang *zugang)
{
    Druckerzugang *previous = installed;
    // Returning the previous one lets a caller put it back when done.
    installed = zugang;
    return previous;
}
