/*
 * Shows one calendar entry either as read-only labels or in an edit form, the two pages of a
 * stacked widget over a shared row of buttons. An entry arrives through SetContact, is kept both
 * as the working copy and as the last saved state, and is turned into display texts for the
 * labels. Editing fills the form from the working copy, and the form's change signal marks the
 * edit as unsaved. That mark, together with whether a phone is there and whether a read is
 * running, decides if a new entry may replace the form, must wait, or leads to a question first.
 * Writing to the phone goes through SaveContact, which clears the mark only once the phone has
 * accepted the entry.
 */
#include "CalendarUIDetailDlg.h"

#include "CalendarListModel.h"
#include "CalendarFieldCaptions.h"
#include "CalendarLog.h"
#include "CalendarMessageBox.h"
#include "CalendarRepeatRule.h"
#include "CalendarTextCut.h"
#include "CalendarUIDetailEdit.h"
#include "CalendarUILogic.h"
#include "Change.h"
#include "CommonUtils.h"
#include "CustomScrollBar.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Upper limit of the caption column, and its width until alignRows has measured the captions.
const int kCaptionWidth = 75;
const int kTitleCaptionWidth = 45;
// Added to the widest caption before the column width is limited, so the caption text does not
// touch its value.
const int kCaptionGap = 12;
const int kRowHeight = 32;
const int kButtonWidth = 75;

QLabel *makeLabel(QWidget *parent, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    // Texts come from the phone: never rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Longest text a read-only label shows. Phones hold far less in a field; a
// label laid out with a whole megabyte would hold up the page for seconds.
const int kMaxShownLength = 4096;

// The cut affects the labels alone. The record keeps its full text, and the edit form is filled
// from the record, so a long text is not shortened by viewing and saving it.
QString shownText(const QString &text)
{
    return CalendarTextCut::Left(text, kMaxShownLength, CalendarTextCut::AnyHighSurrogate, u"\u2026");
}

} // namespace

CCalendarUIDetailDlg::CCalendarUIDetailDlg(QWidget *parent) : QFrame(parent)
{
    // The order matters: the widgets must exist before they are named and laid out, and the names
    // must be set before setWidgetProterty, whose style sheets select widgets by object name.
    initWidget();
    initObjectName();
    assembleWidget();
    setWidgetProterty();
    initConnectSignalSlot();
}

CCalendarUIDetailDlg::~CCalendarUIDetailDlg() = default;

void CCalendarUIDetailDlg::initWidget()
{
    CAL_LOG_ENTER();
    m_pLogic = CCalendarUILogic::Instance();
    m_pListModel = CalendarListModel::GetInstance();

    m_pStackedWidget = new QStackedWidget(this);
    m_pViewPage = new QWidget(m_pStackedWidget);
    m_pDetailEdit = new CCalendarUIDetailEdit(m_pStackedWidget);

    m_pTopWidget = new QWidget(m_pViewPage);
    m_pTitleCaption = makeLabel(m_pTopWidget);
    m_pTitleScrollArea = new QScrollArea(m_pTopWidget);
    m_pTitleLabel = makeLabel(m_pTitleScrollArea);

    m_pViewScrollArea = new QScrollArea(m_pViewPage);
    m_pContentWidget = new QWidget(m_pViewScrollArea);

    // Takes the member pointers by reference, so one call creates a row widget with its caption
    // and value and stores all three in the members.
    auto row = [this](QWidget *&widget, QLabel *&caption, QLabel *&value) {
        widget = new QWidget(m_pContentWidget);
        caption = makeLabel(widget);
        value = makeLabel(widget);
    };
    row(m_pLocationWidget, m_pLocationCaption, m_pLocationLabel);
    row(m_pStartWidget, m_pStartCaption, m_pStartLabel);
    row(m_pEndWidget, m_pEndCaption, m_pEndLabel);
    m_pAlldayWidget = new QWidget(m_pContentWidget);
    m_pAlldayCheck = new QCheckBox(m_pAlldayWidget);
    m_pAlldayLabel = makeLabel(m_pAlldayWidget);
    row(m_pSummaryWidget, m_pSummaryCaption, m_pSummaryLabel);
    row(m_pRepeatWidget, m_pRepeatCaption, m_pRepeatLabel);
    row(m_pRemindWidget, m_pRemindCaption, m_pRemindLabel);

    m_pButtonWidget = new QWidget(this);
    m_pEditButton = new QPushButton(m_pButtonWidget);
    m_pDeleteButton = new QPushButton(m_pButtonWidget);
    m_pSaveButton = new QPushButton(m_pButtonWidget);
    m_pCancelButton = new QPushButton(m_pButtonWidget);
    // Comes last because it writes to the captions and to all four buttons, which must exist by
    // then.
    retranslate();
    CAL_LOG_LEAVE();
}

void CCalendarUIDetailDlg::retranslate()
{
    CalendarFieldCaptions{m_pTitleCaption, m_pLocationCaption, m_pStartCaption,   m_pEndCaption,
                          m_pAlldayLabel,  m_pSummaryCaption,  m_pRepeatCaption, m_pRemindCaption}
        .retranslate();
    m_pEditButton->setText(CalendarTr("IDS_STR_EDIT"));
    m_pDeleteButton->setText(CalendarCoreTr("IDS_CORE_DELETE"));
    m_pSaveButton->setText(CalendarCoreTr("IDS_CORE_SAVE"));
    m_pCancelButton->setText(CalendarCoreTr("IDS_CORE_CANCEL"));
    // The tooltips take the key names from the same key definitions that keyPressEvent tests,
    // written the way the platform shows them.
    const QKeySequence save(QKeySequence::Save);
    const QKeySequence cancel(Qt::Key_Escape);
    m_pSaveButton->setToolTip(CalendarTr("IDS_STR_SAVE_TIP").arg(save.toString(QKeySequence::NativeText)));
    m_pCancelButton->setToolTip(CalendarTr("IDS_STR_CANCEL_TIP").arg(cancel.toString(QKeySequence::NativeText)));
}

void CCalendarUIDetailDlg::alignRows()
{
    // Values sit next to their captions in either direction, whatever the
    // direction of their own text; the caption column is as wide as the
    // widest caption of the language.
    const Qt::Alignment side = (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    for (QLabel *value :
         {m_pTitleLabel, m_pLocationLabel, m_pStartLabel, m_pEndLabel, m_pSummaryLabel, m_pRepeatLabel, m_pRemindLabel})
        value->setAlignment(side | Qt::AlignVCenter);
    // The title caption is left out: it sits in its own row above the scroll area and keeps the
    // fixed width given in setWidgetProterty.
    const QList<QLabel *> captions = {m_pLocationCaption, m_pStartCaption,  m_pEndCaption,
                                      m_pSummaryCaption,  m_pRepeatCaption, m_pRemindCaption};
    int widest = 0;
    for (QLabel *caption : captions)
        widest = qMax(widest, caption->fontMetrics().horizontalAdvance(caption->text()));
    // The column stays between 45 and 75 pixels. A widest caption of 50 gives 50 + 12 = 62; one of
    // 20 gives 32, raised to 45; one of 80 gives 92, cut to 75.
    const int width = qBound(kTitleCaptionWidth, widest + kCaptionGap, kCaptionWidth);
    for (QLabel *caption : captions)
        caption->setFixedWidth(width);
}

void CCalendarUIDetailDlg::SetLanguage()
{
    CAL_LOG_ENTER();
    retranslate();
    alignRows();
    // The view page's words (no title, the repeat rule) are in the old language.
    const QString recordAccount = m_strRecordAccount;
    // Redrawing from the saved record also reads that record's account. The form may hold a new
    // entry at this moment, for which the account was cleared, so the value from before the redraw
    // is put back afterwards.
    setContactDetail(m_savedRecord);
    m_strRecordAccount = recordAccount;
    m_pDetailEdit->SetLanguage();
    CAL_LOG_LEAVE();
}

void CCalendarUIDetailDlg::initObjectName()
{
    m_pButtonWidget->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_ButtonWidget"));
    m_pTopWidget->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_TopWidget"));
    m_pTitleLabel->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title"));
    m_pTitleScrollArea->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_TitleScorll"));
    const QString prefix = QStringLiteral("CalendarUIPlugin_CalendarUIDetail_");
    const std::pair<QWidget *, const char *> named[] = {
        {m_pEditButton, "ButtonEdit"},     {m_pDeleteButton, "ButtonDelete"},  {m_pSaveButton, "ButtonSave"},
        {m_pCancelButton, "ButtonCancel"}, {m_pLocationLabel, "ViewLocation"}, {m_pStartLabel, "ViewStart"},
        {m_pEndLabel, "ViewEnd"},          {m_pSummaryLabel, "ViewSummary"},   {m_pRepeatLabel, "ViewRepeat"},
        {m_pRemindLabel, "ViewRemind"},    {m_pContentWidget, "ViewContent"},  {m_pStackedWidget, "Pages"}};
    for (const auto &[widget, name] : named)
        widget->setObjectName(prefix + QLatin1String(name));
}

void CCalendarUIDetailDlg::assembleWidget()
{
    CAL_LOG_ENTER();
    auto *topLayout = new QHBoxLayout(m_pTopWidget);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(m_pTitleCaption, 0, Qt::AlignVCenter);
    topLayout->addWidget(m_pTitleScrollArea);
    m_pTitleScrollArea->setWidget(m_pTitleLabel);

    // The second widget gets the stretch, so values take the width the caption leaves and the
    // captions line up from row to row.
    auto rowLayout = [](QWidget *row, QWidget *first, QWidget *second, int bottomMargin) {
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, bottomMargin);
        layout->addWidget(first, 0, Qt::AlignVCenter);
        layout->addWidget(second, 1);
    };
    rowLayout(m_pLocationWidget, m_pLocationCaption, m_pLocationLabel, 10);
    rowLayout(m_pStartWidget, m_pStartCaption, m_pStartLabel, 10);
    rowLayout(m_pEndWidget, m_pEndCaption, m_pEndLabel, 10);
    rowLayout(m_pAlldayWidget, m_pAlldayCheck, m_pAlldayLabel, 10);
    rowLayout(m_pSummaryWidget, m_pSummaryCaption, m_pSummaryLabel, 10);
    rowLayout(m_pRepeatWidget, m_pRepeatCaption, m_pRepeatLabel, 10);
    rowLayout(m_pRemindWidget, m_pRemindCaption, m_pRemindLabel, 0);

    auto *contentLayout = new QVBoxLayout(m_pContentWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    // The order of this list is the order of the rows on the page. Hidden rows take no space, so
    // the visible ones close up.
    for (QWidget *w : {m_pLocationWidget, m_pStartWidget, m_pEndWidget, m_pAlldayWidget, m_pSummaryWidget,
                       m_pRepeatWidget, m_pRemindWidget})
        contentLayout->addWidget(w);
    // Takes the spare height below the last row; without it the rows would be spread over the
    // whole panel.
    contentLayout->addStretch();
    m_pViewScrollArea->setWidget(m_pContentWidget);

    auto *viewLayout = new QVBoxLayout(m_pViewPage);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addWidget(m_pTopWidget);
    viewLayout->addWidget(m_pViewScrollArea);

    // The order of these two calls fixes the page numbers: 0 is the view page and 1 the edit form.
    // The mode switches, the key handling and the unsaved-edit checks rely on these numbers.
    m_pStackedWidget->addWidget(m_pViewPage);
    m_pStackedWidget->addWidget(m_pDetailEdit);

    // The buttons lie outside the stacked widget, so switching pages does not hide them;
    // ShowViewMode and ShowEditMode swap the two pairs by hand.
    auto *buttonLayout = new QHBoxLayout(m_pButtonWidget);
    buttonLayout->setContentsMargins(9, 0, 9, 0);
    buttonLayout->addWidget(m_pEditButton);
    buttonLayout->addWidget(m_pDeleteButton);
    buttonLayout->addStretch();
    buttonLayout->addWidget(m_pSaveButton);
    buttonLayout->addWidget(m_pCancelButton);

    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setContentsMargins(4, 5, 4, 0);
    m_pMainLayout->setAlignment(Qt::AlignTop);
    m_pMainLayout->addWidget(m_pStackedWidget);
    m_pMainLayout->addWidget(m_pButtonWidget);
    CAL_LOG_LEAVE();
}

void CCalendarUIDetailDlg::setWidgetProterty()
{
    CAL_LOG_ENTER();
    m_pTopWidget->setFixedHeight(70);
    m_pTitleCaption->setFixedWidth(45);
    m_pTitleLabel->setWordWrap(true);
    m_pTitleScrollArea->setFrameShape(QFrame::NoFrame);
    // The label follows the width of the viewport, so a long title wraps and scrolls vertically.
    // This is why the horizontal scroll bar can be switched off.
    m_pTitleScrollArea->setWidgetResizable(true);
    m_pTitleScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTitleScrollArea->setVerticalScrollBar(new CustomScrollBar(Qt::Vertical, m_pTitleScrollArea));
    m_pTitleScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    for (QLabel *caption :
         {m_pLocationCaption, m_pStartCaption, m_pEndCaption, m_pSummaryCaption, m_pRepeatCaption, m_pRemindCaption})
        caption->setFixedWidth(kCaptionWidth);
    for (QLabel *value : {m_pLocationLabel, m_pSummaryLabel, m_pRepeatLabel, m_pRemindLabel})
        value->setWordWrap(true);
    // The location, summary and reminder rows are not in this list: they must be free to grow when
    // their text takes several lines.
    for (QWidget *row : {m_pStartWidget, m_pEndWidget, m_pAlldayWidget, m_pRepeatWidget})
        row->setFixedHeight(kRowHeight);
    m_pAlldayCheck->setFixedWidth(15);
    // The box is only a sign. It stays ticked and cannot be clicked; whether an entry is all-day
    // is shown by hiding or showing the whole row.
    m_pAlldayCheck->setEnabled(false);
    m_pAlldayCheck->setChecked(true);

    // The title row is as white as the rows below it.
    for (QWidget *widget : {m_pContentWidget, m_pTopWidget, m_pTitleScrollArea->viewport()}) {
        // The selector below needs an object name, so a widget without one is given a name first.
        // Selecting by name keeps the white background from being inherited by the child widgets.
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_TitleViewport"));
        widget->setAttribute(Qt::WA_StyledBackground);
        widget->setStyleSheet(QStringLiteral("#%1{background-color:white}").arg(widget->objectName()));
    }
    m_pTitleLabel->setStyleSheet(QStringLiteral("background-color:white"));
    alignRows();
    m_pViewScrollArea->setFrameShape(QFrame::NoFrame);
    m_pViewScrollArea->setWidgetResizable(true);
    m_pViewScrollArea->setVerticalScrollBar(new CustomScrollBar(Qt::Vertical, m_pViewScrollArea));
    m_pViewScrollArea->setHorizontalScrollBar(new CustomScrollBar(Qt::Horizontal, m_pViewScrollArea));

    m_pButtonWidget->setFixedHeight(30);
    for (QPushButton *button : {m_pEditButton, m_pDeleteButton, m_pSaveButton, m_pCancelButton}) {
        button->setFixedWidth(kButtonWidth);
        // A click on a button leaves the keyboard focus where it was, so the form keeps receiving
        // keys. It also means that opening the form has to set the focus itself.
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_pSaveButton->hide();
    m_pCancelButton->hide();
    // There is nothing to save yet. From here on setUnsaved and SetDeviceAvailable decide when the
    // button can be pressed.
    m_pSaveButton->setEnabled(false);
    m_pEditButton->setEnabled(m_bEditDeleteEnabled);
    m_pDeleteButton->setEnabled(m_bEditDeleteEnabled);
    m_pStackedWidget->setCurrentIndex(0);

    // Nothing shown yet: only the rows that are always there.
    for (QWidget *row : {m_pLocationWidget, m_pAlldayWidget, m_pSummaryWidget, m_pRepeatWidget, m_pRemindWidget})
        row->hide();
    CAL_LOG_LEAVE();
}

void CCalendarUIDetailDlg::initConnectSignalSlot()
{
    CAL_LOG_ENTER();
    using Self = CCalendarUIDetailDlg;
    connect(m_pSaveButton, &QPushButton::clicked, this, &Self::onSaveButtonClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &Self::onCancel);
    connect(m_pEditButton, &QPushButton::clicked, this, &Self::onEditContentInfo);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &Self::onDeleteRecord);
    // This signal is the only thing that marks an edit as unsaved. The form is filled before
    // ShowEditMode runs, and ShowEditMode clears the mark, so filling the form does not count as a
    // change by the user.
    connect(m_pDetailEdit, &CCalendarUIDetailEdit::DetailChanged, this, &Self::onDetailChanged);

    CAL_LOG_LEAVE();
}

// ---------------------------------------------------------------------------
// View page

void CCalendarUIDetailDlg::setContactDetail(const CalendarRecord &record)
{
    CAL_LOG_SCOPE();
    if (!m_pTitleLabel || !m_pLocationLabel || !m_pStartLabel || !m_pEndLabel || !m_pSummaryLabel || !m_pRepeatLabel ||
        !m_pRemindLabel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // The language is part of the comparison because some texts, such as the repeat rule, are
    // translated when they are read. It is empty until the first entry has been shown, so the
    // first call draws even an empty record.
    const QString language = Change::GetLangName();
    if (!m_shownLanguage.isEmpty() && language == m_shownLanguage && record == m_shownRecord)
        return;
    // The account belongs to this record only; one without "x_account" must
    // not be saved under the account of the record shown before it.
    m_strRecordAccount.clear();
    // Reading the values also stores the record's account in m_strRecordAccount, so the clearing
    // above must come first.
    showValues(readShownValues(record));
    m_shownRecord = record;
    m_shownLanguage = language;
}

// Turns the record's details into display texts in one pass, whatever their order. Fields with
// names not tested here are skipped, and the account is stored in the member instead of the
// result.
CCalendarUIDetailDlg::ShownValues CCalendarUIDetailDlg::readShownValues(const CalendarRecord &record)
{
    ShownValues v;
    QString rawEnd;
    for (const CalendarRecordDetail &detail : record.details) {
        // Gives an empty string when the detail has no values at all, so such a detail is treated
        // like an empty one.
        const QString value = detail.values.value(0);
        const QString &name = detail.name;
        if (name == CalendarFieldName::Title) {
            v.title = value.isEmpty() ? CalendarTr("IDS_STR_NO_TITLE") : value;
        } else if (name == CalendarFieldName::Location) {
            v.location = value;
        } else if (name == CalendarFieldName::Summary) {
            v.summary = value;
        } else if (name == CalendarFieldName::StartTime) {
            v.start = CommonUtils::GetDateTimeStringFromString(value);
        } else if (name == CalendarFieldName::EndTime) {
            v.end = CommonUtils::GetDateTimeStringFromString(value);
            // The raw text is kept because the all-day end date is worked out from the stored
            // moment, not from the formatted one.
            rawEnd = value;
        } else if (name == CalendarFieldName::AllDay) {
            // Text that is not a number converts to 0 and so counts as not all-day.
            v.allday = value.toInt(nullptr, 10) != 0;
        } else if (name == CalendarFieldName::Repeat) {
            v.repeat = value.isEmpty() ? QString() : GetRepeatDescription(value);
        } else if (name == CalendarFieldName::Alarm) {
            // Reminders are the one field with several values; each gets its own line in the
            // label.
            QStringList lines;
            for (const QString &alarm : detail.values)
                lines << CommonUtils::GetDateTimeStringFromString(alarm);
            v.remind = lines.join(QStringLiteral("\r\n"));
        } else if (name == CalendarFieldName::Account) {
            m_strRecordAccount = value;
        }
    }
    // Done after the loop because the all-day detail may come after the start and end times.
    if (v.allday) {
        // Keeps only the date: "2024-05-01 00:00" becomes "2024-05-01". A text without a blank
        // stays whole.
        const int blank = v.start.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            v.start = v.start.left(blank);
        v.end = GetAllDayEndDate(rawEnd);
    }
    return v;
}

void CCalendarUIDetailDlg::showValues(const ShownValues &v)
{
    m_pTitleLabel->setText(shownText(v.title));
    m_pTitleLabel->adjustSize();
    m_pLocationLabel->setText(shownText(v.location));
    // The start and end texts are not cut and their rows are not hidden, unlike the optional
    // fields below.
    m_pStartLabel->setText(v.start);
    m_pEndLabel->setText(v.end);
    m_pSummaryLabel->setText(shownText(v.summary));
    m_pRepeatLabel->setText(shownText(v.repeat));
    m_pRemindLabel->setText(shownText(v.remind));
    // An optional row is shown only when the entry has a value for it, so a field left over from
    // the previous entry disappears with its caption.
    m_pLocationWidget->setVisible(!v.location.isEmpty());
    m_pAlldayWidget->setVisible(v.allday);
    m_pAlldayCheck->setChecked(true);
    m_pSummaryWidget->setVisible(!v.summary.isEmpty());
    m_pRepeatWidget->setVisible(!v.repeat.isEmpty());
    m_pRemindWidget->setVisible(!v.remind.isEmpty());
}

// Returns the last day of an all-day entry as text, or an empty string when the value holds no
// valid date. Example at UTC+8: an entry ending on 1 May 2024 is stored as 1 May 16:00 UTC. In
// local time that is 2 May 00:00, and one day less gives "2024-05-01".
QString CCalendarUIDetailDlg::GetAllDayEndDate(const QString &value)
{
    QDate date;
    QTime time(0, 0);
    if (!CommonUtils::GetDateFromString(value, date) || !date.isValid())
        return QString();
    CommonUtils::GetTimeFromString(value, time);
    // The end is stored as local midnight after the last day, in UTC: the last
    // day is the day before the LOCAL date of that moment (east of UTC the
    // UTC date is already the day before).
    const QDate local = QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC).toLocalTime().date();
    const QDate last = local.addDays(-1);
    const QChar zero = QLatin1Char('0');
    // Year, month and day are padded with zeros to 4, 2 and 2 digits, so month 5 is written as
    // "05".
    return QStringLiteral("%1-%2-%3")
        .arg(last.year(), 4, 10, zero)
        .arg(last.month(), 2, 10, zero)
        .arg(last.day(), 2, 10, zero);
}

QString CCalendarUIDetailDlg::GetWeekdayNameByCode(const QString &code)
{
    return CCalendarUIDetailEdit::GetWeekdayName(CalendarRepeatRule::WeekdayOfCode(code));
}

// Puts a repeat rule into words. Rules that match no known pattern give an empty string, and
// showValues then hides the repeat row.
QString CCalendarUIDetailDlg::GetRepeatDescription(const QString &rule)
{
    using namespace CalendarRepeatRule;
    const Match m = Parse(rule);
    // Languages differ in how the sentence is built. In the concatenated form the variable part is
    // appended to a fixed phrase, mostly in brackets; in the other form the translated text holds
    // placeholders that are filled in. Each pattern with a variable part needs both branches.
    const bool concatenated = UsesConcatenatedForms();
    const QString open = QStringLiteral("(");
    const QString close = QStringLiteral(")");
    switch (m.pattern) {
    case DailyPattern:
        return CalendarTr("IDS_STR_EVERYDAY");
    case WorkdayPattern:
        return CalendarTr("IDS_STR_WORKDAY");
    case TwoWeekWorkdayPattern:
        return CalendarTr("IDS_STR_EVERY_TWO_WEEKS_WORKDAY");
    case WeekendPattern:
        return CalendarTr("IDS_STR_WEEKEND");
    case WeeklyPattern:
        return concatenated ? CalendarTr("IDS_STR_EVERY_WEEK") + open + GetWeekdayNameByCode(m.c1) + close
                            : CalendarTr("IDS_STR_EVERY_WEEK").arg(GetWeekdayNameByCode(m.c1));
    case TwoWeeklyPattern:
        return concatenated ? CalendarTr("IDS_STR_EVERY_TWO_WEEKS") + open + GetWeekdayNameByCode(m.c1) + close
                            : CalendarTr("IDS_STR_EVERY_TWO_WEEKS").arg(GetWeekdayNameByCode(m.c1));
    // The only concatenated form here without brackets: the ordinal and the weekday stand between
    // two translated pieces.
    case MonthlyPosPattern: {
        const QString ordinal = m_pDetailEdit->GetOrdinalName(m.c1.toInt(nullptr, 10));
        const QString weekday = GetWeekdayNameByCode(m.c2);
        return concatenated
                   ? CalendarTr("IDS_STR_EVERY_MONTH_WEEKDAY") + ordinal + weekday + CalendarTr("IDS_STR_MONTH")
                   : CalendarTr("IDS_STR_EVERY_MONTH_WEEKDAY").arg(ordinal).arg(weekday);
    }
    case MonthlyDayPattern:
        return concatenated ? CalendarTr("IDS_STR_EVERY_MONTH_DAY") + open + m.c1 + CalendarTr("IDS_STR_DAY") + close
                            : CalendarTr("IDS_STR_EVERY_MONTH_DAY").arg(m.c1);
    case YearlyPattern: {
        const QString month = m_pDetailEdit->GetMonthName(m.c1.toInt(nullptr, 10));
        // The placeholder text of other languages is filled like the selector's
        // label; appending to it would show its raw "%1 %2".
        return concatenated ? CalendarTr("IDS_STR_EVERY_YEAR") + open + month + m.c2 + CalendarTr("IDS_STR_DAY") + close
                            : CalendarTr("IDS_STR_EVERY_YEAR").arg(month).arg(m.c2);
    }
    case NoPattern:
        break;
    }
    return QString();
}

// ---------------------------------------------------------------------------
// Modes and the save flow

void CCalendarUIDetailDlg::ShowViewMode()
{
    m_pStackedWidget->setCurrentIndex(0);
    m_pSaveButton->hide();
    // Leaving the form drops the unsaved mark, so whoever calls this must already have saved the
    // changes or let the user discard them.
    setUnsaved(false);
    m_pCancelButton->hide();
    m_pCancelButton->setEnabled(false);
    m_pEditButton->show();
    m_pDeleteButton->show();
    // ShowEditMode disabled both buttons, so their state is restored from the remembered flag and
    // not simply switched on.
    m_pEditButton->setEnabled(m_bEditDeleteEnabled);
    m_pDeleteButton->setEnabled(m_bEditDeleteEnabled);
}

void CCalendarUIDetailDlg::ShowEditMode()
{
    // The page sits in the host's window only once it is shown there.
    if (window() != m_pWatchedWindow) {
        // If the page has moved to another window, the old one is released first, so that closing
        // it no longer asks about this panel's edit.
        if (m_pWatchedWindow)
            m_pWatchedWindow->removeEventFilter(this);
        m_pWatchedWindow = window();
        m_pWatchedWindow->installEventFilter(this);
    }
    m_pStackedWidget->setCurrentIndex(1);
    m_pSaveButton->show();
    // Must run after the form was filled: a freshly opened form starts without changes and with
    // Save disabled.
    setUnsaved(false);
    m_pCancelButton->show();
    m_pCancelButton->setEnabled(true);
    m_pEditButton->hide();
    m_pEditButton->setEnabled(false);
    m_pDeleteButton->hide();
    m_pDeleteButton->setEnabled(false);
}

// True means save, false means discard.
bool CCalendarUIDetailDlg::askSaveChanges()
{
    return CalendarMessageBox::Ask(this, CalendarTr("IDS_STR_SAVE_CHANGE"), QStringLiteral("IDS_CORE_SAVE"),
                                   QStringLiteral("IDS_CORE_DISCARD"));
}

// True means the user chose to save, whether or not the save worked, and the caller must then
// stop. After a failed save this keeps the form open with the typed text and the unsaved mark.
// False means nothing is left to protect and the caller may go on.
bool CCalendarUIDetailDlg::saveChangesIfAsked()
{
    if (!m_bUnsaved)
        return false;
    if (askSaveChanges()) {
        SaveContact();
        return true;
    }
    // The user dropped the changes.
    setUnsaved(false);
    return false;
}

void CCalendarUIDetailDlg::setRemindLimit()
{
    // A selected account whose name contains "@" allows one reminder; any other, including none
    // selected, allows five.
    m_pDetailEdit->SetMaxRemindCount(m_strCalendarAccount.contains(QLatin1Char('@')) ? 1 : 5);
}

void CCalendarUIDetailDlg::SetContact(const CalendarRecord &record)
{
    CAL_LOG_SCOPE();
    if (!m_pSaveButton) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // Without a phone the edit could be neither saved nor shown again: it
    // stays until the phone is back, and the user is asked then.
    if (m_bUnsaved && !m_bDeviceAvailable) {
        // The record passed in is not remembered here. The mark set by SetDeviceAvailable when the
        // phone returns leads to the question later.
        return;
    }
    // Back from a reconnection: the reload announces entries while it runs;
    // the user is asked once, after it, about the edit that waited.
    if (m_bUnsaved && m_bAskAfterReconnect) {
        // Each announcement replaces the one before, so only the latest entry is shown if the user
        // discards the edit. While a read is running nothing is queued; SetReading does that at
        // its end.
        m_pendingRecord = record;
        if (!m_bReading)
            queueAskAfterReconnect();
        return;
    }
    if (saveChangesIfAsked()) {
        return;
    }
    // Two copies with different roles: the current record is what the form and SaveContact change,
    // the saved one is what Cancel goes back to.
    m_currentRecord = record;
    m_savedRecord = record;
    setContactDetail(record);
    ShowViewMode();
}

void CCalendarUIDetailDlg::NewContact()
{
    CAL_LOG_SCOPE();
    if (m_bUnsaved) {
        if (!askSaveChanges())
            return;
        // A failed save keeps the form with what the user typed.
        if (!SaveContact())
            return;
    }
    // A new entry has no account of its own yet; SaveContact chooses one from the selected or
    // default account.
    m_strRecordAccount.clear();
    m_currentRecord = CalendarRecord();
    // The limit is set before the content, so the form already knows how many reminders are
    // allowed when it is filled.
    setRemindLimit();
    m_pDetailEdit->SetRecordContent(m_currentRecord);
    ShowEditMode();
    m_pDetailEdit->FocusTitle();
}

void CCalendarUIDetailDlg::onEditContentInfo()
{
    CAL_LOG_ENTER();
    setRemindLimit();
    // Filled from the record and not from the labels, whose texts may have been cut.
    m_pDetailEdit->SetRecordContent(m_currentRecord);
    ShowEditMode();
    // Edit and the list's Enter take no focus themselves: without this the
    // keys went on to the search box or the list, and Ctrl+S and Escape,
    // which the form handles, did nothing.
    m_pDetailEdit->FocusTitle();
    CAL_LOG_LEAVE();
}

void CCalendarUIDetailDlg::onSaveButtonClicked()
{
    CAL_LOG_ENTER();
    // Refused before anything is written: the form stays for the title.
    if (refuseEmptyTitle()) {
        CAL_LOG_LEAVE();
        return;
    }
    // A save the phone refused keeps the form with what was typed: the view
    // page would show the entry shown before, while Edit and Delete acted on
    // the one the phone did not take.
    if (!SaveContact()) {
        CAL_LOG_LEAVE();
        return;
    }
    // The entry on show is now one the phone holds, so Edit and Delete may act on it even if they
    // were disabled before, as on an empty phone.
    m_bEditDeleteEnabled = true;
    ShowViewMode();
    CAL_LOG_LEAVE();
}

// Writes the form to the phone and returns true only when the phone accepted it. On failure the
// unsaved mark stays and m_savedRecord is untouched, so the user can try again or cancel. It does
// not switch pages; that is left to the caller.
bool CCalendarUIDetailDlg::SaveContact()
{
    CAL_LOG_SCOPE();
    if (!m_pDetailEdit || !m_pLogic) {
        CAL_LOG_ARG_NULL();
        return false;
    }
    if (refuseEmptyTitle()) {
        return false;
    }
    // From here on the working copy holds the typed values, even if the save fails below. Cancel
    // undoes this by copying the saved record back.
    m_pDetailEdit->GetRecordContent(m_currentRecord);

    // An id below zero marks an entry the phone does not hold yet; it decides between adding and
    // updating.
    const bool isNew = m_currentRecord.iid < 0;
    CalendarRecordDetail account;
    account.name = CalendarFieldName::Account;
    // A new entry goes to the account selected in the list, or to the default one when none is
    // selected. An existing entry keeps the account it was read with, whatever is selected now.
    if (isNew)
        account.values << (m_strCalendarAccount.isEmpty() ? m_strDefaultAccount : m_strCalendarAccount);
    else
        account.values << m_strRecordAccount;
    m_currentRecord.details.append(account);

    int newId = -1;
    const int result = isNew ? m_pLogic->AddRecord(0, m_currentRecord.details, newId)
                             : m_pLogic->UpdateRecord(0, m_currentRecord.iid, m_currentRecord.details);
    if (result != 0) {
        CAL_LOG_WARN(qPrintable(QStringLiteral("saving the entry failed: %1").arg(result)));
        CalendarMessageBox::Warn(this, CalendarTr("IDS_STR_FAILED"), CalendarMessageBox::PlainPopup);
        return false;
    }

    // The id given by the phone is taken over before anything else sees the record. Without it the
    // next save would add a second entry instead of updating this one.
    if (isNew && newId != -1)
        m_currentRecord.iid = newId;
    emit signRecordSaved(m_currentRecord.iid, isNew);
    m_savedRecord = m_currentRecord;
    // Cleared before the list is told: the list makes the saved entry current and announces it to
    // this panel again, and with the mark still set SetContact would ask about changes that are
    // already saved.
    setUnsaved(false);
    if (m_pListModel)
        m_pListModel->AddRecord(m_savedRecord, -1, true);
    else
        CAL_LOG_ARG_NULL();
    m_pLogic->GetSummaryInfo();
    return true;
}

// Returns true when the save must stop. The Save button checks this first, but SaveContact checks
// it as well because the questions on closing, on switching entries and after a reconnection call
// it directly.
bool CCalendarUIDetailDlg::refuseEmptyTitle()
{
    // Entries the phone already holds may lack a title; only a new one must have one.
    if (m_currentRecord.iid >= 0 || !m_pDetailEdit->IsTitleEmpty())
        return false;
    CalendarMessageBox::Warn(this, CalendarTr("IDS_STR_TITLE_EMPTY"), CalendarMessageBox::PlainPopup);
    m_pDetailEdit->FocusTitle();
    return true;
}

void CCalendarUIDetailDlg::onCancel()
{
    CAL_LOG_SCOPE();
    if (!m_pListModel || !m_pSaveButton) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (saveChangesIfAsked()) {
        return;
    }
    // Throws away the working copy, which may hold typed values from a save the phone refused.
    m_currentRecord = m_savedRecord;
    // Without a phone the list is empty and stays so: the entry is not put back.
    if (m_bDeviceAvailable)
        m_pListModel->AddRecord(m_currentRecord, -1, true);
    else
        setContactDetail(m_currentRecord);
    m_pDetailEdit->ResetRemindTimes();
    m_bEditDeleteEnabled = true;
    ShowViewMode();
}

void CCalendarUIDetailDlg::keyPressEvent(QKeyEvent *event)
{
    // Keys the form's fields leave alone come here, wherever the focus is
    // inside the panel.
    const bool editing = m_pStackedWidget->currentIndex() == 1;
    if (editing && event->matches(QKeySequence::Save)) {
        // With nothing to save, or no phone, the shortcut does nothing, but it is still consumed
        // so that it is not passed on to the parent.
        if (m_pSaveButton->isEnabled())
            onSaveButtonClicked();
        event->accept();
        return;
    }
    // Only the plain key cancels; Escape with a modifier is passed on like any other key.
    if (editing && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        onCancel();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Watches the window that ShowEditMode registered. To keep the window open the close event is
// ignored and true is returned; every other path hands the event on, and the window closes as
// usual.
bool CCalendarUIDetailDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the window (or Quit) would drop an unsaved edit without a word.
    if (watched != m_pWatchedWindow || event->type() != QEvent::Close || !m_bUnsaved)
        return QFrame::eventFilter(watched, event);
    if (!m_bDeviceAvailable) {
        // Nothing can be saved without the phone: losing the changes is the
        // user's call, and not the answer Enter gives.
        if (CalendarMessageBox::Ask(this, CalendarTr("IDS_STR_UNSAVED_NO_PHONE"), QStringLiteral("IDS_CORE_CANCEL"),
                                    QStringLiteral("IDS_CORE_DISCARD"))) {
            // The true answer means Cancel here, because Cancel was passed as the first button; in
            // the other questions the first button is Save.
            event->ignore();
            return true;
        }
        setUnsaved(false);
    } else if (askSaveChanges()) {
        // A save the phone refused keeps the window and what was typed.
        if (!SaveContact()) {
            event->ignore();
            return true;
        }
        // The changes are on the phone, so the panel leaves the form before the window closes. If
        // the window is only hidden and shown again, it does not come back with a finished edit.
        ShowViewMode();
    } else {
        setUnsaved(false);
    }
    return QFrame::eventFilter(watched, event);
}

void CCalendarUIDetailDlg::onDeleteRecord()
{
    // Only an entry the phone holds can be deleted (an unsaved new one has no id).
    if (m_currentRecord.iid < 0)
        return;
    emit signDeleteRecord(m_currentRecord.iid);
}

void CCalendarUIDetailDlg::onDetailChanged()
{
    if (m_pSaveButton)
        setUnsaved(true);
}

// Save can be pressed only with changes and a phone present. SetDeviceAvailable applies the same
// rule when the phone comes or goes, so the two must stay in step.
void CCalendarUIDetailDlg::setUnsaved(bool unsaved)
{
    m_bUnsaved = unsaved;
    m_pSaveButton->setEnabled(unsaved && m_bDeviceAvailable);
}

void CCalendarUIDetailDlg::SetDeviceAvailable(bool available)
{
    m_bDeviceAvailable = available;
    // Set only when the phone is there and an edit is waiting. Losing the phone clears it, so no
    // question is asked that could not be followed by a save.
    m_bAskAfterReconnect = available && m_bUnsaved;
    m_pSaveButton->setEnabled(m_bUnsaved && available);
}

void CCalendarUIDetailDlg::SetReading(bool bReading)
{
    m_bReading = bReading;
    // The end of a read is the moment a postponed question can be asked; without a waiting edit
    // nothing happens.
    if (!bReading && m_bUnsaved && m_bAskAfterReconnect)
        queueAskAfterReconnect();
}

// The question opens from the event loop, after the running call has returned, and not in the
// middle of a list reload. Several requests before that moment lead to one question.
void CCalendarUIDetailDlg::queueAskAfterReconnect()
{
    if (m_bAskQueued)
        return;
    m_bAskQueued = true;
    QTimer::singleShot(0, this, &CCalendarUIDetailDlg::askAfterReconnect);
}

void CCalendarUIDetailDlg::askAfterReconnect()
{
    CAL_LOG_ENTER();
    // Reset first, so that a question put off below can be queued again.
    m_bAskQueued = false;
    // A reload still under way would replace the saved entry's selection:
    // the question waits for its end.
    if (m_bReading) {
        CAL_LOG_LEAVE();
        // The waiting mark is still set on this path, so SetReading queues the question again when
        // the read ends.
        return;
    }
    // Cleared before the question, so that an entry announced during or after the save takes the
    // normal way through SetContact and is not held back again.
    m_bAskAfterReconnect = false;
    if (!m_bUnsaved || !m_bDeviceAvailable) {
        CAL_LOG_LEAVE();
        return;
    }
    // Copied and emptied before the box opens, since events handled while it is open may announce
    // another entry.
    const CalendarRecord announced = m_pendingRecord;
    m_pendingRecord = CalendarRecord();
    if (askSaveChanges()) {
        // The saved entry becomes the list's current one and comes back here.
        if (SaveContact() && m_pStackedWidget->currentIndex() == 1) {
            // Reached only if the form is still in front. When the list has already announced the
            // saved entry, SetContact has switched to the view page and this step is skipped.
            m_bEditDeleteEnabled = true;
            setContactDetail(m_savedRecord);
            ShowViewMode();
        }
    } else {
        // Must come before SetContact, which would otherwise ask about the changes the user has
        // just discarded.
        setUnsaved(false);
        SetContact(announced);
    }
    CAL_LOG_LEAVE();
}

bool CCalendarUIDetailDlg::HasUnsavedEdit() const
{
    return m_bUnsaved && m_pStackedWidget->currentIndex() == 1;
}

void CCalendarUIDetailDlg::SetEditDeleteEnabled(bool enabled)
{
    if (!m_pEditButton || !m_pDeleteButton) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // Remembered as well as applied, because ShowViewMode restores the buttons from this flag
    // after an edit.
    m_bEditDeleteEnabled = enabled;
    m_pEditButton->setEnabled(enabled);
    m_pDeleteButton->setEnabled(enabled);
}

void CCalendarUIDetailDlg::SetCalendarAccount(const QString &account)
{
    // Takes effect at the next save of a new entry. The reminder limit that depends on it is
    // worked out when a form is opened, so an open form keeps its limit.
    m_strCalendarAccount = account;
}

void CCalendarUIDetailDlg::SetDefaultAccount(const QString &account)
{
    // Used only for new entries, and only while no account is selected.
    m_strDefaultAccount = account;
}
