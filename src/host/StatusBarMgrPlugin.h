#pragma once

#include "IStatusBarUI.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The host's status-bar plug-in ("StatusBarMgrPlugin"): the progress display
// that pages drive through IStatusBarUI. Lives in the main window's status bar
// and stays hidden while no progress is open.
class StatusBarMgrPlugin : public QWidget, public IStatusBarUI
{
    Q_OBJECT
    Q_INTERFACES(IStatusBarUI)
public:
    explicit StatusBarMgrPlugin(QWidget *parent = nullptr);

    // counted: the operation has several items; the bar then shows the
    // position out of max, otherwise it runs as a busy indicator. cancel may
    // be null: the display then has no cancel button.
    void ShowProgressBar(int min, int max, QString text, bool counted, int (*cancel)(), int reserved) override;
    void SetProgressValue(int position) override;
    void CloseProgressBar(int reserved1, int reserved2, QString text1, QString text2, int reserved3) override;
    void SetProgressText(QString text) override;

    bool IsProgressShown() const { return m_shown; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void retranslate();

signals:
    void progressShownChanged(bool shown);

private:
    void onCancelClicked();

    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    int (*m_cancel)() = nullptr;
    bool m_shown = false;
};
