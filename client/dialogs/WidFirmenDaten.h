#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class TavrinConfig;

// The dealer's company data and logo above the tabs of the main window, as the configuration
// of the log-on delivers them. Web and mail addresses are links that open in the desktop's
// browser or mail program.
class WidFirmenDaten final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidFirmenDaten)

public:
    // The logo height; wider logos are cut to maxLogoWidth.
    static constexpr int LogoHeight = 100;
    static constexpr int MaxLogoWidth = 400;

    explicit WidFirmenDaten(QWidget *parent = nullptr);

    // Fills the panel; values of an earlier configuration are overwritten, also by empty texts.
    void setConfig(const TavrinConfig &config);

    // The picture shown when the configuration has no usable logo: images/tavrin.png beside
    // the program's folder unless set otherwise.
    QString fallbackPicture() const { return m_fallbackPicture; }
    void setFallbackPicture(const QString &path) { m_fallbackPicture = path; }

    // A link to address for a label: the scheme prefix is added when the address does not
    // start with any of the accepted ones (compared case-sensitively); the visible text is
    // the address as given. Empty for an empty address.
    static QString linkHtml(const QString &address, const QString &prefix,
                            const QStringList &accepted);

public slots:
    // Opens the link with the desktop's default handler (browser or mail program).
    void slotOpenLink(const QString &link);

private:
    QLabel *addCaption(const char *objectName, const QString &text, int row, int column);
    QLabel *addValue(const char *objectName, int row, int column);

    QLabel *m_firma = nullptr;
    QLabel *m_strasse = nullptr;
    QLabel *m_ort = nullptr;
    QLabel *m_website = nullptr;
    QLabel *m_telefon = nullptr;
    QLabel *m_telefax = nullptr;
    QLabel *m_handy = nullptr;
    QLabel *m_email = nullptr;
    QFrame *m_frame = nullptr;
    QLabel *m_image = nullptr;
    QString m_fallbackPicture;
};
