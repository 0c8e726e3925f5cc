#pragma once

// What an import did: how many entries were added, which of them only
// approximately and why, which were skipped and why, or why the file could
// not be used at all. Every entry of the file ends up in exactly one of the
// three lists, so nothing is dropped unsaid.

#include "CalendarGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

class CALENDARUI_EXPORT CCalendarImportReport
{
public:
    // One entry of the file: its title and start as the user knows them.
    struct Item
    {
        QString title;
        QString start; // local time, as the page shows it; empty: from startText
        QString startText; // the phone's date-time text, shown only when the item is
        bool allDay = false;
        QStringList reasons;
        // start, or the shown form of startText; empty when unknown.
        QString shownStart() const;
    };

    // A file's path as messages name it: the system's separators, and in a
    // right-to-left page kept left to right, so that its slashes stay where
    // they belong among the message's words.
    static QString ShownPath(const QString &path);

    void setFileError(const QString &message);
    bool hasFileError() const { return !m_fileError.isEmpty(); }
    QString fileError() const { return m_fileError; }

    // Added; approximately when the item carries reasons.
    void addAdded(const Item &item);
    void addSkipped(const Item &item);
    // Skipped, listed at position (an entry refused after later ones were read).
    void insertSkipped(int position, const Item &item);
    // Said once at the end, such as a cancelled run.
    void addNote(const QString &note);

    int addedCount() const { return m_added; }
    int approximateCount() const { return int(m_approximate.size()); }
    int skippedCount() const { return int(m_skipped.size()); }
    const QList<Item> &approximate() const { return m_approximate; }
    const QList<Item> &skipped() const { return m_skipped; }

    // The readable report, one line per item, in the current language.
    QString text() const;
    // 0: every entry added; 1: some skipped; 2: the file could not be used.
    int exitCode() const;

    static QString tr(const char *key);

private:
    QString m_fileError;
    int m_added = 0;
    QList<Item> m_approximate;
    QList<Item> m_skipped;
    QStringList m_notes;
};
