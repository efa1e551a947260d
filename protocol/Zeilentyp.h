#pragma once

// The kind of a row of the order table; the codes also name the lines of an order request.
enum class Zeilentyp {
    // An article found on the server.
    Artikel = 0,
    // An article the user described because the server did not find it.
    ManuellerArtikel = 1,
    // The sales text of the article above it; not editable and not sent.
    Artikeltext = 2,
    // A free text line.
    Text = 3,
};
