#pragma once

#include <memory>

class QPrinter;
class QWidget;

// The way to the printers: a printer for one job and the print dialog that lets the user
// choose one. Everything that prints asks Druckerzugang::current(), so tests can install a
// stand-in that prints into PDF files and answers the dialog itself.
class Druckerzugang
{
public:
    virtual ~Druckerzugang();

    // A printer for one job at screen resolution; the system's one is the default printer.
    virtual std::unique_ptr<QPrinter> drucker();
    // Shows the print dialog for the printer; true when the user accepted it.
    virtual bool auswaehlen(QPrinter &drucker, QWidget *parent);

    // The access in force: the one installed last, else the system's printers.
    static Druckerzugang &current();
    // Installs zugang (not owned; nullptr brings back the system's printers) and returns the
    // one installed before (nullptr for the system's printers).
    static Druckerzugang *setCurrent(Druckerzugang *zugang);

protected:
    Druckerzugang() = default;
    Druckerzugang(const Druckerzugang &) = default;
    Druckerzugang &operator=(const Druckerzugang &) = default;
};
