/*
 * Puts the window together around the page area and keeps menus, status line and page in step with
 * the phone, the language and the window size. Changes of connection or page lock end in
 * updatePhoneStatus(), which alone decides what the phone actions allow. A language change runs
 * through setLanguage(), which renews the window's own texts before the page is told and measured
 * again. The page's life runs from startPage() to shutdown(), which closing the window and
 * destroying it both reach.
 */
#include "HostWindow.h"

#include "Change.h"
#include "CommonUtils.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "HostLog.h"
#include "HostTexts.h"
#include "PhoneSession.h"
#include "PluginHost.h"
#include "PluginInterfaces.h"
#include "Startup.h"
#include "StatusBarMgrPlugin.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
constexpr int kReseedMax = 100000; // as --seed-count takes
}

HostWindow::HostWindow(PhoneSession *phone, QWidget *parent) : QMainWindow(parent), m_phone(phone)
{
    setObjectName(QStringLiteral("HostMainWindow"));
    // Created before the event filter is installed below, since eventFilter() uses it on every
    // resize of the page area.
    m_pluginHost = new PluginHost(this);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("HostPageArea"));
    m_pageArea->installEventFilter(this);
    setCentralWidget(m_pageArea);

    m_phoneStatus = new QLabel(this);
    m_phoneStatus->setObjectName(QStringLiteral("HostLabelPhoneStatus"));
    statusBar()->addWidget(m_phoneStatus, 1);
    m_statusBarPlugin = new StatusBarMgrPlugin(this);
    statusBar()->addPermanentWidget(m_statusBarPlugin);

    m_container.AddPlugin(QStringLiteral("StatusBarMgrPlugin"), m_statusBarPlugin);
    Startup::SetPluginContainer(&m_container);
    // A long operation greys the page; the status bar with the progress and
    // its cancel button, and the menus, stay usable.
    GrayWindowAndProgessBarMeditor::GetInstace()->SetAppWindow(m_pageArea);
    // No refill of the store under a running operation.
    connect(GrayWindowAndProgessBarMeditor::GetInstace(), &GrayWindowAndProgessBarMeditor::lockChanged, this,
            [this](bool locked) {
                // Kept as a member because connection and language changes also run
                // updatePhoneStatus(), which must not enable the reseed action again while an
                // operation is running.
                m_pageLocked = locked;
                updatePhoneStatus();
            });

    // The menus get their entries here but no translated texts yet; retranslate() below fills
    // those in and, through updatePhoneStatus(), needs the actions to exist.
    buildMenus();
    if (m_phone)
        connect(m_phone, &PhoneSession::connectionChanged, this, &HostWindow::updatePhoneStatus);
    retranslate();
}

HostWindow::~HostWindow()
{
    // For a window destroyed without having been closed; after closeEvent() this does nothing. The
    // page has to end here, before members such as m_container are destroyed.
    shutdown();
    // Withdraws the pointer before m_container goes, but leaves a container that someone else has
    // registered since.
    if (Startup::GetPluginContainer() == &m_container)
        Startup::SetPluginContainer(nullptr);
}

void HostWindow::buildMenus()
{
    // Object names let scripted sessions and tests find the menus' entries.
    m_phoneMenu = menuBar()->addMenu(QString());
    m_phoneMenu->setObjectName(QStringLiteral("HostMenuPhone"));
    m_plugInAction = m_phoneMenu->addAction(QString(), this, [this] {
        if (m_phone)
            m_phone->setConnected(true);
    });
    m_pullOutAction = m_phoneMenu->addAction(QString(), this, [this] {
        if (m_phone)
            m_phone->setConnected(false);
    });
    m_plugInAction->setObjectName(QStringLiteral("HostActionPlugIn"));
    m_pullOutAction->setObjectName(QStringLiteral("HostActionPullOut"));
    m_phoneMenu->addSeparator();
    m_reseedAction = m_phoneMenu->addAction(QString(), this, &HostWindow::onReseed);
    m_reseedAction->setObjectName(QStringLiteral("HostActionReseed"));
    m_phoneMenu->addSeparator();
    // Quitting goes through close(), so closeEvent() ends the page here just as it does for the
    // window's own close button.
    m_quitAction = m_phoneMenu->addAction(QString(), this, &QWidget::close);
    m_quitAction->setShortcut(QKeySequence::Quit);
    m_quitAction->setMenuRole(QAction::QuitRole);
    m_quitAction->setObjectName(QStringLiteral("HostActionQuit"));

    m_languageMenu = menuBar()->addMenu(QString());
    m_languageMenu->setObjectName(QStringLiteral("HostMenuLanguage"));
    m_languageGroup = new QActionGroup(this);
    for (const HostLanguage &language : HostLanguages::all()) {
        QAction *action = m_languageMenu->addAction(language.nativeName);
        action->setObjectName(QStringLiteral("HostActionLanguage_") + language.code);
        action->setCheckable(true);
        action->setData(language.code);
        action->setChecked(language.code == m_language);
        // An action group is exclusive by default, so checking one language unchecks the one
        // before.
        m_languageGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, code = language.code] { setLanguage(code); });
    }
}

void HostWindow::retranslate()
{
    setWindowTitle(HostTexts::text("IDS_HOST_WINDOW_TITLE", "Phone Manager - Calendar"));
    m_phoneMenu->setTitle(HostTexts::text("IDS_HOST_MENU_PHONE", "&Phone"));
    m_plugInAction->setText(HostTexts::text("IDS_HOST_PLUG_IN", "Plug &in"));
    m_pullOutAction->setText(HostTexts::text("IDS_HOST_PULL_OUT", "Pull &out"));
    m_reseedAction->setText(HostTexts::text("IDS_HOST_RESEED", "&Reseed sample entries..."));
    m_quitAction->setText(HostTexts::text("IDS_HOST_QUIT", "&Quit"));
    m_languageMenu->setTitle(HostTexts::text("IDS_HOST_MENU_LANGUAGE", "&Language"));
    m_statusBarPlugin->retranslate();
    // The message joins a translated sentence to an untranslated reason, so it is built again from
    // the stored reason.
    if (m_pageMessage)
        showPageMessage(m_pageError);
    updatePhoneStatus();
}

void HostWindow::updatePhoneStatus()
{
    // With no open store all three actions are off. With one, exactly one of plug in and pull out
    // is on, and reseeding depends only on the page lock, not on the connection.
    const bool open = m_phone && m_phone->isOpen();
    const bool connected = open && m_phone->isConnected();
    m_plugInAction->setEnabled(open && !connected);
    m_pullOutAction->setEnabled(connected);
    m_reseedAction->setEnabled(open && !m_pageLocked);
    m_phoneStatus->setText(connected ? HostTexts::text("IDS_HOST_PHONE_CONNECTED", "Phone connected")
                                     : HostTexts::text("IDS_HOST_PHONE_DISCONNECTED", "No phone connected"));
    m_phoneStatus->setToolTip(open ? m_phone->storePath() : QString());
}

bool HostWindow::startPage(const QString &pluginPath)
{
    const QString path = pluginPath.isEmpty() ? PluginHost::defaultPluginPath() : pluginPath;
    // showPage() is tried only after load() has succeeded; errorString() then gives the reason for
    // whichever step failed.
    if (!m_pluginHost->load(path) || !m_pluginHost->showPage(m_pageArea)) {
        showPageMessage(m_pluginHost->errorString());
        return false;
    }
    updatePageMinimum();
    return true;
}

void HostWindow::updatePageMinimum()
{
    // The window never gets smaller than the page can be laid out in.
    QWidget *page = m_pluginHost->uiPlugin() ? m_pluginHost->uiPlugin()->GetMainWidget() : nullptr;
    // Without a page the area keeps the minimum it had.
    if (page)
        m_pageArea->setMinimumSize(page->minimumSizeHint());
}

void HostWindow::showPageMessage(const QString &detail)
{
    m_pageError = detail;
    // The label and its layout are made on the first failure only, as a widget can have just one
    // layout; later calls change the text. pageMessage() stays null until then.
    if (!m_pageMessage) {
        m_pageMessage = new QLabel(m_pageArea);
        m_pageMessage->setObjectName(QStringLiteral("HostLabelPageMessage"));
        m_pageMessage->setAlignment(Qt::AlignCenter);
        m_pageMessage->setWordWrap(true);
        // Keeps a reason that contains characters such as < from being read as rich text.
        m_pageMessage->setTextFormat(Qt::PlainText);
        auto *layout = new QVBoxLayout(m_pageArea);
        layout->setContentsMargins(40, 40, 40, 40);
        layout->addWidget(m_pageMessage);
    }
    m_pageMessage->setText(HostTexts::text("IDS_HOST_PAGE_MISSING", "The calendar page could not be loaded.") +
                           // The reason is technical text, left to right also in a mirrored window.
                           QStringLiteral("\n\n") + QChar(0x200E) + detail);
    m_pageMessage->show();
}

void HostWindow::setLanguage(const QString &code)
{
    if (!HostLanguages::find(code))
        return;
    // Only an unknown code stops the switch. When the language file is missing, apply() returns
    // false, yet the layout direction and m_language still change and the host's texts fall back
    // to English.
    HostLanguages::apply(code);
    m_language = code;
    // Needed when the call does not come from the menu. setChecked() does not emit triggered, so
    // this does not lead back into setLanguage().
    for (QAction *action : m_languageGroup->actions())
        action->setChecked(action->data().toString() == code);
    retranslate();
    m_pluginHost->notifyLanguageChanged();
    // Texts of another length may want the page laid out anew.
    updatePageMinimum();
    // If the area keeps its size there is no resize event, so eventFilter() would not fit the page
    // to its new texts.
    m_pluginHost->fitPage(m_pageArea->rect());
}

void HostWindow::onReseed()
{
    // Also guards the uses of m_phone further down, which do not check it again.
    if (!m_phone || !m_phone->isOpen())
        return;
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("HostDialogReseedCount"));
    input.setWindowTitle(windowTitle());
    input.setWindowFlags(input.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    input.setInputMode(QInputDialog::IntInput);
    input.setLabelText(HostTexts::text("IDS_HOST_RESEED_COUNT", "How many sample entries should the phone hold?"));
    input.setIntRange(0, kReseedMax);
    input.setIntStep(10);
    input.setIntValue(m_reseedCount);
    input.setOkButtonText(Change::tr(QStringLiteral("IDS_CORE_OK"), QStringLiteral("Core")));
    input.setCancelButtonText(Change::tr(QStringLiteral("IDS_CORE_CANCEL"), QStringLiteral("Core")));
    if (input.exec() != QDialog::Accepted)
        return;
    const int count = input.intValue();
    // Remembered even if the question below is declined, so the next dialog starts from this
    // number.
    m_reseedCount = count;
    const QString question =
        HostTexts::text("IDS_HOST_RESEED_CONFIRM", "Replace every entry on the phone with %1 sample entries? "
                                                   "Entries you added or changed will be lost.")
            .arg(count);
    const int answer = CommonUtils::ShowMessage(QMessageBox::Question, this, windowTitle(), question,
                                                QStringLiteral("IDS_CORE_OK"), QStringLiteral("IDS_CORE_CANCEL"));
    // Nothing on the phone has been touched so far; any answer but Ok leaves the entries as they
    // are.
    if (answer != QMessageBox::Ok)
        return;
    QString error;
    if (!m_phone->reseed(count, error)) {
        qCWarning(lcHost).noquote() << error;
        CommonUtils::ShowMessage(QMessageBox::Warning, this, windowTitle(), error);
    }
    // A failed reseed can leave the store closed without a connectionChanged signal, so the
    // actions are refreshed here in either case.
    updatePhoneStatus();
}

bool HostWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event still goes on to the page area, because the base class result is
    // returned.
    if (watched == m_pageArea && event->type() == QEvent::Resize)
        m_pluginHost->fitPage(m_pageArea->rect());
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    // Ends the page while the window and the services it offers still exist.
    shutdown();
    event->accept();
}

void HostWindow::shutdown()
{
    // closeEvent() and the destructor can both come here. The flag is set before the work starts,
    // so a nested call returns at once as well.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // From here on device events and workers stand down.
    CommonUtils::SetShuttingDown(true);
    m_pluginHost->destroyPage();
}
