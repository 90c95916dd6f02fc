#include "core/common/Units.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FormatStore.h"
#include "core/printing/FormPrintJob.h"
#include "core/printing/FormProof.h"
#include "printing/PrintOffice.h"
#include "report/PdfWords.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kDpi = 144; // pictures of the pages: 10 twips a pixel

// The forms as a PDF, as the command line writes them, posing as the kind
// of output a test names.
class PdfOutput : public FormPrintJob::Output
{
public:
    PdfOutput(QString path, Kind kind)
        : m_path(std::move(path))
        , m_kind(kind)
    {}
    Kind kind() const override { return m_kind; }
    std::optional<QSizeF> page(const Report &) override { return std::nullopt; }
    void send(const PrintRun::PreparedForms &forms, const std::function<void()> &started) override
    {
        started();
        ReportPainter::writePdf(forms.report, m_path, 0, 0, {}, forms.decoration);
        pages = forms.report.render().pages.size();
    }
    qsizetype pages = 0;

private:
    QString m_path;
    Kind m_kind;
};

class Yes : public FormPrintJob::Questions
{
public:
    bool printWithoutQuantity(int) override { return true; }
    bool printOffPaper(const QStringList &) override { return true; }
    void savingStopped(const QuorvaneError &) override {}
};

// The first page of `pdf` as a grey picture.
QImage pageImage(const QString &pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The darkest grey within two pixels of a paper point given in twips.
int darkestNear(const QImage &page, QPointF twips)
{
    const QPoint at((twips * kDpi / Units::TwipsPerInch).toPoint());
    int darkest = 255;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (page.valid(at.x() + dx, at.y() + dy))
                darkest = qMin(darkest, qGray(page.pixel(at.x() + dx, at.y() + dy)));
    return darkest;
}

FieldRow row(const QString &code, double left, double top, double width)
{
    FieldRow r;
    r.code = code;
    r.left = Length::inches(left);
    r.top = Length::inches(top);
    r.width = Length::inches(width);
    r.visible = true;
    return r;
}

// A scan in mid grey with one black square of 100 pixels, 200 pixels from
// its top left corner: at 100 pixels to the inch, 2 inches in.
QByteArray scanBytes()
{
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter(&image).fillRect(200, 200, 100, 100, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Proof
{
    QString pdf;
    FormPrintJob::Result result;
    qsizetype pages = 0;
};

Proof print(const PrintOffice &office, const QTemporaryDir &dir, const QString &name, bool proof,
            std::optional<int> format = {}, FormPrintJob::Output::Kind kind = FormPrintJob::Output::Kind::File)
{
    FormPrintJob::Request request;
    request.saveDetails = false;
    request.proof = proof;
    request.run.srNos = {1, 2};
    request.run.date = QDate(2026, 12, 16);
    request.format = format;
    Proof out;
    out.pdf = dir.filePath(name);
    PdfOutput output(out.pdf, kind);
    Yes yes;
    out.result = FormPrintJob::run(office.db(), office.dir(), request, yes, output);
    out.pages = output.pages;
    return out;
}

} // namespace

class TestFormProof : public QObject
{
    Q_OBJECT

private slots:
    // Each field's box is outlined in light grey and captioned above it with
    // the designer's caption, over the first client's data only; margins
    // move outlines and captions with the fields.
    void proofHoldsOutlinesAndCaptions_data()
    {
        QTest::addColumn<double>("topMargin");
        QTest::addColumn<double>("leftMargin");
        QTest::newRow("no margins") << 0.0 << 0.0;
        QTest::newRow("margins") << 0.5 << 0.25;
    }

    void proofHoldsOutlinesAndCaptions()
    {
        QFETCH(double, topMargin);
        QFETCH(double, leftMargin);
        PrintOffice office;
        office.addClient(1, "ASHA");
        office.addClient(2, "RAVI");
        office.addCurrentFormat("PROOF", topMargin, leftMargin, {row("Name11", 1.5, 3.0, 3.0)});
        QTemporaryDir dir;
        const Proof proof = print(office, dir, "proof.pdf", true, {}, FormPrintJob::Output::Kind::Printer);
        QCOMPARE(proof.result.outcome, FormPrintJob::Outcome::Sent);
        QCOMPARE(proof.result.forms, 1);
        // Plain paper uses up no form: nothing is logged.
        QCOMPARE(office.scalar("SELECT count(*) FROM tbl_Print").toInt(), 0);

        const QList<PdfWord> words = pdfWords(proof.pdf);
        const QPointF box(Units::inchesToPoints(leftMargin + 1.5), Units::inchesToPoints(topMargin + 3.0));
        const auto near = [&](const QString &text, QPointF at, double below) {
            for (const PdfWord &w : words) {
                if (w.text == text && qAbs(w.box.left() - at.x()) < 1.0 && w.box.bottom() <= at.y() + below &&
                    w.box.bottom() > at.y() - 8)
                    return true;
            }
            return false;
        };
        // One client's form: the second client is not on it.
        QVERIFY(std::none_of(words.cbegin(), words.cend(), [](const PdfWord &w) { return w.text == "RAVI"; }));
        QVERIFY(std::all_of(words.cbegin(), words.cend(), [](const PdfWord &w) { return w.page == 1; }));
        QVERIFY2(near("ASHA", box, 14), "the client's name is not in its box");
        // "Name of First Applicant 1" sits just above the box, at its left edge.
        const QString caption = QString(FieldCatalog::find(u"Name11")->designerCaption);
        QVERIFY2(near(caption.section(' ', 0, 0), box, 0.5), qPrintable(caption));

        // The box's left edge and top are drawn in light grey, its inside
        // away from the text stays white.
        const QImage page = pageImage(proof.pdf);
        QVERIFY(!page.isNull());
        const QPointF corner(Units::inchesToTwips(leftMargin + 1.5), Units::inchesToTwips(topMargin + 3.0));
        const double width = Units::inchesToTwips(3.0);
        const int edge = darkestNear(page, corner + QPointF(0, 60));
        QVERIFY2(edge < 235 && edge > 100, qPrintable(QString::number(edge)));
        QVERIFY(darkestNear(page, corner + QPointF(width / 2, 0)) < 235);
        QVERIFY(darkestNear(page, corner + QPointF(width - 200, 100)) > 250);
        // Without a scan of the form there is nothing under it: paper far
        // from any field stays white.
        QCOMPARE(darkestNear(page, QPointF(Units::inchesToTwips(10.5), Units::inchesToTwips(16.5))), 255);
    }

    // The format's scan lies faintly under the proof where its placement and
    // the margins put it: its black square shows grey, not black.
    void proofShowsTheBackdropWhereItLies()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        office.addCurrentFormat("PROOF", 0.5, 0.25, {row("Name11", 1.5, 3.0, 3.0)});
        const int srNo = FormatStore(office.db()).findByName("PROOF")->srNo;
        // 100 pixels to the inch, its corner at 1 inch across and 2 down.
        BackdropStore(office.db()).attach(srNo, BackdropScan::fromBytes(scanBytes(), "scan"),
                                          BackdropPlacement{1.0, 2.0, 100, 100});
        QTemporaryDir dir;
        const QImage page = pageImage(print(office, dir, "proof.pdf", true).pdf);
        QVERIFY(!page.isNull());
        const auto inches = [](double x, double y) {
            return QPointF(Units::inchesToTwips(x), Units::inchesToTwips(y));
        };
        // The square's middle: margin + offset + 2.5 inches.
        const int square = darkestNear(page, inches(0.25 + 1.0 + 2.5, 0.5 + 2.0 + 2.5));
        QVERIFY2(square > 150 && square < 200, qPrintable(QString::number(square)));
        const int grey = darkestNear(page, inches(0.25 + 1.0 + 5.5, 0.5 + 2.0 + 7.5));
        QVERIFY2(grey > 200 && grey < 250, qPrintable(QString::number(grey)));
        // Beyond the scan's edge the paper is white.
        QCOMPARE(darkestNear(page, inches(0.25 + 1.0 + 6.2, 0.5 + 2.0 + 7.5)), 255);
    }

    // A real run never paints the scan: its pages are the same with and
    // without one, while the proof of the same format shows it.
    void backdropNeverInARealPrint()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        office.addClient(2, "RAVI");
        const int srNo = FormatStore(office.db()).current()->srNo;
        QTemporaryDir dir;
        const QImage bare = pageImage(print(office, dir, "bare.pdf", false).pdf);
        const QImage bareProof = pageImage(print(office, dir, "bare-proof.pdf", true).pdf);
        BackdropStore(office.db()).attach(srNo, BackdropScan::fromBytes(scanBytes(), "scan"),
                                          BackdropPlacement{0, 0, 100, 100});
        const Proof real = print(office, dir, "with.pdf", false);
        QCOMPARE(real.result.forms, 2);
        const QImage with = pageImage(real.pdf);
        const QImage withProof = pageImage(print(office, dir, "with-proof.pdf", true).pdf);
        QVERIFY(!bare.isNull() && !with.isNull() && !bareProof.isNull() && !withProof.isNull());
        QVERIFY(bare == with);
        QVERIFY(bareProof != withProof);
        QVERIFY(bare != bareProof);
    }

    // From the designer a proof is of the format open there, current or not.
    void proofOfAChosenFormat()
    {
        PrintOffice office;
        office.addClient(1, "ASHA");
        office.addCurrentFormat("CURRENT", 0, 0, {row("Name11", 1.0, 1.0, 3.0)});
        Format other;
        other.header.name = "OTHER";
        other.rows = {row("Name11", 4.0, 6.0, 3.0)};
        const int otherSrNo = FormatStore(office.db()).create(other);
        QTemporaryDir dir;
        const QList<PdfWord> words = pdfWords(print(office, dir, "proof.pdf", true, otherSrNo).pdf);
        bool found = false;
        for (const PdfWord &w : words)
            found = found || (w.text == "ASHA" && qAbs(w.box.left() - Units::inchesToPoints(4.0)) < 1.0);
        QVERIFY(found);
    }
};

QTEST_MAIN(TestFormProof)
#include "tst_formproof.moc"
