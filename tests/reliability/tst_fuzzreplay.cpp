// Replays the inputs kept for one fuzz harness through the harness's own
// checks: its hand-written seeds, the corpus its runs grew (merged down to the
// inputs that add coverage), and every input that once broke one of its checks
// (fuzz-cases/<name>/).

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        int rows = 0;
        for (const char *dir : {FUZZ_SEED_DIR, FUZZ_CORPUS_DIR, FUZZ_CASE_DIR}) {
            const QDir d(QString::fromUtf8(dir));
            for (const QFileInfo &file : d.entryInfoList(QDir::Files, QDir::Name)) {
                QTest::newRow(qPrintable(QFileInfo(d.path()).dir().dirName() + QLatin1Char('/') + file.fileName()))
                    << file.filePath();
                ++rows;
            }
        }
        if (rows == 0)
            QTest::newRow("no inputs") << QString();
    }

    void replay()
    {
        QFETCH(QString, path);
        QVERIFY2(!path.isEmpty(), "no kept inputs for " FUZZ_NAME);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        try {
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        } catch (const FuzzSupport::CheckFailure &failure) {
            QFAIL(failure.what());
        }
    }
};

QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
