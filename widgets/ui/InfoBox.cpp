#include "InfoBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <array>

namespace {

// Rich text when the caller wrote markup; a line break in it keeps its line. Anything else
// stays plain, so a text such as "Menge < 1" shows its "<".
void setBoxText(QMessageBox &box, const QString &text)
{
    if (Qt::mightBeRichText(text) || text.contains(QLatin1String("<br"), Qt::CaseInsensitive)) {
        QString rich = text;
        rich.replace(u'\n', QLatin1String("<br>"));
        box.setTextFormat(Qt::RichText);
        box.setText(rich);
    } else {
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
    }
}

int showBox(QMessageBox::Icon icon, const QString &title, const QString &text,
            const std::array<QString, 3> &buttonTexts, int defaultButtonNumber,
            int escapeButtonNumber)
{
    // The box shows the normal arrow even while the caller's wait cursor is in force.
    QApplication::setOverrideCursor(Qt::ArrowCursor);

    // On the heap: the parent window may be destroyed while the box is open (events go on
    // during exec()), and it takes the box with it.
    const QPointer<QMessageBox> box = new QMessageBox(icon, title, QString(), QMessageBox::NoButton,
                                                      QApplication::activeWindow());
    setBoxText(*box, text);

    // Button 0 is always there (the standard OK button when it has no text); buttons 1 and 2
    // when they have a text. All in one role, so QMessageBox::buttons() keeps their order.
    std::array<QAbstractButton *, 3> buttons = {};
    if (buttonTexts[0].isEmpty())
        buttons[0] = box->addButton(QMessageBox::Ok);
    else
        buttons[0] = box->addButton(buttonTexts[0], QMessageBox::ActionRole);
    for (int i = 1; i < 3; ++i) {
        if (!buttonTexts[i].isEmpty())
            buttons[i] = box->addButton(buttonTexts[i], QMessageBox::ActionRole);
    }
    const auto button = [&buttons](int number) {
        return number >= 0 && number < 3 ? buttons[number] : nullptr;
    };
    if (auto *defaultButton = qobject_cast<QPushButton *>(button(defaultButtonNumber)))
        box->setDefaultButton(defaultButton);
    if (QAbstractButton *escapeButton = button(escapeButtonNumber))
        box->setEscapeButton(escapeButton);

    box->exec();

    int result = -1;
    if (box) {
        const QAbstractButton *clicked = box->clickedButton();
        for (int i = 0; i < 3 && clicked; ++i) {
            if (buttons[i] == clicked)
                result = i;
        }
        delete box;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace

int InfoBox::information(const QString &text, const QString &button0Text,
                         const QString &button1Text, const QString &button2Text,
                         int defaultButtonNumber, int escapeButtonNumber)
{
    return showBox(QMessageBox::Information, tr("Information"), text,
                   {button0Text, button1Text, button2Text}, defaultButtonNumber,
                   escapeButtonNumber);
}

int InfoBox::warning(const QString &text, const QString &button0Text, const QString &button1Text,
                     const QString &button2Text, int defaultButtonNumber, int escapeButtonNumber)
{
    return showBox(QMessageBox::Warning, tr("Warnung"), text,
                   {button0Text, button1Text, button2Text}, defaultButtonNumber,
                   escapeButtonNumber);
}

int InfoBox::critical(const QString &text, const QString &button0Text, const QString &button1Text,
                      const QString &button2Text, int defaultButtonNumber, int escapeButtonNumber)
{
    return showBox(QMessageBox::Critical, tr("Fehler"), text,
                   {button0Text, button1Text, button2Text}, defaultButtonNumber,
                   escapeButtonNumber);
}
