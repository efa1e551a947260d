#pragma once

#include <QProxyStyle>

// The client's style: the style the application would have anyway (the platform's, or the one
// chosen with -style or QT_STYLE_OVERRIDE), with drawn icons for the extension buttons of menu
// bars and tool bars. A menu bar makes its extension button together with itself, and the
// button's icon, read from the style's picture files, loads every image format plugin: a
// price the main window would pay before it is first shown, for a button that only appears
// when the menus do not fit.
class PelkoStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps a new instance of the application's current style; to be handed to
    // QApplication::setStyle(), which takes it.
    PelkoStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
