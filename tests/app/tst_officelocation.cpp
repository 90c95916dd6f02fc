/*
 * Checks OfficeLocation::choose against folders made once under a temporary root. Bin stands for
 * an installed program, office, older and converting each hold a data file of a different kind,
 * and home is the user's folder. Each data row gives, relative to the root, the program's folder,
 * the arguments, the remembered office and the expected folder. A last test checks that remember
 * stores a cleaned path and that remembered returns it.
 */
#include "core/app/OfficeLocation.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Which folder the program opens: its own when it was copied into an
// office, else the user's (named, last used, or the default).
class TestOfficeLocation : public QObject
{
    Q_OBJECT

private:
    // Shared by every row. Its folders are made in initTestCase and removed with the test object.
    QTemporaryDir m_root;

    QString path(const QString &name) const { return QDir(m_root.path()).filePath(name); }

    // Makes the folder, with one empty file for each name given.
    void makeFolder(const QString &name, const QStringList &files = {})
    {
        QVERIFY(QDir().mkpath(path(name)));
        for (const QString &file : files) {
            QFile f(QDir(path(name)).filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

private slots:
    void initTestCase()
    {
        // Switches QStandardPaths to its test locations before anything asks for them.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_root.isValid());
        makeFolder(QStringLiteral("bin"));
        makeFolder(QStringLiteral("office"), {QStringLiteral("Data.mdb")});
        makeFolder(QStringLiteral("older"), {QStringLiteral("Data.jet")});
        makeFolder(QStringLiteral("converting"), {QStringLiteral("Data.mdb.converting")});
        makeFolder(QStringLiteral("home"));
        makeFolder(QStringLiteral("elsewhere"));
    }

    void choose_data()
    {
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("expected");

        const QString none;
        // With no office beside the program and nothing remembered, the default is Quorvane inside
        // home.
        QTest::newRow("installed, first start") << "bin" << QStringList{} << none << "home/Quorvane";
        QTest::newRow("installed, last office") << "bin" << QStringList{} << "elsewhere" << "elsewhere";
        // A remembered folder that does not exist falls back to the default.
        QTest::newRow("installed, last office gone")
            << "bin" << QStringList{} << "gone" << "home/Quorvane";
        // A data file beside the program wins over the remembered office.
        QTest::newRow("copied into an office") << "office" << QStringList{} << "elsewhere" << "office";
        QTest::newRow("copied into an older office") << "older" << QStringList{} << none << "older";
        QTest::newRow("copied into a half-converted office")
            << "converting" << QStringList{} << none << "converting";
        // A named folder wins even over the program's own office.
        QTest::newRow("folder named") << "office" << QStringList{"elsewhere"} << none << "elsewhere";
        QTest::newRow("options are not folders")
            << "bin" << QStringList{"--reverse", "elsewhere"} << none << "elsewhere";
        // A named folder is taken even before it exists.
        QTest::newRow("named folder not there yet")
            << "bin" << QStringList{"new/one"} << "elsewhere" << "new/one";
    }

    void choose()
    {
        QFETCH(QString, programDir);
        QFETCH(QStringList, arguments);
        QFETCH(QString, remembered);
        QFETCH(QString, expected);

        // Arguments are given relative to the working folder, as a shell would.
        QVERIFY(QDir::setCurrent(m_root.path()));
        const QString chosen = OfficeLocation::choose(path(programDir), arguments,
                                                      remembered.isEmpty() ? QString() : path(remembered),
                                                      path(QStringLiteral("home")));
        // Expected paths are cleaned, so choose must return paths without ".." or doubled
        // separators.
        QCOMPARE(chosen, QDir::cleanPath(path(expected)));
    }

    void lastOfficeIsRememberedForTheUser()
    {
        // "elsewhere/../office" is remembered as office, so the path is cleaned before it is
        // stored.
        OfficeLocation::remember(path(QStringLiteral("elsewhere/../office")));
        QCOMPARE(OfficeLocation::remembered(), path(QStringLiteral("office")));
        // A later remember replaces the earlier one.
        OfficeLocation::remember(path(QStringLiteral("elsewhere")));
        QCOMPARE(OfficeLocation::remembered(), path(QStringLiteral("elsewhere")));
    }
};

QTEST_GUILESS_MAIN(TestOfficeLocation)
#include "tst_officelocation.moc"
