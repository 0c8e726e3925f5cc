/*
 * Runs the edit form of one calendar entry: a record goes in through SetRecordContent, the user
 * changes it in the edits, and GetRecordContent reads it back out of the edits. Stored moments are
 * UTC texts, the form shows local time, and the UTC original is kept beside the local value so
 * that an untouched moment is written back as it came. While a record is being filled in,
 * m_bFilled is false and the change slots do nothing; afterwards a change emits DetailChanged.
 * Changes to start, end, reminders or the all-day box also go through runCoupling, which keeps the
 * end from lying before the start and the reminders in use from lying after it. The repeat
 * selector can lose one row, so its row numbers have to be translated to repeat kinds and back.
 */
#include "CalendarUIDetailEdit.h"

#include "CalendarFieldCaptions.h"
#include "CalendarLog.h"
#include "CalendarMessageBox.h"
#include "CalendarNotesEdit.h"
#include "CalendarRepeatRule.h"
#include "CalendarTextCut.h"
#include "CommonUtils.h"
#include "CustomScrollBar.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Also the width of the delete buttons in the reminder rows, so the reminder dates start in the
// same column as the start and end dates.
const int kCaptionWidth = 75;
const int kTitleCaptionWidth = 45;
const int kEditWidth = 109;
const int kEditHeight = 25;
const int kRowHeight = 32;
const int kRowWidth = 305;
const int kRemindAreaWidth = 311;
const int kPopupPadding = 24;
const int kNotesRowHeight = 80;
// The repeat selector has a row for every kind; a weekend start drops the
// kind-3 row (two-weekly on workdays) unless it is the chosen one.
const int kRepeatRowsOfAllKinds = CalendarRepeatRule::Yearly + 1;
// With kinds numbered 0 to 8 there are nine rows, or eight without the kind-3 row. Eight is also
// the least UpdateRepeatItems needs before it touches the selector.
const int kRepeatRowsWithoutTwoWeekWorkday = kRepeatRowsOfAllKinds - 1;
// Start given to an entry that was created all-day when the box is unticked; the end is set an
// hour later, so 09:00 to 10:00.
const QTime kUntickedStart(9, 0);

// Local wall-clock order of two moments, as the user reads them.
bool isEarlier(const QDate &d1, const QTime &t1, const QDate &d2, const QTime &t2)
{
    // The order is strict: two equal moments are not earlier than one another, so an entry may end
    // at the minute it starts and a reminder may stand exactly at the start.
    return d1 < d2 || (d1 == d2 && t1 < t2);
}

// Now, to the minute: the form shows and stores minutes only, so seconds must
// not make two moments that look equal compare unequal.
QDateTime (*s_clock)() = nullptr;

// Date and time come from a single reading of the clock, so they belong together even when
// midnight passes during the call. A null s_clock means the system clock.
void currentMinute(QDate &date, QTime &time)
{
    const QDateTime now = s_clock ? s_clock() : QDateTime::currentDateTime();
    date = now.date();
    time = QTime(now.time().hour(), now.time().minute());
}

// Dates as the view page and the list write them. Times and dates read left
// to right in every language: the direction is set before the format, which
// an edit lays out in the direction it has then.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("hh:mm");

void readLeftToRight(QDateTimeEdit *edit, const QString &format)
{
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setDisplayFormat(format);
}

// The object name is written into the selector, so it has to be set before this call. The selector
// is what keeps the colour from spreading to the child widgets.
void whiteBackground(QWidget *widget)
{
    // Lets a plain QWidget paint the background its style sheet asks for.
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(QStringLiteral("#%1{background-color:white}").arg(widget->objectName()));
}

// Plain text keeps a translated caption that contains markup characters from being rendered as
// rich text.
QLabel *makeCaption(const QString &text, int width, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The order matters: object names come before the properties because whiteBackground builds its
// selectors from them, and the connections come last so that adding the first repeat item and
// setting the formats do not reach the slots.
CCalendarUIDetailEdit::CCalendarUIDetailEdit(QWidget *parent) : QFrame(parent)
{
    initWidget();
    initObjectName();
    assembleWidget();
    setWidgetProterty();
    initConnectSignalSlot();
}

// The widgets have this frame as their parent or ancestor, so Qt deletes them with it.
CCalendarUIDetailEdit::~CCalendarUIDetailEdit() = default;

// Unless a tab order is set elsewhere, Qt moves the focus in the order of creation, so moving a
// line here also changes where Tab goes.
void CCalendarUIDetailEdit::initWidget()
{
    CAL_LOG_ENTER();
    m_pTopWidget = new QWidget(this);
    m_pTitleCaption = makeCaption(CalendarTr("IDS_STR_TITLE"), kTitleCaptionWidth, m_pTopWidget);
    m_pTitleEdit = new QTextEdit(m_pTopWidget);

    m_pScrollArea = new QScrollArea(this);
    m_pContentWidget = new QWidget(m_pScrollArea);

    m_pLocationWidget = new QWidget(m_pContentWidget);
    m_pLocationCaption = makeCaption(CalendarTr("IDS_STR_LOCATION"), kCaptionWidth, m_pLocationWidget);
    m_pLocationEdit = new QLineEdit(m_pLocationWidget);

    m_pStartWidget = new QWidget(m_pContentWidget);
    m_pStartCaption = makeCaption(CalendarTr("IDS_STR_START_TIME"), kCaptionWidth, m_pStartWidget);
    m_pStartDateEdit = new QDateEdit(m_pStartWidget);
    m_pStartTimeEdit = new QTimeEdit(m_pStartWidget);

    m_pEndWidget = new QWidget(m_pContentWidget);
    m_pEndCaption = makeCaption(CalendarTr("IDS_STR_END_TIME"), kCaptionWidth, m_pEndWidget);
    m_pEndDateEdit = new QDateEdit(m_pEndWidget);
    m_pEndTimeEdit = new QTimeEdit(m_pEndWidget);

    m_pAlldayWidget = new QWidget(m_pContentWidget);
    m_pAlldayCheck = new QCheckBox(m_pAlldayWidget);
    m_pAlldayLabel = new QLabel(CalendarTr("IDS_STR_END_ALL_DAY_TASK"), m_pAlldayWidget);

    m_pSummaryWidget = new QWidget(m_pContentWidget);
    m_pSummaryCaption = makeCaption(CalendarTr("IDS_STR_SUMMARY"), kCaptionWidth, m_pSummaryWidget);
    m_pSummaryEdit = new CalendarNotesEdit(m_pSummaryWidget);

    m_pRepeatWidget = new QWidget(m_pContentWidget);
    m_pRepeatCaption = makeCaption(CalendarTr("IDS_STR_REPEATED"), kCaptionWidth, m_pRepeatWidget);
    m_pRepeatCombo = new QComboBox(m_pRepeatWidget);

    m_pRemindWidget = new QWidget(m_pContentWidget);
    m_pRemindCaption = makeCaption(CalendarTr("IDS_STR_REMIND"), kCaptionWidth, m_pRemindWidget);
    m_pAddRemindButton = new QPushButton(m_pRemindWidget);
    m_pRemindArea = new QWidget(m_pContentWidget);
    m_pExtraRemindLabel = new QLabel(m_pContentWidget);
    // The reminder rows are built once and afterwards just shown or hidden; adding a reminder
    // creates no widgets. In a row the delete button is created first and so comes before the date
    // in the tab order.
    for (int i = 0; i < RemindRowCount; ++i) {
        m_pRemindRow[i] = new QWidget(m_pRemindArea);
        m_pDeleteRemindButton[i] = new QPushButton(m_pRemindRow[i]);
        m_pRemindDateEdit[i] = new QDateEdit(m_pRemindRow[i]);
        m_pRemindTimeEdit[i] = new QTimeEdit(m_pRemindRow[i]);
    }
    CAL_LOG_LEAVE();
}

// Changes texts and leaves the entered values alone. It does not count as an edit either, because
// UpdateRepeatItems silences the selector while it rewrites the rows.
void CCalendarUIDetailEdit::SetLanguage()
{
    CAL_LOG_ENTER();
    // The labels are handed over by position, so their order here has to match what
    // CalendarFieldCaptions expects.
    CalendarFieldCaptions{m_pTitleCaption, m_pLocationCaption, m_pStartCaption,   m_pEndCaption,
                          m_pAlldayLabel,  m_pSummaryCaption,  m_pRepeatCaption, m_pRemindCaption}
        .retranslate();
    m_pAddRemindButton->setText(CalendarTr("IDS_STR_ADDREMIND"));
    for (QPushButton *button : m_pDeleteRemindButton)
        button->setText(CalendarTr("IDS_STR_DELREMIND"));
    // Set even while the label is hidden, so that it is in the right language whenever showValues
    // brings it up.
    m_pExtraRemindLabel->setText(CalendarTr("IDS_STR_MORE_REMINDERS_KEPT").arg(m_extraAlarms.size()));
    // The repeat labels contain translated weekday, month and ordinal names that depend on the
    // start date, so they are built again from the date now shown.
    UpdateRepeatItems(m_pStartDateEdit->date());
    CAL_LOG_LEAVE();
}

// The cursor goes behind the existing text, so typing continues the title instead of starting in
// front of it.
void CCalendarUIDetailEdit::FocusTitle()
{
    m_pTitleEdit->setFocus(Qt::OtherFocusReason);
    m_pTitleEdit->moveCursor(QTextCursor::End);
}

// A title of nothing but spaces or line breaks counts as empty. The trimming serves this test
// alone; GetRecordContent returns the title with its spaces.
bool CCalendarUIDetailEdit::IsTitleEmpty() const
{
    return m_pTitleEdit->toPlainText().trimmed().isEmpty();
}

// Has to run before setWidgetProterty: the names of the top and content widgets become part of
// their style sheets.
void CCalendarUIDetailEdit::initObjectName()
{
    m_pTopWidget->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_TopWidget"));
    const QString prefix = QStringLiteral("CalendarUIPlugin_CalendarUIDetailEdit_");
    const std::pair<QWidget *, const char *> named[] = {
        {m_pTitleEdit, "Title"},           {m_pLocationEdit, "Location"}, {m_pStartDateEdit, "StartDate"},
        {m_pStartTimeEdit, "StartTime"},   {m_pEndDateEdit, "EndDate"},   {m_pEndTimeEdit, "EndTime"},
        {m_pAlldayCheck, "Allday"},        {m_pSummaryEdit, "Summary"},   {m_pRepeatCombo, "Repeat"},
        {m_pAddRemindButton, "AddRemind"}, {m_pContentWidget, "Content"}};
    for (const auto &[widget, name] : named)
        widget->setObjectName(prefix + QLatin1String(name));
    // Reminder widgets carry their row number at the end of the name, from 0, in the same
    // numbering as the row arrays.
    for (int i = 0; i < RemindRowCount; ++i) {
        const QString row = QString::number(i);
        m_pRemindDateEdit[i]->setObjectName(prefix + QStringLiteral("RemindDate") + row);
        m_pRemindTimeEdit[i]->setObjectName(prefix + QStringLiteral("RemindTime") + row);
        m_pDeleteRemindButton[i]->setObjectName(prefix + QStringLiteral("DeleteRemind") + row);
    }
}

// The title row sits beside the scroll area, not in it, so the title stays in view while the other
// fields scroll.
void CCalendarUIDetailEdit::assembleWidget()
{
    CAL_LOG_ENTER();
    auto *topLayout = new QHBoxLayout(m_pTopWidget);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(m_pTitleCaption, 0, Qt::AlignVCenter);
    topLayout->addWidget(m_pTitleEdit);

    // Without margins the captions of the rows begin at the same edge and share one column.
    auto rowLayout = [](QWidget *row) {
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        return layout;
    };
    QHBoxLayout *l = rowLayout(m_pLocationWidget);
    l->addWidget(m_pLocationCaption, 0, Qt::AlignVCenter);
    l->addWidget(m_pLocationEdit, 0, Qt::AlignVCenter);

    l = rowLayout(m_pStartWidget);
    l->addWidget(m_pStartCaption, 0, Qt::AlignVCenter);
    l->addWidget(m_pStartDateEdit, 0, Qt::AlignVCenter);
    l->addWidget(m_pStartTimeEdit, 0, Qt::AlignVCenter);
    l->addStretch();

    l = rowLayout(m_pEndWidget);
    l->addWidget(m_pEndCaption, 0, Qt::AlignVCenter);
    l->addWidget(m_pEndDateEdit, 0, Qt::AlignVCenter);
    l->addWidget(m_pEndTimeEdit, 0, Qt::AlignVCenter);
    l->addStretch();

    // Room kept at the row's far end as a spacer, not as a margin: a layout
    // mirrors its items for right-to-left languages, not its margins.
    l = rowLayout(m_pAlldayWidget);
    l->addWidget(m_pAlldayCheck, 0, Qt::AlignVCenter);
    l->addWidget(m_pAlldayLabel, 0, Qt::AlignVCenter);
    l->addStretch();
    l->addSpacing(10);

    l = rowLayout(m_pSummaryWidget);
    l->addWidget(m_pSummaryCaption, 0, Qt::AlignVCenter);
    l->addWidget(m_pSummaryEdit, 0, Qt::AlignVCenter);

    l = rowLayout(m_pRepeatWidget);
    l->addWidget(m_pRepeatCaption, 0, Qt::AlignVCenter);
    l->addWidget(m_pRepeatCombo, 0, Qt::AlignVCenter);

    l = rowLayout(m_pRemindWidget);
    l->addWidget(m_pRemindCaption, 0, Qt::AlignVCenter);
    l->addWidget(m_pAddRemindButton, 0, Qt::AlignVCenter);
    l->addStretch();
    l->addSpacing(160);

    // A hidden row takes no room in this layout, so the rows in use close up whatever their
    // numbers are.
    auto *areaLayout = new QVBoxLayout(m_pRemindArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < RemindRowCount; ++i) {
        l = rowLayout(m_pRemindRow[i]);
        l->addWidget(m_pDeleteRemindButton[i], 0, Qt::AlignVCenter);
        l->addWidget(m_pRemindDateEdit[i], 0, Qt::AlignVCenter);
        l->addWidget(m_pRemindTimeEdit[i], 0, Qt::AlignVCenter);
        l->addStretch();
        areaLayout->addWidget(m_pRemindRow[i]);
    }

    auto *contentLayout = new QVBoxLayout(m_pContentWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_pLocationWidget);
    contentLayout->addWidget(m_pStartWidget);
    contentLayout->addWidget(m_pEndWidget);
    contentLayout->addWidget(m_pAlldayWidget);
    contentLayout->addWidget(m_pSummaryWidget);
    contentLayout->addWidget(m_pRepeatWidget);
    contentLayout->addWidget(m_pRemindWidget);
    contentLayout->addWidget(m_pRemindArea);
    contentLayout->addWidget(m_pExtraRemindLabel);
    contentLayout->addStretch();

    // Comes after the content has its layout: a scroll area does not show a widget whose layout is
    // added later. The scroll area owns the content widget from here on.
    m_pScrollArea->setWidget(m_pContentWidget);

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setAlignment(Qt::AlignTop);
    m_pMainLayout->addWidget(m_pTopWidget);
    m_pMainLayout->addWidget(m_pScrollArea);
    CAL_LOG_LEAVE();
}

void CCalendarUIDetailEdit::setWidgetProterty()
{
    CAL_LOG_ENTER();
    m_pTopWidget->setFixedHeight(70);
    // Phone texts are plain text; pasted rich text must not turn into markup.
    m_pTitleEdit->setAcceptRichText(false);
    m_pTitleEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab moves on to the location, as in the notes, instead of typing a tab
    // into the title.
    m_pTitleEdit->setTabChangesFocus(true);

    // The content follows the width of the viewport and grows with its layout, so reminder rows
    // that appear can be scrolled to.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    // The fields take the keys, not the area around them: Tab from the title
    // stopped on it, where nothing showed the focus.
    m_pScrollArea->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of the new bar and deletes the one it had.
    m_pScrollArea->setVerticalScrollBar(new CustomScrollBar(Qt::Vertical, m_pScrollArea));
    m_pScrollArea->setHorizontalScrollBar(new CustomScrollBar(Qt::Horizontal, m_pScrollArea));
    // Nothing scrolls sideways, so content wider than the viewport would be cut off; keep the
    // fixed row widths within the width of the panel.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // White behind the rows and the title alike; for these widgets only, so
    // that the fields' own looks (the repeat selector's list and its
    // highlighted row) stay as the style draws them.
    whiteBackground(m_pContentWidget);
    whiteBackground(m_pTopWidget);

    for (QWidget *row : {m_pLocationWidget, m_pRepeatWidget})
        row->setFixedSize(kRowWidth, kRowHeight);
    m_pSummaryWidget->setFixedSize(kRowWidth, kNotesRowHeight);
    for (QWidget *row : {m_pStartWidget, m_pEndWidget, m_pAlldayWidget})
        row->setFixedHeight(kRowHeight);
    m_pLocationEdit->setFixedHeight(kEditHeight);
    // 76 pixels in a row of 80, which leaves a little white between the notes and the neighbouring
    // rows.
    m_pSummaryEdit->setFixedHeight(kNotesRowHeight - 4);
    m_pRepeatCombo->setFixedHeight(kEditHeight);
    m_pAlldayCheck->setFixedWidth(15);
    m_pAlldayLabel->setTextFormat(Qt::PlainText);

    for (QDateEdit *edit : {m_pStartDateEdit, m_pEndDateEdit}) {
        edit->setFixedSize(kEditWidth, kEditHeight);
        readLeftToRight(edit, kDateFormat);
    }
    for (QTimeEdit *edit : {m_pStartTimeEdit, m_pEndTimeEdit}) {
        edit->setFixedSize(kEditWidth, kEditHeight);
        readLeftToRight(edit, kTimeFormat);
    }

    // The items must stand in the order of CalendarRepeatRule::Kind, because with all nine present
    // the row number is taken as the kind. The texts are provisional: UpdateRepeatItems replaces
    // them with ones that name the weekday, day or month.
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_ONCE"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_EVERYDAY"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_WORKDAY"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_EVERY_TWO_WEEKS_WORKDAY"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_EVERY_WEEK"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_EVERY_TWO_WEEKS"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_EVERY_MONTH_WEEKDAY"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_EVERY_MONTH_DAY"));
    m_pRepeatCombo->addItem(CalendarTr("IDS_STR_EVERY_YEAR"));

    m_pAddRemindButton->setText(CalendarTr("IDS_STR_ADDREMIND"));
    m_pRemindArea->setFixedWidth(kRemindAreaWidth);
    m_pExtraRemindLabel->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIDetailEdit_ExtraReminders"));
    m_pExtraRemindLabel->setTextFormat(Qt::PlainText);
    m_pExtraRemindLabel->setWordWrap(true);
    m_pExtraRemindLabel->hide();
    for (int i = 0; i < RemindRowCount; ++i) {
        m_pDeleteRemindButton[i]->setText(CalendarTr("IDS_STR_DELREMIND"));
        m_pDeleteRemindButton[i]->setFixedWidth(kCaptionWidth);
        m_pRemindDateEdit[i]->setFixedSize(kEditWidth, kEditHeight);
        m_pRemindTimeEdit[i]->setFixedSize(kEditWidth, kEditHeight);
        readLeftToRight(m_pRemindDateEdit[i], kDateFormat);
        readLeftToRight(m_pRemindTimeEdit[i], kTimeFormat);
        // Besides hiding the row this marks it as not in use, which is what saving and the
        // coupling go by.
        showRemindRow(i, false);
    }
    CAL_LOG_LEAVE();
}

// Qt calls the slots of one signal in the order they were connected, so the order within a pair of
// connections is part of the behaviour. Many of these signals also fire when code sets a value;
// the flags tested in the slots tell the cases apart.
void CCalendarUIDetailEdit::initConnectSignalSlot()
{
    CAL_LOG_ENTER();
    using Self = CCalendarUIDetailEdit;
    connect(m_pTitleEdit, &QTextEdit::textChanged, this, &Self::onDetailChange);
    connect(m_pLocationEdit, &QLineEdit::textChanged, this, &Self::onDetailChange);
    connect(m_pSummaryEdit, &QPlainTextEdit::textChanged, this, &Self::onDetailChange);
    // clicked is emitted for the user's action and not for setChecked, so filling in an all-day
    // record does not run the all-day switch.
    connect(m_pAlldayCheck, &QCheckBox::clicked, this, &Self::onDetailChange);
    connect(m_pAlldayCheck, &QCheckBox::clicked, this, &Self::onAlldayClick);
    // Connected ahead of onDetailChange so that m_iRepeatKind already holds the new kind when
    // DetailChanged goes out.
    connect(m_pRepeatCombo, &QComboBox::currentIndexChanged, this, &Self::onRepeatRowChange);
    connect(m_pRepeatCombo, &QComboBox::currentIndexChanged, this, &Self::onDetailChange);
    // The row is added first and the change announced second, so a listener that collects the
    // record on DetailChanged gets the new reminder too.
    connect(m_pAddRemindButton, &QPushButton::clicked, this, &Self::onAddRemind);
    connect(m_pAddRemindButton, &QPushButton::clicked, this, &Self::onDetailChange);

    // One slot for each row, in row order: the index in this table decides which reminder a button
    // deletes.
    void (Self::*const deleteSlots[RemindRowCount])() = {&Self::onDeleteRemind0, &Self::onDeleteRemind1,
                                                         &Self::onDeleteRemind2, &Self::onDeleteRemind3,
                                                         &Self::onDeleteRemind4};
    for (int i = 0; i < RemindRowCount; ++i) {
        connect(m_pDeleteRemindButton[i], &QPushButton::clicked, this, deleteSlots[i]);
        connect(m_pDeleteRemindButton[i], &QPushButton::clicked, this, &Self::onDetailChange);
    }

    // Here the change is announced before the coupling runs. If the coupling then moves other
    // edits, their own signals announce that again, so the last DetailChanged comes after the last
    // move.
    connect(m_pStartDateEdit, &QDateEdit::dateChanged, this, &Self::onDetailChange);
    connect(m_pStartDateEdit, &QDateEdit::dateChanged, this, &Self::onStartDateTimeChange);
    connect(m_pStartTimeEdit, &QTimeEdit::timeChanged, this, &Self::onDetailChange);
    connect(m_pStartTimeEdit, &QTimeEdit::timeChanged, this, &Self::onStartDateTimeChange);
    connect(m_pEndTimeEdit, &QTimeEdit::timeChanged, this, &Self::onDetailChange);
    connect(m_pEndTimeEdit, &QTimeEdit::timeChanged, this, &Self::onEndDateTimeChange);
    connect(m_pEndDateEdit, &QDateEdit::dateChanged, this, &Self::onDetailChange);
    connect(m_pEndDateEdit, &QDateEdit::dateChanged, this, &Self::onEndDateTimeChange);
    for (int i = 0; i < RemindRowCount; ++i) {
        connect(m_pRemindDateEdit[i], &QDateEdit::dateChanged, this, &Self::onDetailChange);
        connect(m_pRemindDateEdit[i], &QDateEdit::dateChanged, this, &Self::onRemindDateTimeChange);
        connect(m_pRemindTimeEdit[i], &QTimeEdit::timeChanged, this, &Self::onDetailChange);
        connect(m_pRemindTimeEdit[i], &QTimeEdit::timeChanged, this, &Self::onRemindDateTimeChange);
    }
    CAL_LOG_LEAVE();
}

// ---------------------------------------------------------------------------
// Filling and collecting

void CCalendarUIDetailEdit::SetClock(QDateTime (*clock)())
{
    // The clock is shared by every form in the process, not kept per object; passing nullptr
    // brings the system clock back.
    s_clock = clock;
}

// A record without fields is taken for a new entry and gets suggested times; its iid is kept all
// the same. Resetting comes first because a field the record lacks simply keeps its default, and
// showValues comes last because it copies the members into the edits and ends the filling.
void CCalendarUIDetailEdit::SetRecordContent(const CalendarRecord &record)
{
    CAL_LOG_ENTER();
    QDate today;
    QTime now;
    currentMinute(today, now);
    resetContent(record, today, now);
    if (record.details.isEmpty())
        fillNewEntry(today, now);
    else
        readFields(record.details, today, now);
    // Taken before anything is shown, so unticking the all-day box can restore the times as
    // stored. When both are midnight, applyAlldayClick takes the entry for one created all-day.
    m_rememberStartTime = m_startTime;
    m_rememberEndTime = m_endTime;
    showValues();
    CAL_LOG_LEAVE();
}

// Everything that belongs to the previous record has to be cleared here, since readFields writes
// just the fields it finds.
void CCalendarUIDetailEdit::resetContent(const CalendarRecord &record, const QDate &today, const QTime &now)
{
    // Silences the change tracking and the coupling until showValues has set the last edit.
    m_bFilled = false;
    m_iRecordId = record.iid;
    m_fieldList = record.details;

    m_strTitle.clear();
    m_strDescription.clear();
    m_strLocation.clear();
    m_iRepeatKind = CalendarRepeatRule::Once;
    m_bAllday = false;
    m_bRemindMessageAllowed = true;
    // Stays in force for a start or end that is missing or cannot be read.
    m_startDate = m_endDate = today;
    m_startTime = m_endTime = now;
    // Drops the UTC originals of the previous record; otherwise storedText could match a local
    // time by chance and return the wrong entry's text.
    m_filledStart = m_filledEnd = FilledMoment();
    m_otherFields.clear();
    m_extraAlarms.clear();
    // Remembered reminder times belong to one editing run; a record filled
    // afterwards must not get another record's times back.
    for (int i = 0; i < RemindRowCount; ++i) {
        // These numbers are out of range on purpose: setHMS then leaves an invalid time, which
        // applyAlldayClick reads as nothing to restore.
        m_rememberRemindTime[i].setHMS(24, 60, 60, 0);
        m_filledRemind[i] = FilledMoment();
        showRemindRow(i, false);
    }
}

// At 14:20 this gives 15:00 to 16:00, at 14:00 sharp also 15:00, and at 23:10 midnight to 01:00 of
// the next day; adding seconds to a QDateTime carries the date along. One reminder is offered at
// the start itself.
void CCalendarUIDetailEdit::fillNewEntry(const QDate &today, const QTime &now)
{
    // A new entry takes the next full hour and lasts one hour.
    const QDateTime start = QDateTime(today, QTime(now.hour(), 0)).addSecs(3600);
    const QDateTime end = start.addSecs(3600);
    m_startDate = start.date();
    m_startTime = start.time();
    m_endDate = end.date();
    m_endTime = end.time();
    m_pRemindArea->show();
    setRemindRow(0, m_startDate, m_startTime);
    showRemindRow(0, true);
    m_iVisibleRemindCount = 1;
}

// A later field of the same name overwrites an earlier one, except among the fields the form does
// not know, which are all kept. The account is the exception there: it is neither shown nor
// collected, and GetRecordContent does not write it.
void CCalendarUIDetailEdit::readFields(const QList<CalendarRecordDetail> &details, const QDate &today, const QTime &now)
{
    m_pAddRemindButton->setEnabled(true);
    m_iVisibleRemindCount = 0;
    m_pRemindArea->hide();
    for (const CalendarRecordDetail &detail : details) {
        // value(0) gives an empty string for a field without values, so such a field reads as
        // empty instead of going out of range.
        const QString value = detail.values.value(0);
        const QString &name = detail.name;
        if (name == CalendarFieldName::Title) {
            m_strTitle = value;
        } else if (name == CalendarFieldName::Location) {
            m_strLocation = value;
        } else if (name == CalendarFieldName::Summary) {
            m_strDescription = value;
        } else if (name == CalendarFieldName::StartTime) {
            readStoredMoment(value, m_startDate, m_startTime, &m_filledStart);
        } else if (name == CalendarFieldName::EndTime) {
            readStoredMoment(value, m_endDate, m_endTime, &m_filledEnd);
        } else if (name == CalendarFieldName::Repeat) {
            m_iRepeatKind = CalendarRepeatRule::Kind(GetRepeatIndex(value));
        } else if (name == CalendarFieldName::AllDay) {
            // A text that is not a number converts to 0 and so means not all-day.
            m_bAllday = value.toInt(nullptr, 10) != 0;
        } else if (name == CalendarFieldName::Alarm) {
            readAlarms(detail.values, today, now);
        } else if (name != CalendarFieldName::Account) {
            // Not on the form, but part of the entry: written back unchanged.
            m_otherFields.append(detail);
        }
    }
}

// The form has five rows. With seven stored alarms the first five get a row and the other two go
// to m_extraAlarms, from where GetRecordContent writes them back. A text that cannot be read shows
// today and the current minute in its row.
void CCalendarUIDetailEdit::readAlarms(const QList<QString> &alarms, const QDate &today, const QTime &now)
{
    // A later "alarm" replaces an earlier one.
    m_pRemindArea->show();
    for (int i = 0; i < RemindRowCount; ++i)
        showRemindRow(i, false);
    const int count = qMin<int>(alarms.size(), RemindRowCount);
    m_extraAlarms = alarms.mid(count);
    for (int j = 0; j < count; ++j) {
        QDate date = today;
        QTime time = now;
        readStoredMoment(alarms.at(j), date, time, &m_filledRemind[j]);
        m_pRemindDateEdit[j]->setEnabled(true);
        m_pRemindTimeEdit[j]->setEnabled(true);
        setRemindRow(j, date, time);
        showRemindRow(j, true);
    }
    // Stored reminders may exceed the user's limit: with a limit of 2 and three alarms, three rows
    // are shown and adding is off.
    m_iVisibleRemindCount = count;
    if (m_iVisibleRemindCount >= effectiveRemindRows())
        m_pAddRemindButton->setEnabled(false);
    resizeRemindArea();
}

// Setting the edits fires their signals, but m_bFilled is still false, so neither the change
// tracking nor the coupling reacts to half-filled values.
void CCalendarUIDetailEdit::showValues()
{
    // A text edit lays a long unbroken text out in time that grows with the
    // square of its length (minutes for a megabyte); no phone field holds more
    // than a fraction of this, and saving cuts to the field's length anyway.
    // The notes field wraps its lines like the title and is capped alike.
    const auto capped = [](const QString &text) {
        const int kMaxLength = 4096;
        return CalendarTextCut::Left(text, kMaxLength, CalendarTextCut::AnyHighSurrogate);
    };
    // GetRecordContent reads the edits and not m_strTitle, so what is cut off here is not part of
    // a later save either.
    m_pTitleEdit->setPlainText(capped(m_strTitle));
    m_pLocationEdit->setText(m_strLocation);
    m_pStartTimeEdit->setTime(m_startTime);
    m_pStartDateEdit->setDate(m_startDate);
    m_pEndTimeEdit->setTime(m_endTime);
    // An entry that lasts through 2 May is stored with 3 May as its end, so 2 May is shown;
    // GetRecordContent adds the day again.
    if (m_bAllday)
        m_endDate = m_endDate.addDays(-1); // stored as the day after the last day
    m_pEndDateEdit->setDate(m_endDate);
    m_pAlldayCheck->setChecked(m_bAllday);
    m_pStartTimeEdit->setEnabled(!m_bAllday);
    m_pEndTimeEdit->setEnabled(!m_bAllday);
    m_pSummaryEdit->setText(capped(m_strDescription));
    // The members follow what the edits could show (an edit clamps to its range).
    m_startDate = m_pStartDateEdit->date();
    m_startTime = m_pStartTimeEdit->time();
    m_endDate = m_pEndDateEdit->date();
    m_endTime = m_pEndTimeEdit->time();

    // Has to come before the row is chosen: it may insert or remove the kind-3 row, and
    // repeatRowOfKind goes by the rows that are there.
    UpdateRepeatItems(m_startDate);
    m_pRepeatCombo->setCurrentIndex(repeatRowOfKind(m_iRepeatKind));
    resizeRemindArea();

    m_pExtraRemindLabel->setVisible(!m_extraAlarms.isEmpty());
    m_pExtraRemindLabel->setText(CalendarTr("IDS_STR_MORE_REMINDERS_KEPT").arg(m_extraAlarms.size()));

    // From here on a change counts as the user's. No coupling ran during the filling, so a stored
    // end before the start is shown as it is until one of the coupled fields is changed.
    m_bFilled = true;
    // The button may still be disabled from the record shown before; fillNewEntry does not touch
    // it, so it is brought back here when the limit leaves room.
    if (!m_pAddRemindButton->isEnabled() && m_iVisibleRemindCount < effectiveRemindRows())
        m_pAddRemindButton->setEnabled(true);
}

// Collects from the widgets rather than from the members. The order of the fields is fixed, with
// the fields the form does not show at the end.
void CCalendarUIDetailEdit::GetRecordContent(CalendarRecord &record)
{
    CAL_LOG_ENTER();
    auto field = [](const QString &name, const QList<QString> &values) {
        CalendarRecordDetail detail;
        detail.name = name;
        detail.values = values;
        return detail;
    };
    const bool allday = m_pAlldayCheck->isChecked();
    const QDate startDate = m_pStartDateEdit->date();
    QDate endDate = m_pEndDateEdit->date();
    // Back to the stored form, the day after the last day. This also makes the date equal to the
    // one kept in m_filledEnd, so an untouched all-day end finds its original UTC text in
    // storedText.
    if (allday)
        endDate = endDate.addDays(1);

    m_fieldList.clear();
    m_fieldList.append(field(CalendarFieldName::Title, {m_pTitleEdit->toPlainText()}));
    m_fieldList.append(field(CalendarFieldName::Summary, {m_pSummaryEdit->text()}));
    m_fieldList.append(field(CalendarFieldName::Location, {m_pLocationEdit->text()}));
    m_fieldList.append(field(CalendarFieldName::AllDay, {allday ? QStringLiteral("1") : QStringLiteral("0")}));
    m_fieldList.append(
        field(CalendarFieldName::StartTime, {storedText(startDate, m_pStartTimeEdit->time(), m_filledStart)}));
    m_fieldList.append(field(CalendarFieldName::EndTime, {storedText(endDate, m_pEndTimeEdit->time(), m_filledEnd)}));
    const int kind = repeatKindOfRow(m_pRepeatCombo->currentIndex());
    // The rule is built anew from the kind and the local start date, so a weekly or monthly rule
    // follows the entry when its start moves.
    m_fieldList.append(field(CalendarFieldName::Repeat, {GetRepeatRule(kind, startDate)}));

    QList<QString> alarms;
    // Rows not in use are skipped without leaving a gap: with rows 0 and 2 in use the field holds
    // two alarms.
    for (int i = 0; i < RemindRowCount; ++i) {
        if (m_bRemindInUse[i])
            alarms.append(storedText(m_pRemindDateEdit[i]->date(), m_pRemindTimeEdit[i]->time(), m_filledRemind[i]));
    }
    // Stored reminders the form has no row for go back as they came.
    alarms.append(m_extraAlarms);
    // An "alarm" field without a value is not written at all.
    if (!alarms.isEmpty())
        m_fieldList.append(field(CalendarFieldName::Alarm, alarms));
    m_fieldList.append(m_otherFields);

    // The id received by SetRecordContent goes back unchanged, so a save can be matched to its
    // entry.
    record.iid = m_iRecordId;
    record.details = m_fieldList;
    CAL_LOG_LEAVE();
}

// A limit of 8 becomes 5 and a negative one 0. Neither the rows nor the add button change here;
// the new limit takes effect with the next fill, add or delete.
void CCalendarUIDetailEdit::SetMaxRemindCount(int limit)
{
    m_iMaxRemindCount = qBound(0, limit, int(RemindRowCount));
}

// Forgets the reminder times kept for the all-day switch, so that unticking the box afterwards
// leaves the reminders where they stand.
void CCalendarUIDetailEdit::ResetRemindTimes()
{
    for (int i = 0; i < RemindRowCount; ++i)
        m_rememberRemindTime[i].setHMS(24, 60, 60, 0);
}

// Bounds the member once more, so callers can rely on 0 to 5 whatever it was set to.
int CCalendarUIDetailEdit::effectiveRemindRows() const
{
    return qBound(0, m_iMaxRemindCount, int(RemindRowCount));
}

// ---------------------------------------------------------------------------
// Repeat rules

int CCalendarUIDetailEdit::GetRepeatIndex(const QString &rule)
{
    return CalendarRepeatRule::KindOfRule(rule);
}

QString CCalendarUIDetailEdit::GetRepeatRule(int kind, const QDate &start)
{
    return CalendarRepeatRule::RuleText(kind, start);
}

// The numbers are used as an ordinal from 1 to 5 for n and a weekday from 1 for Monday to 7 for
// Sunday for w.
void CCalendarUIDetailEdit::GetWeekOfMonth(const QDate &date, int &n, int &w)
{
    CalendarRepeatRule::WeekOfMonth(date, n, w);
}

// Rewrites the labels for a start date and adds or removes the kind-3 row, while the chosen kind
// stays the same. Runs on filling, on a change of the start and on a change of language.
void CCalendarUIDetailEdit::UpdateRepeatItems(const QDate &start)
{
    // Does nothing until the selector has its items; setting the text of a missing row would have
    // no effect.
    if (!m_pRepeatCombo || m_pRepeatCombo->count() < kRepeatRowsWithoutTwoWeekWorkday) {
        CAL_LOG_ARG_NULL();
        return;
    }
    int n = 0;
    int w = 0;
    GetWeekOfMonth(start, n, w);
    const QString d = QString::number(start.day());
    const QString weekday = GetWeekdayName(w);
    const QString month = GetMonthName(start.month());
    const QString ordinal = GetOrdinalName(n);
    const QString open = QStringLiteral("(");
    const QString close = QStringLiteral(")");

    QStringList labels; // EveryWeek to Yearly
    // Some languages join the label from separate words and brackets, the others have placeholders
    // in the text. In the second case each arg call fills the lowest number left, so the ordinal
    // goes to the first place and the weekday to the second.
    if (CalendarRepeatRule::UsesConcatenatedForms()) {
        labels << CalendarTr("IDS_STR_EVERY_WEEK") + open + weekday + close
               << CalendarTr("IDS_STR_EVERY_TWO_WEEKS") + open + weekday + close
               << CalendarTr("IDS_STR_EVERY_MONTH_WEEKDAY") + open + CalendarTr("IDS_STR_EVERY") + ordinal + weekday +
                      CalendarTr("IDS_STR_MONTH") + close
               << CalendarTr("IDS_STR_EVERY_MONTH_DAY") + open + CalendarTr("IDS_STR_DAY") + d + close
               << CalendarTr("IDS_STR_EVERY_YEAR") + open + CalendarTr("IDS_STR_DAY") + month + d + close;
    } else {
        labels << CalendarTr("IDS_STR_EVERY_WEEK").arg(weekday) << CalendarTr("IDS_STR_EVERY_TWO_WEEKS").arg(weekday)
               << CalendarTr("IDS_STR_EVERY_MONTH_WEEKDAY").arg(ordinal).arg(weekday)
               << CalendarTr("IDS_STR_EVERY_MONTH_DAY").arg(d) << CalendarTr("IDS_STR_EVERY_YEAR").arg(month).arg(d);
    }

    // The chosen kind stays what it is and is only relabelled for the new
    // start; the kind-3 row, which a weekend start has no use for, stays
    // while it is the chosen one.
    using namespace CalendarRepeatRule;
    const Kind kind = m_iRepeatKind;
    // Weekdays count from 1 for Monday, so 6 and 7 are Saturday and Sunday.
    const bool weekend = w >= 6;
    const bool kind3Row = !weekend || kind == EveryTwoWeeksWorkday;
    // Inserting, removing and choosing rows below emits currentIndexChanged. With weekly chosen in
    // row 4, removing row 3 moves it to row 3; without this flag such a move could be stored as
    // another kind and be reported as an edit by the user.
    m_bRelabelling = true;
    // While every kind has a row, a kind's row is its number.
    if (kind3Row && m_pRepeatCombo->count() != kRepeatRowsOfAllKinds)
        m_pRepeatCombo->insertItem(EveryTwoWeeksWorkday, QString());
    else if (!kind3Row && m_pRepeatCombo->count() == kRepeatRowsOfAllKinds)
        m_pRepeatCombo->removeItem(EveryTwoWeeksWorkday);
    // From here on the number of rows is settled, so repeatRowOfKind gives rows that stay right.
    m_pRepeatCombo->setItemText(repeatRowOfKind(Once), CalendarTr("IDS_STR_ONCE"));
    m_pRepeatCombo->setItemText(repeatRowOfKind(EveryDay), CalendarTr("IDS_STR_EVERYDAY"));
    // The same kind reads as workday or as weekend depending on the day the entry starts.
    m_pRepeatCombo->setItemText(repeatRowOfKind(WorkdayOrWeekend),
                                weekend ? CalendarTr("IDS_STR_WEEKEND") : CalendarTr("IDS_STR_WORKDAY"));
    if (kind3Row)
        m_pRepeatCombo->setItemText(repeatRowOfKind(EveryTwoWeeksWorkday),
                                    CalendarTr("IDS_STR_EVERY_TWO_WEEKS_WORKDAY"));
    // The five labels were collected in the order of the kinds, so label 0 belongs to EveryWeek
    // and label 4 to Yearly.
    for (int i = 0; i < labels.size(); ++i)
        m_pRepeatCombo->setItemText(repeatRowOfKind(Kind(EveryWeek + i)), labels.at(i));
    // The kind was remembered before the rows moved; its row is looked up again because it may now
    // be one higher or lower.
    m_pRepeatCombo->setCurrentIndex(repeatRowOfKind(kind));
    m_bRelabelling = false;
    fitRepeatPopup();
}

// With eight rows, row 2 is still kind 2, but row 3 is kind 4 and row 7 is kind 8. With nine rows
// the numbers are equal.
CalendarRepeatRule::Kind CCalendarUIDetailEdit::repeatKindOfRow(int row) const
{
    // Without the kind-3 row every row from its place on stands one kind further.
    const bool shifted =
        m_pRepeatCombo->count() < kRepeatRowsOfAllKinds && row >= CalendarRepeatRule::EveryTwoWeeksWorkday;
    return CalendarRepeatRule::Kind(shifted ? row + 1 : row);
}

// The inverse of repeatKindOfRow: with eight rows kind 4 stands in row 3. Kind 3 has no row then,
// and asking for it would give the row of kind 4; UpdateRepeatItems avoids that by keeping the row
// while kind 3 is chosen.
int CCalendarUIDetailEdit::repeatRowOfKind(CalendarRepeatRule::Kind kind) const
{
    const bool shifted =
        m_pRepeatCombo->count() < kRepeatRowsOfAllKinds && kind > CalendarRepeatRule::EveryTwoWeeksWorkday;
    return shifted ? kind - 1 : kind;
}

// Keeps the kind in a member of its own, because the row alone changes its meaning when the kind-3
// row comes or goes.
void CCalendarUIDetailEdit::onRepeatRowChange(int row)
{
    // A negative row means that nothing is selected, which is not a kind.
    if (m_bRelabelling || row < 0)
        return;
    m_iRepeatKind = repeatKindOfRow(row);
}

void CCalendarUIDetailEdit::fitRepeatPopup()
{
    // The list opens wide enough for the longest label.
    int widest = 0;
    const QFontMetrics metrics(m_pRepeatCombo->font());
    for (int i = 0; i < m_pRepeatCombo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(m_pRepeatCombo->itemText(i)));
    // The padding counts on both sides: a longest label of 200 pixels gives a list at least 248
    // wide.
    m_pRepeatCombo->view()->setMinimumWidth(widest + 2 * kPopupPadding);
}

// Counts as Qt does, from 1 for Monday; a number outside 1 to 7, such as the 0 of an invalid date,
// gives an empty string.
QString CCalendarUIDetailEdit::GetWeekdayName(int weekday)
{
    static const char *const keys[] = {"IDS_STR_MONDAY", "IDS_STR_TUESDAY",  "IDS_STR_WEDNESDAY", "IDS_STR_THURSDAY",
                                       "IDS_STR_FRIDAY", "IDS_STR_SATURDAY", "IDS_STR_SUNDAY"};
    return (weekday >= 1 && weekday <= 7) ? CalendarTr(keys[weekday - 1]) : QString();
}

// Months count from 1, and a number outside 1 to 12 gives an empty string.
QString CCalendarUIDetailEdit::GetMonthName(int month)
{
    static const char *const keys[] = {"IDS_STR_JANUARY", "IDS_STR_FEBRUARY", "IDS_STR_MARCH",
                                       "IDS_STR_APRIL",   "IDS_STR_MAY",      "IDS_STR_JUNE",
                                       "IDS_STR_JULY",    "IDS_STR_AUGUST",   "IDS_STR_SEMPTEMBER",
                                       "IDS_STR_OCTOBER", "IDS_STR_NOVEMBER", "IDS_STR_DECEMBER"};
    return (month >= 1 && month <= 12) ? CalendarTr(keys[month - 1]) : QString();
}

// Goes up to five, since a weekday can occur five times in a month; other numbers give an empty
// string.
QString CCalendarUIDetailEdit::GetOrdinalName(int ordinal)
{
    static const char *const keys[] = {"IDS_STR_FIRST", "IDS_STR_SECOND", "IDS_STR_THIRD", "IDS_STR_FOURTH",
                                       "IDS_STR_FIFTH"};
    return (ordinal >= 1 && ordinal <= 5) ? CalendarTr(keys[ordinal - 1]) : QString();
}

// ---------------------------------------------------------------------------
// Date-time texts

void CCalendarUIDetailEdit::GetDateFromText(const QString &text, QDate &date)
{
    const int t = text.indexOf(QLatin1Char('T'));
    bool ok = false;
    // The digits before the T are read as one number and taken apart: 20240501 gives 2024, 5 and
    // 1. A text without a T is read whole.
    int b = (t < 0 ? text : text.left(t)).toInt(&ok, 10);
    if (!ok)
        b = 0;
    // An unreadable text has become 0 and gives the date 0-0-0, which is invalid; that is how
    // readStoredMoment recognises it.
    date = QDate(b / 10000 % 10000, b / 100 % 100, b % 100);
}

void CCalendarUIDetailEdit::GetTimeFromText(const QString &text, QTime &time)
{
    const int t = text.indexOf(QLatin1Char('T'));
    const int z = text.indexOf(QLatin1Char('Z'));
    QString part = text;
    // From 20240501T093000Z the part 093000 is taken. A Z in front of the T gives an empty part,
    // and a text lacking either letter is tried as a whole.
    if (t >= 0 && z >= 0)
        part = z > t ? text.mid(t + 1, z - t - 1) : QString();
    bool ok = false;
    int b = part.toInt(&ok, 10);
    if (!ok)
        b = 0;
    // 93000 gives hour 9 and minute 30; the seconds are dropped because the form works in minutes.
    // A text that is no number has become 0 and so reads as midnight, a valid time, unlike an
    // unreadable date.
    time = QTime(b / 10000 % 100, b / 100 % 100, 0, 0);
}

// Date and time are converted together because the day can change: at two hours ahead of UTC,
// 23:30 on 1 May becomes 01:30 on 2 May.
void CCalendarUIDetailEdit::UtcToLocal(QDate &date, QTime &time)
{
    const QDateTime local = QDateTime(date, time, Qt::UTC).toTimeSpec(Qt::LocalTime);
    date = local.date();
    time = local.time();
}

void CCalendarUIDetailEdit::LocalToUtc(QDate &date, QTime &time)
{
    const QDateTime local(date, time, Qt::LocalTime);
    QDateTime utc = local.toTimeSpec(Qt::UTC);
    // Both parts are valid on their own and the local moment is still invalid, which is the sign
    // of a wall-clock time that does not exist on that day.
    if (!local.isValid() && date.isValid() && time.isValid()) {
        // A wall-clock time skipped by a DST change: read it with the offset
        // that was in force just before the change.
        const QDateTime wall(date, time, Qt::UTC);
        // Steps back an hour at a time to find a moment that exists. The steps are taken on a UTC
        // value with the same digits, so the change of the clocks does not disturb the arithmetic.
        for (int hours = 1; hours <= 3; ++hours) {
            const QDateTime earlier = wall.addSecs(-3600 * hours);
            const QDateTime before(earlier.date(), earlier.time(), Qt::LocalTime);
            if (before.isValid()) {
                // If the clocks jump from 02:00 to 03:00 and the offset before was one hour, 02:30
                // becomes 01:30 UTC, which is 03:30 by the new time.
                utc = wall.addSecs(-before.offsetFromUtc());
                break;
            }
        }
    }
    date = utc.date();
    time = utc.time();
}

// Expects UTC and converts nothing. 1 May 2024, 09:30 becomes 20240501T093000Z; the zero padding
// is needed because the readers take the number apart by digit positions. The seconds are written
// as 00.
QString CCalendarUIDetailEdit::GetDateTimeText(const QDate &date, const QTime &time)
{
    const QChar zero = QLatin1Char('0');
    return QStringLiteral("%1%2%3T%4%5%6Z")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero)
        .arg(time.hour(), 2, 10, zero)
        .arg(time.minute(), 2, 10, zero)
        .arg(0, 2, 10, zero);
}

// Returns false for an unreadable text and then leaves date, time and filled untouched, so a
// caller puts its defaults in before the call.
bool CCalendarUIDetailEdit::readStoredMoment(const QString &text, QDate &date, QTime &time, FilledMoment *filled)
{
    QDate utcDate;
    QTime utcTime;
    GetTimeFromText(text, utcTime);
    GetDateFromText(text, utcDate);
    if (!utcDate.isValid() || !utcTime.isValid()) {
        // The edits cannot show an invalid moment; the default stays.
        CAL_LOG_WARN(qPrintable(QStringLiteral("unreadable date-time text \"%1\"").arg(text.left(40))));
        return false;
    }
    QDate localDate = utcDate;
    QTime localTime = utcTime;
    UtcToLocal(localDate, localTime);
    date = localDate;
    time = localTime;
    // Keeps the moment in both forms: the local one to recognise that the user left it alone, the
    // UTC one to write back in that case.
    if (filled)
        *filled = FilledMoment{true, utcDate, utcTime, localDate, localTime};
    return true;
}

QString CCalendarUIDetailEdit::storedText(const QDate &date, const QTime &time, const FilledMoment &filled) const
{
    // Converting back is not always exact. When clocks go back from two hours ahead of UTC to one,
    // 00:30 and 01:30 UTC both read 02:30, and the way back could pick the wrong one. A value
    // changed and then set back to what it was also gets its original text.
    if (filled.valid && date == filled.localDate && time == filled.localTime)
        return GetDateTimeText(filled.utcDate, filled.utcTime);
    QDate utcDate = date;
    QTime utcTime = time;
    LocalToUtc(utcDate, utcTime);
    return GetDateTimeText(utcDate, utcTime);
}

// ---------------------------------------------------------------------------
// Change tracking and the coupling of start, end and reminders

void CCalendarUIDetailEdit::onDetailChange()
{
    // Values set while filling in and rows being relabelled are not changes to the entry. Edits
    // moved by the coupling do pass, since they alter what would be saved.
    if (!m_bFilled || m_bRelabelling)
        return;
    // Set before the signal, so a listener already finds the form marked as changed.
    m_bChanged = true;
    emit DetailChanged();
}

void CCalendarUIDetailEdit::onStartDateTimeChange()
{
    runCoupling(StartStep);
}

void CCalendarUIDetailEdit::onEndDateTimeChange()
{
    runCoupling(EndStep);
}

void CCalendarUIDetailEdit::onRemindDateTimeChange()
{
    runCoupling(RemindStep);
}

void CCalendarUIDetailEdit::onAlldayClick()
{
    if (!m_bFilled)
        return;
    runCoupling(AlldayStep);
    // Whatever the switch moved has been moved silently; the user's next
    // reminder edit is warned about again.
    m_bRemindMessageAllowed = true;
}

// Runs the checks for the given step bits in rounds until none asks for more. If the start is
// moved past the end, the first round moves the end to the start, the end's signals queue EndStep,
// and the second round finds both equal and stops without a warning.
void CCalendarUIDetailEdit::runCoupling(int steps)
{
    if (!m_bFilled)
        return;
    // The steps set edits themselves, which leads back here. Checking at once would compare a new
    // date with an old time, so the request is just noted.
    if (m_iCouplingDepth > 0) {
        // An edit set from code: checked once the running step has finished.
        m_iPendingSteps |= steps;
        return;
    }
    ++m_iCouplingDepth;
    int pending = steps;
    for (int round = 0; pending != 0; ++round) {
        // A limit against steps that keep undoing each other's work; the form then stays as the
        // last round left it.
        if (round >= 8) {
            CAL_LOG_WARN("date-time coupling did not settle");
            break;
        }
        // Cleared before the steps run, so the bits found afterwards are the ones these steps
        // caused.
        m_iPendingSteps = 0;
        syncMembersFromEdits();
        // The all-day switch goes first because it moves the times that the later steps compare.
        if (pending & AlldayStep)
            applyAlldayClick();
        if (pending & StartStep)
            applyStartChange();
        if (pending & EndStep)
            applyEndChange();
        if (pending & RemindStep)
            applyRemindChange();
        pending = m_iPendingSteps;
    }
    // Drops what is left when the round limit ended the loop, so it does not leak into the next
    // user edit.
    m_iPendingSteps = 0;
    --m_iCouplingDepth;
}

void CCalendarUIDetailEdit::syncMembersFromEdits()
{
    // A step may have set several edits before the checks of any of them ran;
    // each check must compare what the form shows now.
    m_startDate = m_pStartDateEdit->date();
    m_startTime = m_pStartTimeEdit->time();
    m_endDate = m_pEndDateEdit->date();
    m_endTime = m_pEndTimeEdit->time();
    for (int i = 0; i < RemindRowCount; ++i) {
        // A row not in use keeps its old values in the members; the checks skip it by the same
        // flag.
        if (m_bRemindInUse[i]) {
            m_remindDate[i] = m_pRemindDateEdit[i]->date();
            m_remindTime[i] = m_pRemindTimeEdit[i]->time();
        }
    }
}

// The start wins over the end. With 10:00 to 11:00, moving the start to 10:30 leaves the end
// alone, and moving it to 12:00 sets the end to 12:00 as well; the length of the entry is not
// kept.
void CCalendarUIDetailEdit::applyStartChange()
{
    m_startDate = m_pStartDateEdit->date();
    m_startTime = m_pStartTimeEdit->time();
    if (isEarlier(m_endDate, m_endTime, m_startDate, m_startTime)) {
        m_endDate = m_startDate;
        m_endTime = m_startTime;
        setEndEdits(m_endDate, m_endTime);
    }
    // Moving the start earlier can leave reminders behind it. The first such row is moved here
    // without a message; its edits queue RemindStep, and applyRemindChange then takes care of
    // further rows.
    for (int i = 0; i < RemindRowCount; ++i) {
        if (m_bRemindInUse[i] && isEarlier(m_startDate, m_startTime, m_remindDate[i], m_remindTime[i])) {
            setRemindRow(i, m_startDate, m_startTime);
            break;
        }
    }
    // The labels name the weekday, day and month of the start, and the kind-3 row depends on
    // whether it falls on a weekend.
    UpdateRepeatItems(m_startDate);
}

void CCalendarUIDetailEdit::applyEndChange()
{
    m_endDate = m_pEndDateEdit->date();
    m_endTime = m_pEndTimeEdit->time();
    // An end pulled along by applyStartChange equals the start and passes this test, so the
    // warning is for an end the user put before the start.
    if (isEarlier(m_endDate, m_endTime, m_startDate, m_startTime)) {
        CalendarMessageBox::Warn(this, CalendarTr("IDS_STR_END_TIME_INVALID"));
        m_endDate = m_startDate;
        m_endTime = m_startTime;
        setEndEdits(m_endDate, m_endTime);
    }
}

// Looks at every row in use, not just the edited one, because the step bit does not say which row
// changed.
void CCalendarUIDetailEdit::applyRemindChange()
{
    for (int i = 0; i < RemindRowCount; ++i) {
        if (!m_bRemindInUse[i])
            continue;
        m_remindDate[i] = m_pRemindDateEdit[i]->date();
        m_remindTime[i] = m_pRemindTimeEdit[i]->time();
        if (!isEarlier(m_startDate, m_startTime, m_remindDate[i], m_remindTime[i]))
            continue;
        // One message covers however many rows are corrected in this pass. The all-day switch
        // clears the flag beforehand, so its moves stay silent.
        if (m_bRemindMessageAllowed) {
            CalendarMessageBox::Warn(this, CalendarTr("IDS_STR_REMIND_TIME_INVALID"));
            m_bRemindMessageAllowed = false;
        }
        setRemindRow(i, m_startDate, m_startTime);
    }
    m_bRemindMessageAllowed = true;
}

// Ticking remembers the times and sets midnight, unticking brings them back. The checks on the
// edits set here wait for the next round and so see the finished state.
void CCalendarUIDetailEdit::applyAlldayClick()
{
    const QTime midnight(0, 0);
    if (m_pAlldayCheck->isChecked()) {
        m_bAllday = true;
        // Has to happen before the edits go to midnight. The members were synchronised at the
        // start of the round and hold the times the user saw.
        m_rememberStartTime = m_startTime;
        m_rememberEndTime = m_endTime;
        // A start at midnight pulls later reminders with it: one at 08:45 for a 09:00 start ends
        // up at 00:00 and would be lost if it were not remembered here.
        for (int i = 0; i < RemindRowCount; ++i) {
            if (m_bRemindInUse[i])
                m_rememberRemindTime[i] = m_pRemindTimeEdit[i]->time();
        }
        m_bRemindMessageAllowed = false;
        m_pStartTimeEdit->setEnabled(false);
        m_pEndTimeEdit->setEnabled(false);
        m_pStartTimeEdit->setTime(midnight);
        m_pEndTimeEdit->setTime(midnight);
        m_pEndDateEdit->setDate(m_endDate);
        return;
    }

    m_bAllday = false;
    m_pStartTimeEdit->setEnabled(true);
    m_pEndTimeEdit->setEnabled(true);
    if (m_rememberStartTime.isValid())
        m_pStartTimeEdit->setTime(m_rememberStartTime);
    if (m_rememberEndTime.isValid())
        m_pEndTimeEdit->setTime(m_rememberEndTime);
    // Rows added since the box was ticked have no valid remembered time and stay as they are. The
    // check against the start runs after this step, when the start is restored too.
    for (int i = 0; i < RemindRowCount; ++i) {
        if (m_bRemindInUse[i] && m_rememberRemindTime[i].isValid())
            m_pRemindTimeEdit[i]->setTime(m_rememberRemindTime[i]);
    }
    // SetRecordContent takes the remembered times from the stored record, so a record stored
    // all-day from midnight to midnight arrives here with both at 00:00. The dates are left alone.
    if (m_rememberStartTime == midnight && m_rememberEndTime == midnight) {
        // Created all-day: nothing to restore, so an hour in the morning
        // rather than an entry from midnight to midnight.
        m_pStartTimeEdit->setTime(kUntickedStart);
        m_pEndTimeEdit->setTime(kUntickedStart.addSecs(3600));
        return;
    }
    m_pEndDateEdit->setDate(m_endDate);
}

// The two calls emit separate signals with a mixed state in between. That is harmless because the
// callers are coupling steps, whose nested checks are merely queued.
void CCalendarUIDetailEdit::setEndEdits(const QDate &date, const QTime &time)
{
    m_pEndDateEdit->setDate(date);
    m_pEndTimeEdit->setTime(time);
}

// The members are written ahead of the edits. Called after filling and outside a coupling step,
// this would start a check after the first of the two edits, so onAddRemind raises
// m_iCouplingDepth around it.
void CCalendarUIDetailEdit::setRemindRow(int row, const QDate &date, const QTime &time)
{
    m_remindDate[row] = date;
    m_remindTime[row] = time;
    m_pRemindDateEdit[row]->setDate(date);
    m_pRemindTimeEdit[row]->setTime(time);
}

// The flag and not the widget's visibility decides what is saved, because a widget also counts as
// invisible while the form around it is hidden. m_iVisibleRemindCount is left to the callers.
void CCalendarUIDetailEdit::showRemindRow(int row, bool show)
{
    m_bRemindInUse[row] = show;
    m_pRemindRow[row]->setVisible(show);
}

// Needed after rows were shown or hidden: the area takes the height of its visible rows, and the
// content is asked to lay itself out again.
void CCalendarUIDetailEdit::resizeRemindArea()
{
    m_pRemindArea->adjustSize();
    m_pContentWidget->updateGeometry();
}

// ---------------------------------------------------------------------------
// Reminder rows

void CCalendarUIDetailEdit::onAddRemind()
{
    CAL_LOG_ENTER();
    // isHidden asks whether the area itself was hidden, as readFields does for an entry without
    // alarms, and not whether it can be seen at the moment.
    if (m_pRemindArea->isHidden())
        m_pRemindArea->show();
    // The limit counts the rows in use, not their places: a stored entry may
    // hold more reminders than the limit lets the user add.
    int free = -1;
    // Takes the lowest free place: with a limit of 3 and rows 0 and 2 in use it is row 1. At the
    // limit the loop does not start, and free stays -1.
    for (int i = 0; i < RemindRowCount && m_iVisibleRemindCount < effectiveRemindRows(); ++i) {
        if (!m_bRemindInUse[i]) {
            free = i;
            break;
        }
    }
    if (free < 0) {
        m_pAddRemindButton->setEnabled(false);
    } else {
        // The new row starts at the start; nothing to check against it, so
        // setting its two edits must not be taken for a user's edit.
        ++m_iCouplingDepth;
        // The place may have held a stored reminder that was deleted; its UTC original must not be
        // written for the new one.
        m_filledRemind[free] = FilledMoment();
        m_pRemindDateEdit[free]->setEnabled(true);
        m_pRemindTimeEdit[free]->setEnabled(true);
        setRemindRow(free, m_startDate, m_startTime);
        showRemindRow(free, true);
        --m_iCouplingDepth;
        m_iPendingSteps = 0;
        ++m_iVisibleRemindCount;
        if (m_iVisibleRemindCount >= effectiveRemindRows())
            m_pAddRemindButton->setEnabled(false);
    }
    resizeRemindArea();
    CAL_LOG_LEAVE();
}

// The other rows keep their numbers; the freed place is used again by onAddRemind. Testing the
// flag keeps the count right if the row is already out of use.
void CCalendarUIDetailEdit::deleteRemind(int row)
{
    if (m_bRemindInUse[row]) {
        showRemindRow(row, false);
        --m_iVisibleRemindCount;
        resizeRemindArea();
    }
    // With a limit of 2 and four stored reminders, adding stays off after the first and second
    // deletion and comes back with the third.
    if (m_iVisibleRemindCount < effectiveRemindRows())
        m_pAddRemindButton->setEnabled(true);
}

// The five slots differ just in the row number they pass on; they are matched to the buttons by
// the table in initConnectSignalSlot.
void CCalendarUIDetailEdit::onDeleteRemind0()
{
    deleteRemind(0);
}

void CCalendarUIDetailEdit::onDeleteRemind1()
{
    deleteRemind(1);
}

void CCalendarUIDetailEdit::onDeleteRemind2()
{
    deleteRemind(2);
}

void CCalendarUIDetailEdit::onDeleteRemind3()
{
    deleteRemind(3);
}

void CCalendarUIDetailEdit::onDeleteRemind4()
{
    deleteRemind(4);
}
