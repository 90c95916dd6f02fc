/*
 * Checks Settings, the reader and writer of .ini files. It covers the errors raised for a missing
 * or bad path, how ReadVal matches section and key names, trims blanks and decodes the file's
 * bytes, and how WriteVal edits a file in place. A write must keep the file's line endings, its
 * encoding, its comments and the spelling of names already there. Every file goes into one
 * QTemporaryDir that lives as long as the test object, so tests give files their own names or
 * overwrite them. The helpers write and read raw bytes so results are compared byte for byte.
 */
#include "core/app/Settings.h"
#include "core/common/QuorvaneError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path so it can go straight to Settings. WriteOnly in QFile also truncates,
    // so reusing a name replaces the earlier content.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Reads a file's raw bytes so written output is compared exactly, line endings and encoding
    // included.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void pathErrors()
    {
        // A default-constructed Settings has no file. Reading must raise error 1254 from source
        // Settings with the stated text, and writing must raise as well.
        Settings s;
        try {
            s.ReadVal(QStringLiteral("A"), QStringLiteral("B"));
            // Reached only when ReadVal did not throw.
            QFAIL("ReadVal without a path must raise");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.number(), 1254);
            QCOMPARE(e.source(), QStringLiteral("Settings"));
            QCOMPARE(e.description(), QStringLiteral("Invalid or no .ini file specified."));
        }
        QVERIFY_THROWS_EXCEPTION(QuorvaneError,
                                 s.WriteVal(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));

        const QString good = writeFile(QStringLiteral("good.ini"), "[A]\r\nB=1\r\n");
        s.setIniFile(good);
        try {
            // A missing file must raise error 1772 and leave the earlier good path in place.
            s.setIniFile(m_dir.filePath(QStringLiteral("missing.ini")));
            QFAIL("a missing file must raise");
        } catch (const QuorvaneError &e) {
            QCOMPARE(e.number(), 1772);
            QCOMPARE(e.source(), QStringLiteral("Settings"));
            QCOMPARE(e.description(), QStringLiteral("Invalid .ini file path."));
        }
        QCOMPARE(s.iniFile(), good);
        // Reading with lower-case names after the refused path proves the good file is still in
        // use and that names match case-blind.
        QCOMPARE(s.ReadVal(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("1"));
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // One file with a leading comment line and two sections serves most rows, so each lookup
        // is tested against a neighbouring section. A key that exists only in the other section
        // reads as empty.
        const QByteArray file = "; comment\r\n[Import Database]\r\nLocation=C:\\Q\\Import.mdb\r\n"
                                "[Version2.00]\r\nRemark= \r\nOption=1\r\nEmpty=\r\n";
        QTest::newRow("section with a space") << file << "Import Database"
                                              << "Location"
                                              << "C:\\Q\\Import.mdb";
        QTest::newRow("names case-blind") << file << "IMPORT database"
                                          << "LOCATION"
                                          << "C:\\Q\\Import.mdb";
        // A value of one blank comes back as that blank, not trimmed to empty.
        QTest::newRow("one space stays") << file << "Version2.00"
                                         << "Remark"
                                         << " ";
        QTest::newRow("missing section") << file << "Other"
                                         << "Option"
                                         << "";
        QTest::newRow("missing key") << file << "Version2.00"
                                     << "Nothing"
                                     << "";
        QTest::newRow("empty value") << file << "Version2.00"
                                     << "Empty"
                                     << "";
        QTest::newRow("key of another section") << file << "Import Database"
                                                << "Option"
                                                << "";
        // Bytes that are not valid UTF-8 are read as Windows-1252.
        QTest::newRow("Windows-1252 text") << QByteArray("[S]\nK=caf\xe9 \x80"
                                                         "5\n")
                                           << "S"
                                           << "K" << QString::fromUtf8("café €5");
        // A firm's name saved as UTF-8 by a text editor, with and without a
        // byte order mark, reads as typed, not as two code-page letters per letter.
        QTest::newRow("UTF-8 text") << QByteArray("[Firm]\r\nName=\xc3\x9cNAL \xc5\x9e"
                                       "AH\r\n") << "Firm"
                                    << "Name" << QString::fromUtf8("ÜNAL ŞAH");
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xef\xbb\xbf[Firm]\r\nName=\xc3\x9cNAL\r\n") << "Firm"
            << "Name" << QString::fromUtf8("ÜNAL");
        QTest::newRow("Windows-1252 that is not UTF-8") << QByteArray("[Firm]\r\nName=\xdcNAL\r\n") << "Firm"
                                                        << "Name" << QString::fromUtf8("ÜNAL");
        // Files edited by hand: a note after the section's bracket, blanks
        // around the equals sign, a remark of blanks only.
        const QByteArray handEdited = "[Import Database] ; where the library lives\r\n"
                                      "Location = C:\\x\\Import.mdb \t\r\n"
                                      "[ Version2.00 ]\r\nRemark=   \r\nOption =\t1\r\n";
        // The section is still found with a note after its closing bracket and blanks inside the
        // brackets.
        QTest::newRow("note after the section") << handEdited << "Import Database"
                                                << "Location"
                                                << "C:\\x\\Import.mdb";
        // Blanks and tabs around the equals sign and after the value are stripped.
        QTest::newRow("blanks around the value") << handEdited << "Version2.00"
                                                 << "Option"
                                                 << "1";
        // A value made only of blanks is returned whole, unlike the blanks that surround a real
        // value.
        QTest::newRow("value of blanks only") << handEdited << "Version2.00"
                                              << "Remark"
                                              << "   ";
        // Longer values are cut: 1500 letters come back as exactly 1023.
        QTest::newRow("cut to 1023") << (QByteArray("[S]\nK=") + QByteArray(1500, 'x') + "\n") << "S"
                                     << "K" << QString(1023, u'x');
    }

    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const Settings s(writeFile(QStringLiteral("read.ini"), file));
        const QString value = s.ReadVal(section, key);
        QCOMPARE(value, expected);
        // This also requires missing sections, missing keys and empty values to come back empty.
        QCOMPARE(value.isEmpty(), expected.isEmpty());
    }

    void writeAddsThenReplacesInPlace()
    {
        const QString path =
            writeFile(QStringLiteral("write.ini"), "; keep me\r\n[First]\r\nA=1\r\n\r\n[Last]\r\nZ=9\r\n");
        const Settings s(path);
        // The section name is given in lower case, yet B must join the existing First section
        // rather than start a new one.
        QVERIFY(s.WriteVal(QStringLiteral("first"), QStringLiteral("B"), QStringLiteral("2")));
        // A section that does not exist is appended at the end of the file.
        QVERIFY(s.WriteVal(QStringLiteral("New Section"), QStringLiteral("K"), QStringLiteral("v")));
        // Replaced in place; the key keeps the file's spelling.
        QVERIFY(s.WriteVal(QStringLiteral("FIRST"), QStringLiteral("a"), QStringLiteral("one")));
        // B sits right after the last key of First, before the blank line. The later rewrite of a
        // changes only the value of the existing A line.
        QCOMPARE(readFile(path), QByteArray("; keep me\r\n[First]\r\nA=one\r\nB=2\r\n\r\n[Last]\r\nZ=9\r\n"
                                            "[New Section]\r\nK=v\r\n"));
        QCOMPARE(s.ReadVal(QStringLiteral("First"), QStringLiteral("A")), QStringLiteral("one"));
    }

    void writeFindsASectionWithANote()
    {
        // The section line carries a note, and the key line has a blank before the equals sign.
        const QString path =
            writeFile(QStringLiteral("note.ini"), "[Import Database] ; note\r\nLocation = C:\\old.mdb\r\n");
        const Settings s(path);
        QVERIFY(s.WriteVal(QStringLiteral("Import Database"), QStringLiteral("Location"),
                           QStringLiteral("D:\\new.mdb")));
        // The section line and its note stay untouched. The text before the equals sign keeps its
        // blank, and everything after the sign is replaced, giving Location =D:\new.mdb.
        QCOMPARE(readFile(path), QByteArray("[Import Database] ; note\r\nLocation =D:\\new.mdb\r\n"));
        QCOMPARE(s.ReadVal(QStringLiteral("import database"), QStringLiteral("location")),
                 QStringLiteral("D:\\new.mdb"));
    }

    void writeIntoEmptyFileAndKeepsLineEndings()
    {
        // Despite the variable's name, this file starts empty.
        const QString crlf = writeFile(QStringLiteral("empty.ini"), QByteArray());
        QVERIFY(Settings(crlf).WriteVal(QStringLiteral("Version2.00"), QStringLiteral("Option"),
                                        QStringLiteral("0")));
        // Writing into an empty file creates the section and uses CRLF endings.
        QCOMPARE(readFile(crlf), QByteArray("[Version2.00]\r\nOption=0\r\n"));

        const QString lf = writeFile(QStringLiteral("lf.ini"), "[S]\nA=1\n");
        QVERIFY(Settings(lf).WriteVal(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2")));
        // A file with bare LF endings keeps LF for the added line.
        QCOMPARE(readFile(lf), QByteArray("[S]\nA=1\nB=2\n"));
    }

    void windows1252RoundTripAndRefusal()
    {
        const QString path = writeFile(QStringLiteral("cp.ini"), "[S]\r\nK=old\r\n");
        const Settings s(path);
        const QString text = QString::fromUtf8("Rs. 5 € — “quoted” ü");
        // A value the code page can hold is written, and it must read back unchanged.
        QVERIFY(s.WriteVal(QStringLiteral("S"), QStringLiteral("K"), text));
        QCOMPARE(s.ReadVal(QStringLiteral("S"), QStringLiteral("K")), text);
        QVERIFY(readFile(path).contains("\x80"));

        // The bytes are saved after the successful write so the two refused writes can be shown to
        // change nothing.
        const QByteArray before = readFile(path);
        QVERIFY_THROWS_EXCEPTION(
            QuorvaneError, s.WriteVal(QStringLiteral("S"), QStringLiteral("K"), QString::fromUtf8("₹ 100")));
        // A line break would split the entry into two lines, so it must throw as well.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, s.WriteVal(QStringLiteral("S"), QStringLiteral("K"),
                                                           QStringLiteral("two\nlines")));
        QCOMPARE(readFile(path), before);
    }

    // A file is written back in the encoding it was read in: the other
    // values keep their bytes, the new one joins them in that encoding.
    void writeKeepsTheFilesEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("UTF-8") << QByteArray("[Firm]\r\nName=\xc3\x9cNAL\r\n") << QString::fromUtf8("ŞAH ₹")
                               << QByteArray("[Firm]\r\nName=\xc3\x9cNAL\r\nSecondLine=\xc5\x9e"
                                             "AH \xe2\x82\xb9\r\n");
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xef\xbb\xbf[Firm]\r\nName=\xc3\x9cNAL\r\n") << QString::fromUtf8("É")
            << QByteArray("\xef\xbb\xbf[Firm]\r\nName=\xc3\x9cNAL\r\nSecondLine=\xc3\x89\r\n");
        QTest::newRow("Windows-1252") << QByteArray("[Firm]\r\nName=\xdcNAL\r\n") << QString::fromUtf8("É")
                                      << QByteArray("[Firm]\r\nName=\xdcNAL\r\nSecondLine=\xc9\r\n");
        // ASCII reads the same either way: it stays Windows-1252 while the
        // page holds the value, and becomes UTF-8 only when it cannot.
        QTest::newRow("ASCII, value of the code page")
            << QByteArray("[Firm]\r\nName=A\r\n") << QString::fromUtf8("É")
            << QByteArray("[Firm]\r\nName=A\r\nSecondLine=\xc9\r\n");
        QTest::newRow("ASCII, value beyond the code page")
            << QByteArray("[Firm]\r\nName=A\r\n") << QString::fromUtf8("Ş")
            << QByteArray("[Firm]\r\nName=A\r\nSecondLine=\xc5\x9e\r\n");
    }
    // Name is read before the write and compared after it. This shows the other value still
    // decodes the same once the new one has joined the file.
    void writeKeepsTheFilesEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        const QString path = writeFile(QStringLiteral("encoding.ini"), file);
        const Settings s(path);
        const QString name = s.ReadVal(QStringLiteral("Firm"), QStringLiteral("Name"));
        QVERIFY(s.WriteVal(QStringLiteral("Firm"), QStringLiteral("SecondLine"), value));
        QCOMPARE(readFile(path), expected);
        QCOMPARE(s.ReadVal(QStringLiteral("Firm"), QStringLiteral("SecondLine")), value);
        QCOMPARE(s.ReadVal(QStringLiteral("Firm"), QStringLiteral("Name")), name);
    }

    void readOnlyFileWriteReturnsFalse()
    {
        const QString path = writeFile(QStringLiteral("ro.ini"), "[S]\r\nK=1\r\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        // An account that can still write a read-only file, such as an administrator, would make
        // the check meaningless, so the test is skipped.
        if (QFileInfo(path).isWritable())
            QSKIP("running as a user who can write read-only files");
        // A write the file system refuses must return false rather than throw.
        QVERIFY(!Settings(path).WriteVal(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
