// The account text of the phone as the worker reports it: SDK text ->
// CCalendarUILogic::GetAccount (cut at 0x18, "null;null" removed) -> the
// worker's split into names (signalStartReadAccount, signalAccountValue).

#include "FuzzSupport.h"

#include "CalendarUILogic.h"
#include "CalendarUIThread.h"
#include "SimulatedPhone.h"

#include <QCoreApplication>
#include <QStringList>

#include <mutex>

namespace {

using FuzzSupport::show;

// What the worker must report for an account text, read independently.
QStringList expectedReport(QString text)
{
    QStringList out{QStringLiteral("start(0,)")};
    const qsizetype cut = text.indexOf(QChar(0x18));
    if (cut >= 0)
        text.truncate(cut);
    text.remove(QStringLiteral("null;null"));
    QString name;
    bool first = true;
    for (const QChar c : std::as_const(text)) {
        if (c != u'\r' && c != u'\n') {
            name += c;
            continue;
        }
        if (name.isEmpty())
            continue;
        if (first)
            out << QStringLiteral("start(1,%1)").arg(name);
        first = false;
        out << QStringLiteral("account(%1)").arg(name);
        name.clear();
    }
    return out;
}

struct Context
{
    Context()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "fuzz_accounts";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        SimPhone_Open(":memory:");
        SimPhone_SetLatencyMicros(0);
        SimPhone_SetDevStatus(3);
        worker = CCalendarUIThread::GetInstace();
        // Direct: recorded on the worker thread, read after WaitOperation().
        QObject::connect(
            worker, &CCalendarUIThread::signalStartReadAccount, worker,
            [this](bool bStart, const QString &name) {
                std::lock_guard<std::mutex> lock(reportMutex);
                report << QStringLiteral("start(%1,%2)").arg(int(bStart)).arg(name);
            },
            Qt::DirectConnection);
        QObject::connect(
            worker, &CCalendarUIThread::signalAccountValue, worker,
            [this](const QString &name) {
                std::lock_guard<std::mutex> lock(reportMutex);
                report << QStringLiteral("account(%1)").arg(name);
            },
            Qt::DirectConnection);
    }
    CCalendarUIThread *worker;
    // Written on the worker thread; the lock also makes the hand-over after
    // WaitOperation() visible to ThreadSanitizer (Qt's own locks are not).
    std::mutex reportMutex;
    QStringList report;
};

Context &context()
{
    static Context *c = new Context;
    return *c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Context &c = context();
    FuzzSupport::Reader in(data, size);
    const bool refused = (in.byte() & 0x0f) == 0x0f;
    QString text = in.rest();
    // The SDK hands out a NUL-terminated text.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);

    if (refused)
        SimPhone_SetAccounts(nullptr);
    else
        SimPhone_SetAccounts(reinterpret_cast<const KOVA_WCHAR *>(text.utf16()));

    {
        std::lock_guard<std::mutex> lock(c.reportMutex);
        c.report.clear();
    }
    c.worker->SetOperation(CCalendarUIThread::OP_READ, 0, {}, 0);
    c.worker->StartOperation();
    FUZZ_CHECK(c.worker->WaitOperation(10000), "worker did not end for %s", show(text).constData());

    // The SDK's UTF-16 is read as QString::fromUtf16 reads it: a byte-order
    // mark at the start is dropped, a swapped one swaps the rest.
    const QStringList expected =
        refused ? QStringList{QStringLiteral("start(0,)")}
                : expectedReport(QString::fromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
    std::lock_guard<std::mutex> lock(c.reportMutex);
    FUZZ_CHECK(c.report == expected, "account text %s reported as [%s], not [%s]", show(text).constData(),
               show(c.report.join(QLatin1Char('|'))).constData(), show(expected.join(QLatin1Char('|'))).constData());
    FUZZ_CHECK(SimPhone_OpenHandles() == 0, "%d handles left open", SimPhone_OpenHandles());
    return 0;
}
