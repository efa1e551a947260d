#pragma once

#include "DlgPelkoEinstellungen.h"

#include <QList>
#include <QMainWindow>

#include <memory>
#include <optional>

class DokumentDruck;
class OVTextBrowser;
class TavrinAngebot;
class TavrinBestellung;
class QLabel;
class QSplashScreen;
class QSplitter;
class QTabWidget;
class QTimer;
class QUrl;
class WidFirmenDaten;
class WidPelkoArtikelAnfrage;
class WidPelkoBestellungen;

// The main window: the dealer's company panel, the front text of the server, the article
// request tabs and the order history tab, with menus, status line and splash screen.
class TavrinPelko final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TavrinPelko)

public:
    explicit TavrinPelko(QWidget *parent = nullptr);
    ~TavrinPelko() override;

    // "Aktuelles Profil: " and the name, or "Kein Profil angemeldet" for an empty name.
    void setProfileLabel(const QString &name);
    // The workspace of the current tab; the first workspace while the history tab is current.
    WidPelkoArtikelAnfrage *currentArticleTab() const;
    QList<WidPelkoArtikelAnfrage *> articleTabList() const { return articleTabs; }
    // The order history view of the last tab. It is not in view at the start, so it is built
    // right after the window's first paint, or here at its first use if that comes earlier.
    WidPelkoBestellungen *historie();

    // Opens a new article tab with the name in front of the others.
    void addArticleTab(const QString &name);
    // Back to a single, empty article tab "Bestellung".
    void resetArticleTabs();

    // Shows the server's front text above the tabs (hidden when empty): link markers
    // "[[target|text]]" and "[[target]]" become links, and the text gets the room it needs,
    // at most two thirds of the splitter.
    void showFronttext(const QString &fronttext);
    // The front text with its link markers turned into HTML links.
    static QString linkMarkersToHtml(const QString &fronttext);

public slots:
    // Logs on with the "config" request: the profiles dialog comes first unless exactly one
    // profile exists or skip_profilauswahl is set; after a failure the dialog is shown again
    // until a log-on succeeds or the user cancels (quitRequested). Resets the article tabs.
    void slotAnmelden();
    void slotAnmelden(bool skip_profilauswahl);
    void slotStateChanged(const QString &text);
    void slotEinstellungen();
    void slotVerhalten();
    void slotAbout();
    void slotUpdate();
    void slotAnchorClicked(const QUrl &url);
    void slotNeuesBestellformular();
    void slotCSVImport();
    void slotCloseTab(WidPelkoArtikelAnfrage *anfrage);
    void slotTabChanged(int index);
    void slotNeueBestellung(const TavrinBestellung &bestellung);
    void slotNeuesAngebot(const TavrinAngebot &angebot);
    // Shows the history tab with the records as the server has them now.
    void slotHistorieAnzeigen();
    void slotAngebotBearbeiten(const TavrinAngebot &angebot, int index);
    void slotErneutBestellen(const TavrinBestellung &datensatz, int index);

signals:
    // The user cancelled the profiles dialog of a log-on: the program is to end. main()
    // connects it to QCoreApplication::quit().
    void quitRequested();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showSplash();
    void buildLayout();
    void buildMenus();
    void restoreGeometry();
    void updateCloseControls();
    void publishTabNames();
    // Runs the connection profiles dialog, with the focus in a password field if one is given;
    // false when the user cancelled it.
    bool runProfileDialog(QWidget *parent,
                          std::optional<DlgPelkoEinstellungen::PasswordField> focus = {});
    // Tells the user which stored passwords of the current profile (and of the proxy, if one
    // is used) the keyring could not give, and why; returns the field to type the first one
    // into, or nothing when every password could be read.
    std::optional<DlgPelkoEinstellungen::PasswordField> tellUnreadablePasswords(bool withProxy);
    void closeSplash();
    // The unsent tabs of the logged-on profile on disk: saved shortly after each edit and at
    // once before the tabs go; brought back after the log-on.
    void entwurfVormerken();
    bool entwurfSpeichern();
    void entwurfLaden();

    QList<WidPelkoArtikelAnfrage *> articleTabs;
    std::unique_ptr<QSplashScreen> splash;
    // Starts the first log-on shortly after construction (object name "anmeldeTimer").
    QTimer *anmeldeTimer = nullptr;
    // Saves the drafts 300 ms after the last edit (object name "entwurfTimer").
    QTimer *entwurfTimer = nullptr;
    // The profile whose drafts the tabs show; empty while none are (no saving then).
    QString entwurfProfil;
    QLabel *stateLabel = nullptr;
    QLabel *profileLabel = nullptr;

    WidFirmenDaten *firmenDaten = nullptr;
    QSplitter *splitter = nullptr;
    OVTextBrowser *textBrowser = nullptr;
    QTabWidget *tabWidget = nullptr;
    QWidget *tabBestellung = nullptr;
    // Built by historie(); null until then.
    WidPelkoBestellungen *bestellungen = nullptr;
    bool historieVorgemerkt = false;
    // Prints the records that the history view and the order submission ask for (their
    // druckGewuenscht signals).
    DokumentDruck *druck = nullptr;
};
