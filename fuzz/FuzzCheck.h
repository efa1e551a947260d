#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A property the fuzzed code must keep; a broken one ends the run like a crash, so that
// libFuzzer saves the input that broke it.
inline void fuzzCheck(bool holds, const char *what, const QString &detail = QString())
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}
