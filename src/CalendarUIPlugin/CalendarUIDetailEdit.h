#pragma once

// The form on the edit page of the detail panel: title, location, start, end,
// all-day, description, repeat and up to five reminders. Every moment is shown
// in local time; stored texts are UTC.

#include "CalendarGlobal.h"
#include "CalendarRepeatRule.h"
#include "CalendarTypes.h"

#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class CalendarNotesEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QTimeEdit;
class QVBoxLayout;

class CALENDARUI_EXPORT CCalendarUIDetailEdit : public QFrame
{
    Q_OBJECT
public:
    static constexpr int RemindRowCount = 5;

    explicit CCalendarUIDetailEdit(QWidget *parent = nullptr);
    ~CCalendarUIDetailEdit() override;

    void SetRecordContent(const CalendarRecord &record);
    void GetRecordContent(CalendarRecord &record);
    // Takes effect at the next filling and for the Add button.
    void SetMaxRemindCount(int limit);
    // Forgets the reminder times remembered for the all-day switch.
    void ResetRemindTimes();
    // Whether the user has changed the form since it was built.
    bool IsChanged() const { return m_bChanged; }
    // Every text again in the language now chosen.
    void SetLanguage();
    void FocusTitle();
    bool IsTitleEmpty() const;

    // Repeat rules
    int GetRepeatIndex(const QString &rule);
    void UpdateRepeatItems(const QDate &start);
    QString GetRepeatRule(int kind, const QDate &start);
    void GetWeekOfMonth(const QDate &date, int &n, int &w);
    static QString GetWeekdayName(int weekday);
    static QString GetMonthName(int month);
    static QString GetOrdinalName(int ordinal);

    // Stored date-time texts ("yyyyMMddThhmmssZ", UTC) and local time
    static void GetDateFromText(const QString &text, QDate &date);
    static void GetTimeFromText(const QString &text, QTime &time);
    static void UtcToLocal(QDate &date, QTime &time);
    static void LocalToUtc(QDate &date, QTime &time);
    static QString GetDateTimeText(const QDate &date, const QTime &time);
    // Where "now" comes from for a new entry's times (the local clock when
    // null); tests fix it so that they do not depend on the time of day.
    static void SetClock(QDateTime (*clock)());

signals:
    void DetailChanged();

public slots:
    void onDetailChange();
    void onStartDateTimeChange();
    void onEndDateTimeChange();
    void onRemindDateTimeChange();
    void onAlldayClick();
    void onAddRemind();
    void onDeleteRemind0();
    void onDeleteRemind1();
    void onDeleteRemind2();
    void onDeleteRemind3();
    void onDeleteRemind4();
    void onRepeatRowChange(int row);

private:
    friend class DetailTestAccess;

    // A moment as filled from a stored text: the UTC value it came from and the
    // local value shown for it. Written back unchanged while the shown value
    // stays the same, so a moment in the repeated hour of a DST change keeps
    // its offset.
    struct FilledMoment
    {
        bool valid = false;
        QDate utcDate;
        QTime utcTime;
        QDate localDate;
        QTime localTime;
    };

    void initWidget();
    void initObjectName();
    void assembleWidget();
    void setWidgetProterty();
    void initConnectSignalSlot();

    // Reads a stored text into a local date and time; false (and nothing
    // changed) when the text holds no valid moment.
    bool readStoredMoment(const QString &text, QDate &date, QTime &time, FilledMoment *filled);
    // SetRecordContent's steps: forget the last record, take a new entry's
    // times or the record's fields, then show them (clamped and capped).
    void resetContent(const CalendarRecord &record, const QDate &today, const QTime &now);
    void fillNewEntry(const QDate &today, const QTime &now);
    void readFields(const QList<CalendarRecordDetail> &details, const QDate &today, const QTime &now);
    void readAlarms(const QList<QString> &alarms, const QDate &today, const QTime &now);
    void showValues();
    QString storedText(const QDate &date, const QTime &time, const FilledMoment &filled) const;

    // The coupling of start, end and reminders. Setting an edit from code runs
    // these again through the edit's change signal; such a run is deferred until
    // the running one has finished, so each run sees a settled form.
    enum CouplingStep { StartStep = 1, EndStep = 2, RemindStep = 4, AlldayStep = 8 };
    void runCoupling(int steps);
    void syncMembersFromEdits();
    void applyStartChange();
    void applyEndChange();
    void applyRemindChange();
    void applyAlldayClick();

    void setEndEdits(const QDate &date, const QTime &time);
    void setRemindRow(int row, const QDate &date, const QTime &time);
    void showRemindRow(int row, bool show);
    void deleteRemind(int row);
    void resizeRemindArea();
    // Rows and kinds of the repeat selector as it is laid out now.
    CalendarRepeatRule::Kind repeatKindOfRow(int row) const;
    int repeatRowOfKind(CalendarRepeatRule::Kind kind) const;
    void fitRepeatPopup();
    int effectiveRemindRows() const;

    // Members, in the order the form keeps them
    int m_iRecordId = -1;
    QList<CalendarRecordDetail> m_fieldList;
    QString m_strTitle;
    QString m_strDescription;
    QString m_strLocation;
    QDate m_startDate;
    QTime m_startTime;
    QTime m_rememberStartTime;
    QDate m_endDate;
    QTime m_endTime;
    QTime m_rememberEndTime;
    QDate m_remindDate[RemindRowCount];
    QTime m_remindTime[RemindRowCount];
    QTime m_rememberRemindTime[RemindRowCount];
    int m_iVisibleRemindCount = 0;
    int m_iMaxRemindCount = RemindRowCount;
    bool m_bAllday = false;
    bool m_bRemindMessageAllowed = true;
    CalendarRepeatRule::Kind m_iRepeatKind = CalendarRepeatRule::Once;
    bool m_bFilled = false;
    bool m_bChanged = false;
    bool m_bRelabelling = false;

    bool m_bRemindInUse[RemindRowCount] = {};
    // Fields of the entry that the form does not show (x_account aside)
    QList<CalendarRecordDetail> m_otherFields;
    // Stored reminders beyond the form's rows, kept on save
    QStringList m_extraAlarms;
    FilledMoment m_filledStart;
    FilledMoment m_filledEnd;
    FilledMoment m_filledRemind[RemindRowCount];
    int m_iCouplingDepth = 0;
    int m_iPendingSteps = 0;

    // Widgets
    QVBoxLayout *m_pMainLayout = nullptr;
    QWidget *m_pTopWidget = nullptr;
    QLabel *m_pTitleCaption = nullptr;
    QTextEdit *m_pTitleEdit = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    QWidget *m_pContentWidget = nullptr;

    QWidget *m_pLocationWidget = nullptr;
    QLabel *m_pLocationCaption = nullptr;
    QLineEdit *m_pLocationEdit = nullptr;

    QWidget *m_pStartWidget = nullptr;
    QLabel *m_pStartCaption = nullptr;
    QDateEdit *m_pStartDateEdit = nullptr;
    QTimeEdit *m_pStartTimeEdit = nullptr;

    QWidget *m_pEndWidget = nullptr;
    QLabel *m_pEndCaption = nullptr;
    QDateEdit *m_pEndDateEdit = nullptr;
    QTimeEdit *m_pEndTimeEdit = nullptr;

    QWidget *m_pAlldayWidget = nullptr;
    QCheckBox *m_pAlldayCheck = nullptr;
    QLabel *m_pAlldayLabel = nullptr;

    QWidget *m_pSummaryWidget = nullptr;
    QLabel *m_pSummaryCaption = nullptr;
    CalendarNotesEdit *m_pSummaryEdit = nullptr;

    QWidget *m_pRepeatWidget = nullptr;
    QLabel *m_pRepeatCaption = nullptr;
    QComboBox *m_pRepeatCombo = nullptr;

    QWidget *m_pRemindWidget = nullptr;
    QLabel *m_pRemindCaption = nullptr;
    QPushButton *m_pAddRemindButton = nullptr;
    QWidget *m_pRemindArea = nullptr;
    QLabel *m_pExtraRemindLabel = nullptr;
    QWidget *m_pRemindRow[RemindRowCount] = {};
    QPushButton *m_pDeleteRemindButton[RemindRowCount] = {};
    QDateEdit *m_pRemindDateEdit[RemindRowCount] = {};
    QTimeEdit *m_pRemindTimeEdit[RemindRowCount] = {};
};
