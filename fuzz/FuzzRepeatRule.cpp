// Repeat rules: the edit form's reader (GetRepeatIndex), the detail panel's
// description (GetRepeatDescription) and the writer (GetRepeatRule) for a start
// date from the input, in English and in the concatenated Thai forms.

#include "FuzzSupport.h"

#include "CalendarUIDetailDlg.h"
#include "CalendarUIDetailEdit.h"
#include "Change.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>

namespace {

using FuzzSupport::show;

// The dialog and the edit form are widgets, so they can only be created after the QApplication,
// and the platform must be chosen before that, as QApplication reads it on construction.
struct Context
{
    Context()
    {
        FuzzSupport::useOffscreenPlatform();
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "fuzz_repeatrule";
            static char *argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        dlg = new CCalendarUIDetailDlg;
        edit = new CCalendarUIDetailEdit;
    }
    CCalendarUIDetailDlg *dlg;
    CCalendarUIDetailEdit *edit;
};

Context &context()
{
    static Context *c = new Context; // lives as long as the process
    return *c;
}

void useLanguage(bool thai)
{
    // Starts at -1, matching neither language, so the first call sets one. Later calls reload the
    // translation only on a change.
    static int current = -1;
    if (current == int(thai))
        return;
    current = int(thai);
    Change::SetLanguage(thai ? QStringLiteral("th") : QStringLiteral("en"));
}

bool hasPlaceholder(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]"));
    return text.contains(placeholder);
}

// Takes arbitrary text as a stored rule. Kind 0 stands for no recognised rule, and exactly then
// the description must be empty.
void checkStoredRule(Context &c, const QString &rule)
{
    const int kind = c.edit->GetRepeatIndex(rule);
    FUZZ_CHECK(kind >= 0 && kind <= 8, "kind %d for %s", kind, show(rule).constData());
    const QString description = c.dlg->GetRepeatDescription(rule);
    FUZZ_CHECK(description.isEmpty() == (kind == 0), "kind %d, description %s for %s", kind,
               show(description).constData(), show(rule).constData());
    FUZZ_CHECK(!hasPlaceholder(description), "unfilled description %s for %s", show(description).constData(),
               show(rule).constData());
}

// Round trip for a valid start date: each kind from 1 to 8 is written as a rule, which must read
// back as the same kind and have a complete description.
void checkWrittenRules(Context &c, const QDate &start)
{
    FUZZ_CHECK(c.edit->GetRepeatRule(0, start).isEmpty(), "a rule for kind 0");
    for (int kind = 1; kind <= 8; ++kind) {
        const QString rule = c.edit->GetRepeatRule(kind, start);
        FUZZ_CHECK(!rule.isEmpty(), "no rule for kind %d from %s", kind, qPrintable(start.toString(Qt::ISODate)));
        const int back = c.edit->GetRepeatIndex(rule);
        FUZZ_CHECK(back == kind, "kind %d from %s wrote %s, read as %d", kind, qPrintable(start.toString(Qt::ISODate)),
                   show(rule).constData(), back);
        const QString description = c.dlg->GetRepeatDescription(rule);
        FUZZ_CHECK(!description.isEmpty() && !hasPlaceholder(description), "description %s of %s",
                   show(description).constData(), show(rule).constData());
    }
    // The selector's labels for that start: built without a crash, one per row.
    c.edit->UpdateRepeatItems(start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Context &c = context();
    FuzzSupport::Reader in(data, size);
    // Bit 0 picks the language, bit 1 whether the writer is checked too.
    const uint8_t head = in.byte();
    useLanguage(head & 1);

    // A start date anywhere in the years 1..9999.
    const int year = 1 + ((in.byte() << 8 | in.byte()) % 9999);
    const int month = 1 + in.byte() % 12;
    const int day = 1 + in.byte() % 31;
    // The day goes up to 31 in any month, so the date may not exist: month byte 1 and day byte 30
    // give 31 February. The writer check is then skipped, but the stored text is still tested.
    const QDate start(year, month, day);
    if (start.isValid() && (head & 2))
        checkWrittenRules(c, start);

    // Uses what the date left over; short input gives an empty rule, which must satisfy the same
    // checks.
    checkStoredRule(c, in.rest());
    return 0;
}
