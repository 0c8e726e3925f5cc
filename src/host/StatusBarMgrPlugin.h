#pragma once

#include "IStatusBarUI.h"

#include <QFont>
#include <QString>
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
    void ShowStatusMessage(QString text, QString actionText, int (*action)()) override;
    void ClearStatusMessage() override;

    bool IsProgressShown() const { return m_shown; }
    bool IsMessageShown() const { return m_messageShown; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *actionButton() const { return m_actionButton; }

    void retranslate();

signals:
    void progressShownChanged(bool shown);

protected:
    void changeEvent(QEvent *event) override;

private:
    void reserveHeight();
    void onCancelClicked();
    void onActionClicked();
    // Widens the text to what it holds; it does not shrink while a progress
    // runs, so that the bar does not jump with each count.
    void fitText(const QString &text, bool bGrowOnly);

    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_actionButton = nullptr;
    int (*m_cancel)() = nullptr;
    int (*m_action)() = nullptr;
    bool m_shown = false;
    bool m_messageShown = false;
    // The last progress text measured by fitText, by its shape, in this font.
    QFont m_fitFont;
    QChar m_fitWidestDigit;
    QString m_fitShape;
    int m_fitAdvance = 0;
};
