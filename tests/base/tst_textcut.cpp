// Cutting texts to a length: every caller's rule in one table. The list row
// and the form's text fields drop a high surrogate at the cut whatever follows
// it; the saved field drops it only with its low half, so that a broken pair
// read from the phone stays as the phone has it; the detail panel adds "…".

#include "CalendarTextCut.h"

#include <QTest>

Q_DECLARE_METATYPE(CalendarTextCut::PairRule)

namespace {
const QString kFace = QStringLiteral(u"\U0001F600"); // two units
const QChar kLoneHigh(0xD83D);
const QString kEllipsis = QStringLiteral(u"\u2026");
} // namespace

class TestTextCut : public QObject
{
    Q_OBJECT
private slots:
    void left_data();
    void left();
};

void TestTextCut::left_data()
{
    using namespace CalendarTextCut;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<PairRule>("rule");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("expected");

    const QString pairAtCut = QStringLiteral("ab") + kFace + QStringLiteral("cd"); // a b H L c d
    const QString loneHigh = QStringLiteral("ab") + kLoneHigh + QStringLiteral("cd");

    QTest::newRow("fits") << "abc" << 3 << AnyHighSurrogate << ""
                          << "abc";
    QTest::newRow("fits: no mark") << "abc" << 5 << AnyHighSurrogate << kEllipsis << "abc";
    QTest::newRow("plain cut") << "abcdef" << 3 << WholePairOnly << ""
                               << "abc";
    QTest::newRow("plain cut: mark") << "abcdef" << 3 << AnyHighSurrogate << kEllipsis << QString("abc" + kEllipsis);
    QTest::newRow("pair at cut: any") << pairAtCut << 3 << AnyHighSurrogate << ""
                                      << "ab";
    QTest::newRow("pair at cut: whole") << pairAtCut << 3 << WholePairOnly << ""
                                        << "ab";
    QTest::newRow("pair at cut: mark") << pairAtCut << 3 << AnyHighSurrogate << kEllipsis << QString("ab" + kEllipsis);
    QTest::newRow("pair before cut") << pairAtCut << 4 << AnyHighSurrogate << "" << QString("ab" + kFace);
    QTest::newRow("low half at cut") << pairAtCut << 2 << WholePairOnly << ""
                                     << "ab";
    QTest::newRow("broken pair: any") << loneHigh << 3 << AnyHighSurrogate << ""
                                      << "ab";
    QTest::newRow("broken pair: whole") << loneHigh << 3 << WholePairOnly << "" << QString("ab" + QString(kLoneHigh));
    QTest::newRow("pair first, one unit") << QString(kFace + "x") << 1 << AnyHighSurrogate << ""
                                          << "";
    QTest::newRow("zero") << "abc" << 0 << WholePairOnly << ""
                          << "";
    QTest::newRow("negative: whole text") << "abc" << -1 << WholePairOnly << ""
                                          << "abc";
}

void TestTextCut::left()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(CalendarTextCut::PairRule, rule);
    QFETCH(QString, mark);
    QFETCH(QString, expected);
    QCOMPARE(CalendarTextCut::Left(text, maxLength, rule, mark), expected);
    // The saved field's shortening loop steps with the cut point alone.
    if (maxLength >= 0 && maxLength < text.size())
        QCOMPARE(text.left(CalendarTextCut::CutPoint(text, maxLength, rule)) + mark, expected);
}

QTEST_MAIN(TestTextCut)
#include "tst_textcut.moc"
