/*
 * Tests ReportFile, which parses report definitions from JSON, loads and saves them by path, and
 * writes them back as JSON. The data-driven error test feeds bad definitions through parse. Each
 * must fail with a BadReportFile QuorvaneError whose description names the file and points at the
 * element by its path, such as sections.details.objects[2] with the object's name. Round-trip
 * tests parse a rich fixture and every shipped report, write them out and read them back,
 * requiring equal definitions and identical JSON; a further test pins lengths to twips. The
 * ShippedReports checks require a bundled report to be written only where no file exists yet.
 */
#include "core/common/QuorvaneError.h"
#include "core/report/ReportErrors.h"
#include "core/report/ReportFile.h"
#include "core/report/ShippedReports.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every element of the format, so a round trip that drops one shows.
QByteArray rich()
{
    // REPORT_FIXTURES must expand to a string literal, because it is joined to "/Rich.rpt" by
    // literal concatenation. qFatal stops the whole run, since the round-trip test cannot do
    // without the fixture.
    QFile file(QStringLiteral(REPORT_FIXTURES "/Rich.rpt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture Rich.rpt");
    return file.readAll();
}

// Parses under the name Sample.rpt, so the description can be checked for that name in quotes.
// Reaching QFAIL means a bad definition loaded. Only a QuorvaneError numbered BadReportFile
// passes, and any other exception escapes and fails the test.
void expectFailure(const QByteArray &json, const QString &fragment)
{
    try {
        ReportFile::parse(json, QStringLiteral("Sample.rpt"));
        QFAIL("loaded");
    } catch (const QuorvaneError &error) {
        QCOMPARE(error.number(), ReportErrors::BadReportFile);
        QVERIFY2(error.description().contains(QLatin1String("\"Sample.rpt\"")),
                 qPrintable(error.description()));
        QVERIFY2(error.description().contains(fragment), qPrintable(error.description()));
    }
}

// Builds a version 1 definition holding only a details section 240 high. The caller's objects and
// formulas are pasted in raw, so they must be valid JSON array items separated by commas; formulas
// default to an empty array.
QByteArray details(const QByteArray &objects, const QByteArray &formulas = "[]")
{
    return "{\"version\": 1, \"formulas\": " + formulas +
           ", \"sections\": {\"details\": {\"height\": 240, \"objects\": [" + objects + "]}}}";
}

} // namespace

class TestReportFile : public QObject
{
    Q_OBJECT

private slots:
    void loadErrorsNameTheFileAndTheElement_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("bad JSON") << QByteArray("{\"version\": 1,\n \"title\": }")
                                  << "not valid JSON at line 2";
        QTest::newRow("not a definition") << QByteArray("[1, 2]") << "no report definition";
        QTest::newRow("no version") << QByteArray("{}") << "no version";
        QTest::newRow("newer version") << QByteArray(R"({"version": 2})") << "newer program";
        // 1e300 is far beyond any integer paper code, yet it must be refused with a message, not
        // converted.
        QTest::newRow("huge paper") << QByteArray(R"({"version": 1, "page": {"paper": 1e300}})")
                                    << "is not a paper code";
        // A huge version is printed in exponent form and followed by a comma in the message.
        QTest::newRow("huge version") << QByteArray(R"({"version": 1e30})") << "version 1e+30,";
        QTest::newRow("fractional version") << QByteArray(R"({"version": 1.5})") << "1.5 is not a version";
        // Positions in messages count from 1. The second object of the array is objects[2], and
        // its name follows in brackets.
        QTest::newRow("unknown object kind")
            << details(R"({"kind": "text", "name": "A"}, {"kind": "chart", "name": "Pie"})")
            << R"(sections.details.objects[2] ("Pie"): "kind" cannot be "chart")";
        QTest::newRow("object without kind") << details(R"({"name": "A"})") << "has no kind";
        QTest::newRow("missing formula")
            << details(R"({"kind": "formula", "name": "Remark1", "formula": "Remark"})")
            << "objects[1] (\"Remark1\"): the object's formula \"Remark\" is not a formula of the report";
        QTest::newRow("missing spacing formula")
            << details(R"({"kind": "field", "name": "Pin", "column": "PinCode", "spacing": "mSpace"})")
            << R"(the spacing formula "mSpace" is not a formula of the report)";
        QTest::newRow("misspelt element")
            << details(R"({"kind": "text", "name": "A", "canGorw": true})") << R"(unknown element "canGorw")";
        // Elements are checked per kind: "column" belongs to fields, so on a text object it is as
        // unknown as a misspelling.
        QTest::newRow("element of another kind")
            << details(R"({"kind": "text", "name": "A", "column": "X"})") << R"(unknown element "column")";
        QTest::newRow("field without column")
            << details(R"({"kind": "field", "name": "A"})") << "names no column";
        // A summary object is refused in the details section; the layout tests place summaries in
        // footers.
        QTest::newRow("summary in details")
            << details(R"({"kind": "summary", "name": "S", "column": "Amt"})") << "a summary belongs";
        QTest::newRow("bad colour") << details("{\"kind\": \"text\", \"name\": \"A\", \"color\": \"#12\"}")
                                    << R"("#12" is not a colour)";
        QTest::newRow("negative position")
            << details(R"({"kind": "text", "name": "A", "top": -5})") << R"("top" must not be less than 0)";
        // Formula positions also count from 1, and the message quotes the formula text that
        // failed.
        QTest::newRow("bad formula text") << details("", R"([{"name": "F", "text": "1 +"}])")
                                          << R"(formulas[1]: the text "1 +" is not a quoted text)";
        // "F" and "f" count as the same name, so formula names are compared without regard to
        // case.
        QTest::newRow("formula twice")
            << details("", R"([{"name": "F", "text": ""}, {"name": "f", "text": ""}])") << "there twice";
        QTest::newRow("unknown paper")
            << QByteArray(R"({"version": 1, "page": {"paper": 4242}})") << "page: 4242 is not a paper code";
        QTest::newRow("unknown section") << QByteArray(R"({"version": 1, "sections": {"footnotes": {}}})")
                                         << R"(sections: unknown element "footnotes")";
        // Each saved row must hold exactly one value per column; rows are counted from 1 in the
        // message.
        QTest::newRow("short saved row")
            << QByteArray(R"({"version": 1, "savedData": {"columns": ["A", "B"], "rows": [["x"]]}})")
            << "savedData.rows[1]: a row must hold one value per column";
    }

    void loadErrorsNameTheFileAndTheElement()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fragment);
        expectFailure(json, fragment);
    }

    void aMissingFileIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Gone.rpt"));
        try {
            ReportFile::load(path);
            QFAIL("loaded");
        } catch (const QuorvaneError &error) {
            // A missing file gives the general FileNotFound number, not a report error, and the
            // description still names the file.
            QCOMPARE(error.number(), ErrorNumber::FileNotFound);
            QVERIFY(error.description().contains(QLatin1String("Gone.rpt")));
        }
    }

    void loadSaveLoadKeepsTheDefinition()
    {
        const ReportDefinition first = ReportFile::parse(rich(), QStringLiteral("Rich.rpt"));
        // Spot checks that the sample really reached the model.
        QCOMPARE(first.groups.size(), 1);
        // In code, objects are indexed from 0, so at(1) is the second object, unlike the positions
        // counted from 1 in messages.
        QCOMPARE(first.details.objects.at(1).columns, QStringList({"Dp", "Acc"}));
        // The saved text holds an apostrophe and embedded double quotes, so escaping inside JSON
        // strings is exercised.
        QCOMPARE(first.savedData->value(1, 0).toString(), QStringLiteral("O'Neil \"Jr\""));
        const auto twips = [](double n) { return Length::twips(n); };
        // The margins compare as one value, so a single margin read in the wrong unit or into the
        // wrong side fails here.
        QCOMPARE(first.page.margins,
                 (ReportDefinition::Page::Margins{twips(200), twips(100), twips(400), twips(300)}));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rich.rpt"));
        // The round trip goes through a real file. The definitions are compared and so is their
        // JSON, so a difference must show in neither form for the test to pass.
        ReportFile::save(first, path);
        const ReportDefinition second = ReportFile::load(path);
        QVERIFY(second == first);
        QCOMPARE(ReportFile::toJson(second), ReportFile::toJson(first));
    }

    // Report files hold twips: a length read in another unit, or written
    // back in one, would move every printed position while a round trip
    // through the program still agreed with itself.
    void lengthsAreReadAndWrittenInTwips()
    {
        // Fractional values such as 200.5 and 0.125 show that lengths are kept exactly, not
        // rounded to whole twips, both when read and when written.
        const QByteArray json = R"({"version": 1,
            "page": {"margins": {"top": 100, "left": 200.5, "bottom": 300, "right": 400}},
            "sections": {"details": {"height": 240.25, "objects": [
                {"kind": "line", "name": "Rule", "top": 100.5, "left": 7.25, "width": 2880,
                 "height": 0.125, "lineWidth": 15}]}}})";
        const ReportDefinition d = ReportFile::parse(json, QStringLiteral("Lengths.rpt"));
        QCOMPARE(d.details.objects.size(), 1);
        const ReportObject &rule = d.details.objects.first();
        const QJsonObject written = QJsonDocument::fromJson(ReportFile::toJson(d)).object();
        const QJsonObject details = written[u"sections"][u"details"].toObject();
        const QJsonObject margins = written[u"page"][u"margins"].toObject();
        const QJsonObject object = details[u"objects"][0].toObject();
        // Each entry pairs the Length parsed for one element, the JSON value written back for the
        // same element, and the number in the file. The loop requires all three to agree exactly.
        const struct
        {
            const char *name;
            Length read;
            QJsonValue writtenValue;
            double inFile;
        } lengths[] = {
            {"margin top", d.page.margins.top, margins[u"top"], 100},
            {"margin left", d.page.margins.left, margins[u"left"], 200.5},
            {"margin bottom", d.page.margins.bottom, margins[u"bottom"], 300},
            {"margin right", d.page.margins.right, margins[u"right"], 400},
            {"section height", d.details.height, details[u"height"], 240.25},
            {"top", rule.top, object[u"top"], 100.5},
            {"left", rule.left, object[u"left"], 7.25},
            {"width", rule.width, object[u"width"], 2880},
            {"height", rule.height, object[u"height"], 0.125},
            {"line width", rule.lineWidth, object[u"lineWidth"], 15},
        };
        for (const auto &length : lengths) {
            QVERIFY2(length.read == Length::twips(length.inFile), length.name);
            // A length written as a string or an object, rather than a JSON number, fails here.
            QVERIFY2(length.writtenValue.isDouble(), length.name);
            QVERIFY2(length.writtenValue.toDouble() == length.inFile, length.name);
        }
    }

    // Every listed shipped report must parse and survive a toJson and parse round trip. The two
    // names checked first guard against a list that is empty or lacks known reports.
    void shippedReportsLoadAndRoundTrip()
    {
        const QStringList names = ShippedReports::names();
        QVERIFY(names.contains(QStringLiteral("FormFormat1.rpt")));
        QVERIFY(names.contains(QStringLiteral("Map.rpt")));
        for (const QString &name : names) {
            const ReportDefinition d = ReportFile::parse(ShippedReports::content(name), name);
            QVERIFY2(ReportFile::parse(ReportFile::toJson(d), name) == d, qPrintable(name));
        }
    }

    void shippedReportsAreWrittenButNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Map.rpt"));
        // Writing to a fresh path copies the shipped content byte for byte.
        ShippedReports::write(QStringLiteral("Map.rpt"), path);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), ShippedReports::content(QStringLiteral("Map.rpt")));
        written.close();

        // Stands in for a report the user has changed, at the same path as the shipped one.
        QFile own(path);
        QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        own.write("the office's own");
        own.close();
        // A second write must throw and leave the user's bytes untouched, which the next read
        // confirms.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, ShippedReports::write(QStringLiteral("Map.rpt"), path));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("the office's own"));
        // Asking for a name that is not shipped throws as well.
        QVERIFY_THROWS_EXCEPTION(QuorvaneError, ShippedReports::content(QStringLiteral("Nothing.rpt")));
    }
};

// GUI-less main: nothing in this file measures text or paints.
QTEST_GUILESS_MAIN(TestReportFile)
#include "tst_reportfile.moc"
