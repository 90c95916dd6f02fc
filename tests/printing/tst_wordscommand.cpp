#include <QProcess>
#include <QTest>

// `quorvane-cli words`: the words between quotes, so that trailing blanks
// can be seen; a clear error and a non-zero status otherwise.
class TestWordsCommand : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("trailing blank") << QStringList{"words", "100"} << 0 << "\"ONE HUNDRED \"\n"
                                        << "";
        QTest::newRow("limit message")
            << QStringList{"words", "1000000000"} << 0 << "\"Digit excced Maximum limit\"\n"
            << "";
        QTest::newRow("not an amount") << QStringList{"words", "-5"} << 1 << ""
                                       << "\"-5\" cannot be put into words";
        QTest::newRow("no value") << QStringList{"words"} << 2 << ""
                                  << "usage: quorvane-cli words VALUE";
        QTest::newRow("two values") << QStringList{"words", "1", "2"} << 2 << ""
                                    << "usage";
    }

    void words()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess p;
        p.start(QStringLiteral(QUORVANE_CLI), args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), status);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        const QString error = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.isEmpty() ? error.isEmpty() : error.contains(err), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestWordsCommand)
#include "tst_wordscommand.moc"
