/*
 * Runs the `quorvane-cli words` command with each row's arguments and checks the exit status, the
 * text on stdout and, through CLI_ENDS_WITH, the error text. The data rows cover a plain amount,
 * the limit message, a value the command rejects, and a missing or extra argument.
 */
#include "support/CliRun.h"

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
        // The amount 100 prints with a blank after HUNDRED, and the quotes make that blank part of
        // the compared text.
        QTest::newRow("trailing blank") << QStringList{"words", "100"} << 0 << "\"ONE HUNDRED \"\n"
                                        << "";
        QTest::newRow("limit message")
            << QStringList{"words", "1000000000"} << 0 << "\"Digit excced Maximum limit\"\n"
            << "";
        // A negative value is refused with status 1, while wrong argument counts below use status
        // 2.
        QTest::newRow("not an amount") << QStringList{"words", "-5"} << 1 << ""
                                       << "\"-5\" cannot be put into words";
        QTest::newRow("no value") << QStringList{"words"} << 2 << ""
                                  << "usage: quorvane-cli words VALUE";
        // Only the word "usage" is given as the error text here, so the rest of the usage line is
        // not pinned.
        QTest::newRow("two values") << QStringList{"words", "1", "2"} << 2 << ""
                                    << "usage";
    }

    void words()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CliRun run = CliRun::of(args);
        CLI_ENDS_WITH(run, status, err);
        QCOMPARE(run.out, out);
        // Rows that expect no error text also demand that stderr is completely empty.
        if (err.isEmpty())
            QCOMPARE(run.err, QString());
    }
};

QTEST_GUILESS_MAIN(TestWordsCommand)
#include "tst_wordscommand.moc"
