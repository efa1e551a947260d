/*
 * Runs the client's main window: a company panel above a splitter that holds the front text and
 * the tabs, with the article-request tabs in front and the history page always last. The
 * constructor builds everything disabled and starts a short timer. slotAnmelden then logs on,
 * looping through the profile dialog until the configuration arrives or the user quits, and fills
 * the panel, tabs and front text from it. articleTabs lists the article tabs in tab-bar order, so
 * an index below its size names the same tab in both, and at least one article tab is always kept.
 * Drafts are saved per profile, 300 ms after a change, only while entwurfProfil is set; the
 * history widget is built on first need or after the first paint.
 */
#include "TavrinPelko.h"

#include "DlgPelkoAbout.h"
#include "DlgPelkoEinstellungen.h"
#include "DlgPelkoVerhalten.h"
#include "DokumentDruck.h"
#include "EntwurfDatei.h"
#include "InfoBox.h"
#include "OVRawImage.h"
#include "OVTextBrowser.h"
#include "PelkoConnector.h"
#include "PelkoSettings.h"
#include "PelkoVersion.h"
#include "TavrinAngebot.h"
#include "TavrinBestellung.h"
#include "TavrinConfig.h"
#include "TavrinMessage.h"
#include "WidFirmenDaten.h"
#include "WidPelkoArtikelAnfrage.h"
#include "WidPelkoBestellungen.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSplashScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Object name of the window and the key of its stored geometry.
const QString windowClass = QStringLiteral("TavrinPelko");
constexpr int splashMilliseconds = 5000;
// The first log-on runs from the event loop shortly after construction, not inside the
// constructor.
constexpr int logOnDelayMilliseconds = 200;
// The tab area keeps room for a few rows of an order table however small the window is made;
// the window's own minimum leaves room for it beside the company panel and a front text.
constexpr int minimumTabHeight = 150;
constexpr QSize minimumWindowSize(760, 600);

} // namespace

TavrinPelko::TavrinPelko(QWidget *parent)
    : QMainWindow(parent)
{
    showSplash();
    // The installer's hand-over flag is cleared at each start.
    PelkoSettings::instance()->setTavrinPelkoUpdate(false);
    // The settings emit this at most once per run, when a password is kept for this run only.
    connect(PelkoSettings::instance(), &PelkoSettings::passwordUnprotected, this, [] {
        InfoBox::warning(tr("Das Passwort konnte nicht geschützt gespeichert werden, weil kein "
                            "Schlüsselbund des Systems erreichbar ist.<br>Es gilt nur bis zum "
                            "Ende dieser Sitzung und wird danach erneut abgefragt."));
    });

    // The printing first: every article tab made from here on connects to it.
    druck = new DokumentDruck(this);
    druck->setObjectName(QStringLiteral("dokumentDruck"));
    buildLayout();
    setWindowTitle(tr("Tavrin pelko - Version %1").arg(QLatin1String(PelkoVersion::Text)));
    // Creates the single empty "Bestellung" tab in front of the history page.
    resetArticleTabs();

    // Nothing of a dealer is shown until the log-on fills the panel.
    firmenDaten->hide();
    buildMenus();
    stateLabel = new QLabel(statusBar());
    stateLabel->setObjectName(QStringLiteral("stateLabel"));
    profileLabel = new QLabel(statusBar());
    profileLabel->setObjectName(QStringLiteral("profileLabel"));
    statusBar()->addPermanentWidget(stateLabel, 1);
    statusBar()->addPermanentWidget(profileLabel, 1);
    // An empty name shows that no profile is logged on yet.
    setProfileLabel(QString());

    connect(textBrowser, &OVTextBrowser::anchorClicked, this, &TavrinPelko::slotAnchorClicked);
    connect(druck, &DokumentDruck::stateChanged, this, &TavrinPelko::slotStateChanged);
    connect(tabWidget, &QTabWidget::currentChanged, this, &TavrinPelko::slotTabChanged);

    textBrowser->setFollowInternalLinks(false);
    textBrowser->hide();
    // The tabs stay unusable until slotAnmelden has the configuration.
    tabWidget->setEnabled(false);

    anmeldeTimer = new QTimer(this);
    anmeldeTimer->setObjectName(QStringLiteral("anmeldeTimer"));
    anmeldeTimer->setSingleShot(true);
    // qOverload picks the parameterless slot, which calls slotAnmelden(false), so the first log-on
    // may show the profile dialog.
    connect(anmeldeTimer, &QTimer::timeout, this, qOverload<>(&TavrinPelko::slotAnmelden));
    entwurfTimer = new QTimer(this);
    entwurfTimer->setObjectName(QStringLiteral("entwurfTimer"));
    entwurfTimer->setSingleShot(true);
    // Changes within 300 ms coalesce into one draft save, because each entwurfVormerken restarts
    // this single-shot timer.
    entwurfTimer->setInterval(300);
    connect(entwurfTimer, &QTimer::timeout, this, &TavrinPelko::entwurfSpeichern);
    anmeldeTimer->start(logOnDelayMilliseconds);

    // Called last, so a stored size and position replace the default size set in buildLayout.
    restoreGeometry();
}

TavrinPelko::~TavrinPelko() = default;

void TavrinPelko::showSplash()
{
    // The raw pixels the build wrote need no image decoder, whose first use would cost more
    // than the rest of the start-up; the PNG serves where they are missing.
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../images/");
    QFile raw(pictures + QStringLiteral("tavrinsplash.raw"));
    QPixmap picture;
    if (raw.open(QIODevice::ReadOnly))
        picture = QPixmap::fromImage(OVRawImage::read(&raw));
    if (picture.isNull())
        picture = QPixmap(pictures + QStringLiteral("tavrinsplash.png"));
    // The window owns the splash. The timer below closes it after five seconds unless closeSplash
    // has done so already; because the splash is the timer's context, the timer is dropped if the
    // splash is destroyed first.
    splash = std::make_unique<QSplashScreen>(picture, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    splash->setObjectName(QStringLiteral("splash"));
    splash->showMessage(tr("Version %1").arg(QLatin1String(PelkoVersion::Text)) +
                            QLatin1Char('\n') + tr("Ein Programm von Orvanta für den Teilehandel"),
                        Qt::AlignBottom | Qt::AlignHCenter, QColor(QStringLiteral("#2c5b78")));
    splash->show();
    QTimer::singleShot(splashMilliseconds, splash.get(), &QWidget::close);
}

void TavrinPelko::buildLayout()
{
    setObjectName(windowClass);
    setMinimumSize(minimumWindowSize);
    resize(936, 645);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto *vboxLayout = new QVBoxLayout(central);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

    firmenDaten = new WidFirmenDaten(central);
    firmenDaten->setObjectName(QStringLiteral("FirmenDaten"));
    firmenDaten->setMinimumHeight(100);
    vboxLayout->addWidget(firmenDaten);

    splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(12);
    vboxLayout->addWidget(splitter);

    textBrowser = new OVTextBrowser(splitter);
    textBrowser->setObjectName(QStringLiteral("TextBrowser"));
    splitter->addWidget(textBrowser);

    tabWidget = new QTabWidget(splitter);
    tabWidget->setObjectName(QStringLiteral("TabWid"));
    tabWidget->setMinimumHeight(minimumTabHeight);
    splitter->addWidget(tabWidget);
    // Dragging the splitter can never shrink the tab area to nothing.
    splitter->setCollapsible(splitter->indexOf(tabWidget), false);

    // The history page; its content is made later by historie().
    tabBestellung = new QWidget;
    tabBestellung->setObjectName(QStringLiteral("tab_bestellung"));
    auto *vboxLayout1 = new QVBoxLayout(tabBestellung);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    // Added before any article tab, and addArticleTab always inserts at 0, so this page stays the
    // last tab.
    tabWidget->addTab(tabBestellung, tr("Wartezustand"));

    setCentralWidget(central);
    menuBar()->setObjectName(QStringLiteral("menubar"));
    statusBar()->setObjectName(QStringLiteral("statusbar"));
}

WidPelkoBestellungen *TavrinPelko::historie()
{
    // Built at most once; later calls return the same widget.
    if (bestellungen)
        return bestellungen;
    bestellungen = new WidPelkoBestellungen(tabBestellung);
    bestellungen->setObjectName(QStringLiteral("widbestellungen"));
    tabBestellung->layout()->addWidget(bestellungen);
    // A page already in view shows its new content at once.
    if (tabBestellung->isVisible())
        bestellungen->show();
    connect(bestellungen, &WidPelkoBestellungen::wantAngebotsBearbeitung, this,
            &TavrinPelko::slotAngebotBearbeiten);
    connect(bestellungen, &WidPelkoBestellungen::wantErneuteBestellung, this,
            &TavrinPelko::slotErneutBestellen);
    connect(bestellungen, &WidPelkoBestellungen::stateChanged, this,
            &TavrinPelko::slotStateChanged);
    connect(bestellungen, &WidPelkoBestellungen::druckGewuenscht, druck, &DokumentDruck::drucken);
    // Hands the new history the workspace names that exist at its creation.
    publishTabNames();
    return bestellungen;
}

void TavrinPelko::buildMenus()
{
    QMenu *tavrin = menuBar()->addMenu(tr("&Tavrin"));
    tavrin->setObjectName(QStringLiteral("menuTavrin"));
    tavrin->addAction(tr("&Einstellungen..."), this, &TavrinPelko::slotEinstellungen);
    tavrin->addAction(tr("Ve&rhalten..."), this, &TavrinPelko::slotVerhalten);
    tavrin->addAction(tr("&Update..."), this, &TavrinPelko::slotUpdate);
    tavrin->addSeparator();
    tavrin->addAction(tr("Über &Tavrin pelko..."), this, &TavrinPelko::slotAbout);
    tavrin->addSeparator();
    QAction *beenden = tavrin->addAction(tr("&Beenden"), this, &QWidget::close);
    beenden->setStatusTip(tr("Tavrin pelko beenden"));

    QMenu *anfrage = menuBar()->addMenu(tr("&Artikelanfrage"));
    anfrage->setObjectName(QStringLiteral("menuArtikelanfrage"));
    anfrage->addAction(tr("&Neue Artikelanfrage..."), this, &TavrinPelko::slotNeuesBestellformular);
    anfrage->addAction(tr("&Import aus CSV-Datei..."), this, &TavrinPelko::slotCSVImport);
    // The shown record of the history, or the current workspace.
    anfrage->addAction(tr("&Export in CSV-Datei..."), this, [this] {
        // On the history page the export takes the history's record; elsewhere it takes the
        // current article tab, or the first one.
        if (tabWidget->currentWidget() == tabBestellung)
            historie()->slotCsvExport();
        else if (WidPelkoArtikelAnfrage *tab = currentArticleTab())
            tab->slotCsvExport();
    });

    QMenu *hilfe = menuBar()->addMenu(tr("&Hilfe"));
    hilfe->setObjectName(QStringLiteral("menuHilfe"));
    hilfe->addAction(tr("&Tastenkürzel..."), this, [] {
        InfoBox::information(
            tr("Alt+unterstrichener Buchstabe: Menü, Schaltfläche oder Feld wählen\n"
               "Tab, Umschalt+Tab: nächstes, voriges Feld\n"
               "Eingabetaste in der Artikelnummer: suchen\n"
               "Strg+V: Zeilen aus einer Tabellenkalkulation (Artikelnummer, Menge) als eine "
               "Anfrage einfügen\n"
               "Strg+C: markierte Zeilen als Text kopieren\n"
               "Tippen oder F2 in der Tabelle: Menge ändern\n"
               "Entf: markierte Zeilen entfernen\n"
               "Strg+Z, Strg+Y: Änderung der Tabelle rückgängig machen, wiederholen\n"
               "Strg+Tab: nächster Reiter (Artikelanfragen, Wartezustand)\n"
               "Menütaste oder Umschalt+F10: Kontextmenü der Zeile (Textzeile, Ersatzartikel)\n"
               "Pfeiltasten, Leertaste: in Listen wählen\n"
               "Esc: Dialog abbrechen"));
    });
}

void TavrinPelko::restoreGeometry()
{
    PelkoSettings *settings = PelkoSettings::instance();
    // Without a stored geometry the default size from buildLayout stays. With one, an unreadable
    // size (-1, -1) or a stored 500 × 400 is raised to at least the minimum of 760 × 600.
    if (!settings->hasWindowGeometry(windowClass))
        return;
    // A window once made small comes back no smaller than its minimum.
    resize(
        settings->windowSize(windowClass).expandedTo(minimumSize()).expandedTo(minimumSizeHint()));
    move(settings->windowPosition(windowClass));
}

void TavrinPelko::setProfileLabel(const QString &name)
{
    if (name.isEmpty())
        profileLabel->setText(tr("Kein Profil angemeldet"));
    else
        profileLabel->setText(tr("Aktuelles Profil: %1").arg(name));
}

WidPelkoArtikelAnfrage *TavrinPelko::currentArticleTab() const
{
    // The history page's index lies past articleTabs, so it falls through to the first article
    // tab; an empty list gives null.
    const int index = tabWidget->currentIndex();
    if (index >= 0 && index < articleTabs.size())
        return articleTabs.at(index);
    return articleTabs.isEmpty() ? nullptr : articleTabs.first();
}

void TavrinPelko::addArticleTab(const QString &name)
{
    auto *anfrage = new WidPelkoArtikelAnfrage(name, tabWidget);
    // New tabs go in front, at index 0 of the bar and at the front of articleTabs, which keeps the
    // two in step.
    tabWidget->insertTab(0, anfrage, name);
    articleTabs.prepend(anfrage);
    connect(anfrage, &WidPelkoArtikelAnfrage::stateChanged, this, &TavrinPelko::slotStateChanged);
    connect(anfrage, &WidPelkoArtikelAnfrage::neueBestellung, this,
            &TavrinPelko::slotNeueBestellung);
    connect(anfrage, &WidPelkoArtikelAnfrage::neuesAngebot, this, &TavrinPelko::slotNeuesAngebot);
    connect(anfrage, &WidPelkoArtikelAnfrage::connectProblem, this,
            qOverload<>(&TavrinPelko::slotAnmelden));
    connect(anfrage, &WidPelkoArtikelAnfrage::schliessen, this, &TavrinPelko::slotCloseTab);
    connect(anfrage, &WidPelkoArtikelAnfrage::historieAnzeigen, this,
            &TavrinPelko::slotHistorieAnzeigen);
    connect(anfrage, &WidPelkoArtikelAnfrage::druckGewuenscht, druck, &DokumentDruck::drucken);
    connect(anfrage, &WidPelkoArtikelAnfrage::entwurfGeaendert, this,
            &TavrinPelko::entwurfVormerken);
    connect(anfrage, &WidPelkoArtikelAnfrage::entwurfSofortSichern, this,
            &TavrinPelko::entwurfSpeichern);
    // Shows the new tab, then updates the close controls and the names published to the history.
    tabWidget->setCurrentIndex(0);
    updateCloseControls();
}

void TavrinPelko::resetArticleTabs()
{
    // Removes from the front, where both the list and the bar hold the newest tabs, until only the
    // oldest article tab remains.
    while (articleTabs.size() > 1) {
        WidPelkoArtikelAnfrage *newest = articleTabs.takeFirst();
        tabWidget->removeTab(0);
        // A tab may log on again from its own code (connectProblem); it is deleted once that
        // code has returned.
        newest->disconnect(this);
        newest->deleteLater();
    }
    // Only when no article tab exists yet, as during construction.
    if (articleTabs.isEmpty())
        addArticleTab(tr("Bestellung"));
    // The kept tab is emptied and takes the default name again.
    articleTabs.first()->leeren();
    // Renamed before updateCloseControls publishes the tab names.
    tabWidget->setTabText(0, tr("Bestellung"));
    updateCloseControls();
}

void TavrinPelko::updateCloseControls()
{
    // A sole tab cannot be closed, so its close control is hidden.
    if (articleTabs.size() == 1) {
        articleTabs.first()->setSchliessenVerborgen(true);
    } else {
        for (WidPelkoArtikelAnfrage *anfrage : std::as_const(articleTabs))
            anfrage->setSchliessenVerborgen(false);
    }
    publishTabNames();
}

void TavrinPelko::publishTabNames()
{
    // A history built later takes the names then.
    if (!bestellungen)
        return;
    QStringList names;
    // Every tab except the last, which is the history page, in tab-bar order.
    for (int i = 0; i < tabWidget->count() - 1; ++i)
        names.append(tabWidget->tabText(i));
    bestellungen->setArbeitsbereiche(names);
}

void TavrinPelko::slotAnmelden()
{
    slotAnmelden(false);
}

void TavrinPelko::slotAnmelden(bool skip_profilauswahl)
{
    // A log-on started from a menu or a tab cancels a start-up log-on that is still pending.
    anmeldeTimer->stop();
    // The unsent tabs are kept before they are emptied; they come back after the log-on.
    entwurfSpeichern();
    // While entwurfProfil is empty, scheduling and saving drafts do nothing, so resetting the tabs
    // below does not overwrite the saved drafts with empty tabs.
    entwurfProfil.clear();
    // Not logged on: nothing of the previous dealer stays in view.
    tabWidget->setEnabled(false);
    firmenDaten->hide();
    textBrowser->hide();
    resetArticleTabs();
    setProfileLabel(QString());

    PelkoSettings *settings = PelkoSettings::instance();
    bool unreadableTold = false;
    // Each pass reads the connection anew. A pass that ends in the profile dialog continues; only
    // success or a cancelled dialog leaves the loop.
    for (int attempt = 1;; ++attempt) {
        // The first pass asks for the profile unless told to skip it, or unless there is exactly
        // one profile, which profileCount makes current.
        if (attempt == 1 && !skip_profilauswahl && settings->profileCount() != 1) {
            // The splash stays on top of every window; it would hide the dialog's fields.
            closeSplash();
            if (!runProfileDialog(this)) {
                emit quitRequested();
                return;
            }
        }

        // The settings and the keyring are read here, once per log-on; every request until
        // the next log-on uses this connection.
        const ServerConnection connection = settings->connection();
        // A stored password the keyring cannot give is asked for, once per log-on, instead of
        // letting the server refuse an empty one.
        if (!unreadableTold) {
            const std::optional<DlgPelkoEinstellungen::PasswordField> unreadable =
                tellUnreadablePasswords(connection.proxy.enabled);
            if (unreadable) {
                // Set before the dialog, so a password that is still unreadable afterwards is not
                // asked for again during this log-on.
                unreadableTold = true;
                if (!runProfileDialog(this, unreadable)) {
                    emit quitRequested();
                    return;
                }
                // The next pass reads the connection again, with the password just entered.
                continue;
            }
        }
        // This becomes the connection of every later request until the next log-on.
        PelkoConnector::setCurrentConnection(connection);
        const TavrinMessage request;
        PelkoConnector connector(request);
        connect(&connector, &PelkoConnector::stateChanged, this, &TavrinPelko::slotStateChanged);
        // The send keeps the event loop running; the menus would start a second log-on
        // nested inside this one.
        menuBar()->setEnabled(false);
        // When the configuration request fails, the profile dialog comes up so the user can change
        // the connection, and the loop tries again.
        const bool sent = connector.send(TavrinRequestType::Config);
        menuBar()->setEnabled(true);
        if (!sent) {
            firmenDaten->hide();
            textBrowser->hide();
            closeSplash();
            if (!runProfileDialog(this)) {
                emit quitRequested();
                return;
            }
            continue;
        }

        // The profile is shown and the configuration taken over only after a successful send.
        setProfileLabel(settings->currentProfile());
        settings->applyConfig(TavrinConfig(connector.response().content()));
        const TavrinConfig &config = settings->config();
        firmenDaten->setConfig(config);
        firmenDaten->show();

        WidPelkoArtikelAnfrage *first = articleTabs.first();
        first->einstellungenAnwenden();
        tabWidget->setEnabled(true);
        first->setFocus();

        // Loads the history, building it first if the first paint has not done so yet.
        historie()->neuLaden();
        closeSplash();
        showFronttext(config.fronttext());
        if (!config.motd().isEmpty())
            InfoBox::information(config.motd());
        // Restores this profile's drafts; changes are saved only from here on.
        entwurfLaden();
        publishTabNames();
        return;
    }
}

bool TavrinPelko::runProfileDialog(QWidget *parent,
                                   std::optional<DlgPelkoEinstellungen::PasswordField> focus)
{
    // Returns true only when the dialog is accepted; slotAnmelden treats false as a request to
    // quit.
    DlgPelkoEinstellungen dialog(parent);
    if (focus)
        dialog.focusPasswordField(*focus);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<DlgPelkoEinstellungen::PasswordField>
TavrinPelko::tellUnreadablePasswords(bool withProxy)
{
    PelkoSettings *settings = PelkoSettings::instance();
    QStringList lines;
    std::optional<DlgPelkoEinstellungen::PasswordField> field;
    // Empty unless the last keyring read for the current profile failed; the null argument means
    // the current profile.
    const QString profileReason = settings->unreadablePasswortReason();
    if (!profileReason.isEmpty()) {
        // The reasons are escaped because the warning shows rich text joined with <br>.
        lines.append(
            tr("Profil \"%1\": %2")
                .arg(settings->currentProfile().toHtmlEscaped(), profileReason.toHtmlEscaped()));
        // When both passwords are unreadable, the profile field gets the focus.
        field = DlgPelkoEinstellungen::PasswordField::Profile;
    }
    // The proxy password matters only when the connection uses the proxy.
    const QString proxyReason = withProxy ? settings->unreadableProxyPasswordReason() : QString();
    if (!proxyReason.isEmpty()) {
        lines.append(tr("Proxyserver: %1").arg(proxyReason.toHtmlEscaped()));
        if (!field)
            field = DlgPelkoEinstellungen::PasswordField::Proxy;
    }
    if (!field)
        return std::nullopt;
    // Otherwise the splash would stay above the warning.
    closeSplash();
    InfoBox::warning(tr("Das gespeicherte Passwort konnte nicht aus dem Schlüsselbund des "
                        "Systems gelesen werden:<br>%1<br><br>Bitte geben Sie es im folgenden "
                        "Dialog erneut ein.")
                         .arg(lines.join(QStringLiteral("<br>"))));
    return field;
}

void TavrinPelko::closeSplash()
{
    if (splash)
        splash->close();
}

QString TavrinPelko::linkMarkersToHtml(const QString &fronttext)
{
    // Static, so the pattern is compiled once. Each match starts at the first "[[" in the text,
    // and the marker ends at the first "]]" after it, which is found separately.
    static const QRegularExpression marker(QStringLiteral("\\[\\[.+\\]\\]"));
    QString text = fronttext;
    for (QRegularExpressionMatch match = marker.match(text); match.hasMatch();
         match = marker.match(text)) {
        // For "Siehe [[AB#12|Filter]]" the inner text is "AB#12|Filter". The target "AB#12"
        // becomes "AB%2312", and the marker is replaced by <a href="AB%2312">Filter</a>. The loop
        // ends when no "[[ … ]]" remains.
        const qsizetype begin = match.capturedStart();
        const qsizetype end = text.indexOf(QLatin1String("]]"), begin + 2);
        const QString inner = text.mid(begin + 2, end - begin - 2);
        QString target = inner;
        QString linkText = inner;
        // Without a bar, the target and the link text are both the whole inner text.
        const qsizetype bar = inner.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            target = inner.left(bar);
            linkText = inner.mid(bar + 1);
        }
        // An article number is written percent-encoded: read as a URL, "AB:12", "AB#12" or
        // "AB?1" would lose part of it to a scheme, a fragment or a query.
        if (!OVTextBrowser::isExternalLink(target))
            target = QString::fromLatin1(QUrl::toPercentEncoding(target));
        text.replace(begin, end + 2 - begin,
                     QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + linkText +
                         QStringLiteral("</a>"));
    }
    return text;
}

void TavrinPelko::showFronttext(const QString &fronttext)
{
    const QString html = linkMarkersToHtml(fronttext);
    // An empty front text hides the browser and leaves the splitter alone.
    if (html.isEmpty()) {
        textBrowser->hide();
        return;
    }
    textBrowser->show();
    textBrowser->setHtml(html);
    // The browser gets its real size, and the document its width, from the layout.
    QCoreApplication::processEvents();

    // The document height plus 20 pixels, capped at two thirds of browser plus tabs. With 450
    // pixels in all and a 400-pixel document, the sizes become 300 and 150.
    int wanted = int(textBrowser->document()->size().height() + 20);
    // Nothing changes when the browser already has exactly that height.
    if (textBrowser->height() != wanted) {
        const int total = textBrowser->height() + tabWidget->height();
        wanted = qMin(wanted, (2 * total) / 3);
        splitter->setSizes({wanted, total - wanted});
    }
}

void TavrinPelko::slotStateChanged(const QString &text)
{
    stateLabel->setText(text);
}

void TavrinPelko::slotEinstellungen()
{
    // A log-on follows only an accepted dialog, and it skips the profile choice the user has just
    // made.
    if (runProfileDialog(nullptr))
        slotAnmelden(true);
}

void TavrinPelko::slotVerhalten()
{
    // The behaviour of the workstation is guarded by the current profile's password, read
    // from the keyring once for all attempts.
    const QString kundenpasswort = PelkoSettings::instance()->passwort();
    // Asks until the entry matches or the user cancels; cancelling leaves the behaviour dialog
    // unopened.
    for (;;) {
        bool ok = false;
        const QString passwort = QInputDialog::getText(
            this, tr("Kundenpasswort"), tr("Bitte geben sie das Kundenpasswort ein:"),
            QLineEdit::Password, QString(), &ok);
        if (!ok)
            return;
        if (passwort == kundenpasswort)
            break;
        InfoBox::warning(tr("Falsche Eingabe des Kundenpassworts."));
    }
    DlgPelkoVerhalten dialog(this);
    // An accepted dialog starts a new log-on without the profile choice, which applies the
    // settings to the tabs again.
    if (dialog.exec() == QDialog::Accepted)
        slotAnmelden(true);
}

void TavrinPelko::slotAbout()
{
    DlgPelkoAbout dialog(this);
    dialog.exec();
}

void TavrinPelko::slotUpdate()
{
    // Every answer except the first button (index 0) returns without updating.
    if (InfoBox::information(tr("Soll das Update jetzt durchgeführt werden?"), tr("&Ja"),
                             tr("&Nein"), QString(), 1, 1) != 0)
        return;

    // The window stays disabled while the server is asked and the installer downloads; the
    // progress dialog is the only thing to use meanwhile.
    setEnabled(false);
    PelkoConnector connector{TavrinMessage()};
    connector.setUpdateOnly(true);
    connect(&connector, &PelkoConnector::stateChanged, this, &TavrinPelko::slotStateChanged);
    connector.send(TavrinRequestType::UpdateCheck);
    setEnabled(true);
}

void TavrinPelko::slotAnchorClicked(const QUrl &url)
{
    // The browser hands external links to the desktop itself.
    if (OVTextBrowser::isExternalLink(url.toString()))
        return;
    // The front text writes an article link's target percent-encoded (linkMarkersToHtml), so
    // the whole number comes back here, whatever characters it holds.
    if (WidPelkoArtikelAnfrage *anfrage = currentArticleTab())
        anfrage->sucheArtikelnummer(QUrl::fromPercentEncoding(url.toEncoded()));
}

void TavrinPelko::slotNeuesBestellformular()
{
    bool ok = false;
    const QString eingabe = QInputDialog::getText(this, tr("Name des Bestellungsreiters"),
                                                  tr("Name des Bestellungsreiters"),
                                                  QLineEdit::Normal, tr("Bestellung"), &ok);
    if (!ok)
        return;
    // A blank or whitespace-only name becomes "Bestellung".
    addArticleTab(eingabe.trimmed().isEmpty() ? tr("Bestellung") : eingabe);
    // The new tab is at the front, so first() returns it.
    articleTabs.first()->einstellungenAnwenden();
}

void TavrinPelko::slotCSVImport()
{
    const int index = tabWidget->currentIndex();
    // Nothing happens while the history page is current.
    if (index >= 0 && index < articleTabs.size())
        articleTabs.at(index)->slotStartCSVImport();
}

void TavrinPelko::slotCloseTab(WidPelkoArtikelAnfrage *anfrage)
{
    const qsizetype position = articleTabs.indexOf(anfrage);
    // An unknown tab, or the last remaining one, is never closed.
    if (position < 0 || articleTabs.size() <= 1)
        return;
    articleTabs.removeAt(position);
    tabWidget->removeTab(tabWidget->indexOf(anfrage));
    // The close button that sent the signal belongs to the workspace.
    anfrage->deleteLater();
    updateCloseControls();
    // The closed tab's draft disappears with the next save.
    entwurfVormerken();
}

void TavrinPelko::slotTabChanged(int index)
{
    // An article tab takes the focus; the history page is built on its first visit.
    if (index >= 0 && index < articleTabs.size())
        articleTabs.at(index)->setFocus();
    else if (tabWidget->widget(index) == tabBestellung)
        historie();
}

void TavrinPelko::slotNeueBestellung(const TavrinBestellung &bestellung)
{
    // The sent order is added to the history, and the history page is shown.
    historie()->bestellungHinzufuegen(bestellung);
    tabWidget->setCurrentWidget(tabBestellung);
}

void TavrinPelko::slotNeuesAngebot(const TavrinAngebot &angebot)
{
    historie()->angebotHinzufuegen(angebot);
    tabWidget->setCurrentWidget(tabBestellung);
}

void TavrinPelko::slotHistorieAnzeigen()
{
    tabWidget->setCurrentWidget(tabBestellung);
    historie()->neuLaden();
}

void TavrinPelko::slotAngebotBearbeiten(const TavrinAngebot &angebot, int index)
{
    // An index that matches no tab falls back to the frontmost tab.
    if (index < 0 || index >= articleTabs.size())
        index = 0;
    WidPelkoArtikelAnfrage *anfrage = articleTabs.at(index);
    anfrage->angebotBearbeiten(angebot);
    tabWidget->setCurrentWidget(anfrage);
}

void TavrinPelko::slotErneutBestellen(const TavrinBestellung &datensatz, int index)
{
    WidPelkoArtikelAnfrage *anfrage = nullptr;
    // An index that matches no tab gets a fresh tab in front, prepared like one opened from the
    // menu.
    if (index >= 0 && index < articleTabs.size()) {
        anfrage = articleTabs.at(index);
    } else {
        addArticleTab(tr("Bestellung"));
        anfrage = articleTabs.first();
        anfrage->einstellungenAnwenden();
    }
    tabWidget->setCurrentWidget(anfrage);
    const TavrinBestellung kopie(datensatz);
    anfrage->artikelUebernehmen(kopie);
}

void TavrinPelko::resizeEvent(QResizeEvent *event)
{
    // Saved at every resize, so the next run starts with the size this run ended with.
    PelkoSettings::instance()->setWindowSize(windowClass, event->size());
    QMainWindow::resizeEvent(event);
}

void TavrinPelko::moveEvent(QMoveEvent *event)
{
    // The frame position, which move() takes back at the next start.
    PelkoSettings::instance()->setWindowPosition(windowClass, pos());
    QMainWindow::moveEvent(event);
}

bool TavrinPelko::event(QEvent *event)
{
    // Only the first paint before the history exists schedules it; historieVorgemerkt keeps later
    // paints from queueing more.
    if (event->type() == QEvent::Paint && !bestellungen && !historieVorgemerkt) {
        historieVorgemerkt = true;
        // Queued behind whatever the first paint itself has queued.
        QMetaObject::invokeMethod(
            this, [this] { historie(); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void TavrinPelko::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window comes up after the splash; keep the splash in front also where no window
    // manager honours its stays-on-top flag.
    if (splash && splash->isVisible())
        splash->raise();
}

void TavrinPelko::closeEvent(QCloseEvent *event)
{
    // Kept tabs come back at the next start: nothing is lost, nothing to ask.
    if (!entwurfProfil.isEmpty() && entwurfSpeichern()) {
        event->accept();
        return;
    }
    // One question, however many tabs hold positions: Verwerfen closes the window, and any other
    // answer keeps it open.
    for (WidPelkoArtikelAnfrage *anfrage : std::as_const(articleTabs)) {
        if (!anfrage->hatPositionen())
            continue;
        const int answer = InfoBox::warning(tr("Es befinden sich noch Positionen im Warenkorb."),
                                            tr("&Verwerfen"), tr("&Abbrechen"), QString(), 1, 1);
        if (answer != 0) {
            event->ignore();
            return;
        }
        break;
    }
    event->accept();
}

void TavrinPelko::entwurfVormerken()
{
    // Nothing is scheduled before entwurfLaden has enabled drafts.
    if (!entwurfProfil.isEmpty())
        entwurfTimer->start();
}

bool TavrinPelko::entwurfSpeichern()
{
    entwurfTimer->stop();
    // Returns false without a profile, as during a log-on.
    if (entwurfProfil.isEmpty())
        return false;
    QList<Entwurf::Tab> tabs;
    // From left to right, as the tabs are shown.
    for (WidPelkoArtikelAnfrage *anfrage : std::as_const(articleTabs)) {
        Entwurf::Tab tab = anfrage->entwurf();
        // Uses the name shown in the bar, which resetArticleTabs may have changed since the tab
        // was made.
        tab.name = tabWidget->tabText(tabWidget->indexOf(anfrage));
        tabs.append(tab);
    }
    // On failure only the status bar says so, and closeEvent falls back to asking.
    if (EntwurfDatei(entwurfProfil).speichern(tabs))
        return true;
    slotStateChanged(tr("Die Bestellungen konnten nicht gespeichert werden."));
    return false;
}

void TavrinPelko::entwurfLaden()
{
    const QString profil = PelkoSettings::instance()->currentProfile();
    const EntwurfDatei::Ergebnis ergebnis = EntwurfDatei(profil).laden();
    // Escaped because the warning box shows rich text.
    if (!ergebnis.meldung.isEmpty())
        InfoBox::warning(ergebnis.meldung.toHtmlEscaped());
    if (!ergebnis.tabs.isEmpty()) {
        WidPelkoArtikelAnfrage *leer = articleTabs.first();
        // New tabs open in front: the last one first.
        for (auto it = ergebnis.tabs.crbegin(); it != ergebnis.tabs.crend(); ++it) {
            addArticleTab(it->name);
            articleTabs.first()->einstellungenAnwenden();
        }
        // The empty tab of the log-on goes when drafts take its place.
        if (!leer->hatPositionen()) {
            articleTabs.removeAll(leer);
            tabWidget->removeTab(tabWidget->indexOf(leer));
            leer->disconnect(this);
            leer->deleteLater();
        }
        // Tab i gets draft i; the tabs made from the drafts are the first ones.
        for (qsizetype i = 0; i < ergebnis.tabs.size() && i < articleTabs.size(); ++i) {
            const QPointer<WidPelkoArtikelAnfrage> anfrage(articleTabs.at(i));
            anfrage->entwurfWiederherstellen(ergebnis.tabs.at(i));
            // If restoring has deleted the tab, the remaining drafts are skipped and saving stays
            // off.
            if (!anfrage)
                return;
        }
        tabWidget->setCurrentIndex(0);
        updateCloseControls();
    }
    // Saving starts only now: a save in the middle would drop the tabs not yet restored.
    entwurfProfil = profil;
    // Writes the restored state at once, so the file matches the tabs.
    entwurfSpeichern();
}
