// Packed records: every record comes back exactly as it went in, also texts
// that are not valid UTF-16, and the row-building reader sees the same fields.

#include "CalendarRecordPack.h"
#include "RecordBuilders.h"

#include <QTest>

namespace {
// Equal code unit for code unit (CalendarRecord's == already compares the texts).
void compareExactly(const CalendarRecord &got, const CalendarRecord &want)
{
    // On a mismatch QCOMPARE returns from this helper alone, so the loops below index only records
    // that compared equal.
    QCOMPARE(got, want);
    for (int i = 0; i < want.details.size(); ++i) {
        QCOMPARE(got.details.at(i).param.size(), want.details.at(i).param.size());
        for (int v = 0; v < want.details.at(i).values.size(); ++v)
            QCOMPARE(got.details.at(i).values.at(v).size(), want.details.at(i).values.at(v).size());
    }
}
} // namespace

class TestRecordPack : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void manyRecordsStayWhereTheyAre();
    void readerSeesFirstValues();
};

void TestRecordPack::roundTrip_data()
{
    QTest::addColumn<CalendarRecord>("record");
    // A high surrogate, an "x" and a low surrogate: the halves are not adjacent, so neither is
    // part of a pair. A detour through UTF-8 would replace them.
    const QString lone = QString(QChar(0xd800)) + QStringLiteral("x") + QChar(0xdc01);
    // Two characters beyond U+FFFF with a blank between them, five code units in all.
    const QString pair = QString::fromUcs4(U"\U0001F600 \U00020000");
    QString longText;
    // The modulo never wraps, as i stays below 0x3000. The units run from 0x20 to 0xBD7, so most
    // need more than one byte in UTF-8 and none is a surrogate.
    for (int i = 0; i < 3000; ++i)
        longText += QChar(char16_t(0x20 + i % 0x3000));
    const auto make = makeRecord;
    QTest::newRow("no fields") << make(7, {});
    QTest::newRow("no iid") << make(-1, {detail("title", {"a"})});
    QTest::newRow("large iid") << make(2147483647, {detail("title", {"a"})});
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    QTest::newRow("negative iid") << make(-2147483647 - 1, {detail("title", {"a"})});
    // A detail without values must stay distinct from one whose values are empty. A null and an
    // empty QString compare equal and both have size 0, so this row doesn't require null to stay
    // null.
    QTest::newRow("no values, empty and null values")
        << make(3, {detail("alarm", {}), detail("title", {QString(), QStringLiteral(""), "b"})});
    QTest::newRow("types, sub-types and parameters")
        << make(4, {detail("alarm", {"1"}, -1, -1), detail("alarm", {"2"}, 70000, 2147483647, "p;q"),
                    detail("x", {"3"}, -2147483647 - 1, -5, QString::fromUtf8("\u00e9\u0e01"))});
    // The last value ends in a NUL unit, which would be lost if the text were read back up to a
    // terminator.
    QTest::newRow("Thai, Arabic, pairs and lone surrogates")
        << make(5, {detail("title", {QString::fromUtf8("\u0e1b\u0e23\u0e30\u0e0a\u0e38\u0e21 \u0627\u062c\u062a\u0645\u0627\u0639"),
                                     pair, lone, QString(QChar(0xdbff)), QString(QChar(0xffff)) + QChar(0)})});
    // The values are 3000, 127 and 128 units long. left(16383) asks for more than there is, so the
    // parameter is the whole 3000-unit text.
    QTest::newRow("long texts") << make(6, {detail("summary", {longText, longText.left(127), longText.left(128)},
                                                   0, -1, longText.left(16383))});
    QTest::newRow("a name never seen before") << make(8, {detail(QStringLiteral("x_new_field_%1").arg(8), {"v"})});
}

void TestRecordPack::roundTrip()
{
    QFETCH(CalendarRecord, record);
    CalendarRecordPack pack;
    pack.Append(record);
    pack.Squeeze();
    QCOMPARE(pack.Count(), 1);
    QCOMPARE(pack.IidAt(0), record.iid);
    // The iid is read both by index and from the packed record itself, and the two ways must
    // agree.
    QCOMPARE(CalendarRecordPack::Iid(pack.At(0)), record.iid);
    QCOMPARE(CalendarRecordPack::HasDetails(pack.At(0)), !record.details.isEmpty());
    compareExactly(CalendarRecordPack::Unpack(pack.At(0)), record);
}

// A pack of many records (its buffer grows many times): each comes back.
void TestRecordPack::manyRecordsStayWhereTheyAre()
{
    CalendarRecordPack pack;
    QList<CalendarRecord> records;
    for (int i = 0; i < 3000; ++i) {
        CalendarRecord r;
        r.iid = i * 7;
        // The second alarm value is 0 to 49 units long, so the packed records differ in size and a
        // wrong start offset can't go unnoticed for long.
        r.details = {detail("title", {QStringLiteral("entry %1").arg(i)}),
                     detail("alarm", {QString::number(i), QString(i % 50, QLatin1Char('z'))}, i % 3, i % 5)};
        records << r;
        pack.Append(r);
    }
    pack.Squeeze();
    QCOMPARE(pack.Count(), records.size());
    // Reading starts only after the last Append and Squeeze, so records packed early have been
    // through every growth of the buffer.
    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(CalendarRecordPack::Unpack(pack.At(i)), records.at(i));
}

void TestRecordPack::readerSeesFirstValues()
{
    CalendarRecord r;
    r.iid = 1;
    r.details = {detail("title", {QString::fromUtf8("\u00c4rger"), "second"}), detail("allday", {"1"}),
                 detail("alarm", {}), detail("allday", {"10"})};
    CalendarRecordPack pack;
    pack.Append(r);
    CalendarRecordPack::Reader reader(pack.At(0));
    QStringList seen;
    // Next() comes before the first field is read, and its false result ends the loop.
    while (reader.Next())
        seen << QStringLiteral("%1=%2%3%4")
                    .arg(CalendarRecordPack::FieldName(reader.FieldNumber()), reader.FirstValue(),
                         reader.HasValues() ? "" : "(none)", reader.FirstValueIs("1") ? "(is 1)" : "");
    QCOMPARE(seen, QStringList({QString::fromUtf8("title=\u00c4rger"), "allday=1(is 1)", "alarm=(none)",
                                "allday=10"}));
    // Asking again after the end must still give false.
    QVERIFY(!reader.Next());
}

QTEST_GUILESS_MAIN(TestRecordPack)
#include "tst_recordpack.moc"
