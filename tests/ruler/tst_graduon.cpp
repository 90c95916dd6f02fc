#include "ruler/Graduon.h"
#include "ruler/RulerScale.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// A ruler whose surface is `lengthTwips` long and 300 twips deep.
std::unique_ptr<Graduon> ruler(double lengthTwips, int mode, int orientation = 0)
{
    auto r = std::make_unique<Graduon>();
    const double tpp = r->twipsPerPixel();
    const int length = int(std::lround(lengthTwips / tpp));
    const int depth = int(std::lround(300 / tpp));
    r->resize(length, depth);
    if (orientation != 0)
        r->setOrientation(orientation);
    r->setRulerMode(mode);
    return r;
}

// Pixels of column `x` (or row, for a vertical ruler) that differ from the
// surface's back colour.
int inkAcross(const QImage &img, int at, bool vertical, QColor back)
{
    int ink = 0;
    const int depth = vertical ? img.width() : img.height();
    for (int d = 0; d < depth; ++d) {
        const QRgb px = vertical ? img.pixel(d, at) : img.pixel(at, d);
        if (px != back.rgb())
            ++ink;
    }
    return ink;
}

} // namespace

class TestGraduon : public QObject
{
    Q_OBJECT

private slots:
    void unitLengths_data();
    void unitLengths();
    void scaleMarks_data();
    void scaleMarks();
    void ticksArePainted();
    void centimetresMeasure();
    void markers_data();
    void markers();
    void resizeRemovesMarker();
    void borderStyles_data();
    void borderStyles();
    void orientationTurnsTheRuler();
    void unitMenu();
    void propertyStore();
    void missingKeysReadAsDefaults();
};

void TestGraduon::unitLengths_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<double>("expected"); // -1: the unit stays as it was
    QTest::newRow("centimetre is 1440 / 2.54") << 0 << 15.0 << 566.9291338582677;
    QTest::newRow("inch") << 1 << 15.0 << 1440.0;
    QTest::newRow("pixel at 96 dpi") << 2 << 15.0 << 1500.0;
    QTest::newRow("pixel at 120 dpi") << 2 << 12.0 << 1200.0;
    QTest::newRow("pixel rounded") << 2 << 1440.0 / 144 * 1.0033 << 1003.0;
    QTest::newRow("twip") << 3 << 15.0 << 1000.0;
    QTest::newRow("unknown") << 7 << 15.0 << -1.0;
    QTest::newRow("negative") << -1 << 15.0 << -1.0;
}

void TestGraduon::unitLengths()
{
    QFETCH(int, mode);
    QFETCH(double, twipsPerPixel);
    QFETCH(double, expected);
    QCOMPARE(RulerScale::unitLength(mode, twipsPerPixel).value_or(-1), expected);

    // The control keeps its unit for a value that names none.
    Graduon r;
    QCOMPARE(r.unitLength(), RulerScale::CentimetreTwips);
    r.setRulerMode(1);
    r.setRulerMode(mode);
    QCOMPARE(r.rulerMode(), mode);
    if (expected < 0)
        QCOMPARE(r.unitLength(), 1440.0);
}

void TestGraduon::scaleMarks_data()
{
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("lastVisibleNumber");
    QTest::addColumn<int>("groups");
    QTest::newRow("11 inches of sheet") << 1440.0 << 15840.0 << 10 << 11;
    QTest::newRow("17 inches of sheet") << 1440.0 << 24480.0 << 16 << 17;
    QTest::newRow("centimetres") << RulerScale::CentimetreTwips << 2000.0 << 3 << 4;
    QTest::newRow("17 inches in centimetres") << RulerScale::CentimetreTwips << 24480.0 << 43 << 44;
    QTest::newRow("shorter than a step") << 1440.0 << 100.0 << 0 << 0;
    QTest::newRow("exactly one step") << 1440.0 << 144.0 << 0 << 0;
    QTest::newRow("just past one step") << 1440.0 << 145.0 << 0 << 1;
}

// Numbers on every unit line from 1, a half tick halfway, short ticks on
// every tenth; the last group is laid whole even past the end.
void TestGraduon::scaleMarks()
{
    QFETCH(double, unit);
    QFETCH(double, length);
    QFETCH(int, lastVisibleNumber);
    QFETCH(int, groups);
    const RulerScale::Marks m = RulerScale::marks(unit, length);
    QCOMPARE(m.labels.size(), groups);
    QCOMPARE(m.ticks.size(), groups * 10);
    int visible = 0;
    for (int i = 0; i < m.labels.size(); ++i) {
        QCOMPARE(m.labels[i].number, i + 1);
        QCOMPARE(m.labels[i].position, (i + 1) * unit);
        if (m.labels[i].position < length)
            visible = m.labels[i].number;
    }
    QCOMPARE(visible, lastVisibleNumber);
    for (int i = 0; i < m.ticks.size(); ++i) {
        const int k = i % 10 + 1;
        QCOMPARE(m.ticks[i].position, (i + 1) * unit / 10.0);
        QCOMPARE(m.ticks[i].depth, k == 10 ? 1.0 : k == 5 ? 0.5 : 0.125);
    }
}

// What the marks say is what lands on the surface: in inch mode the unit
// line runs across the whole depth, the half tick covers the lower half,
// and the mark of 11 on the far edge of 11 inches is cut off.
void TestGraduon::ticksArePainted()
{
    auto r = ruler(15840, 1);
    const QImage img = r->surface();
    const QColor back = r->backColor();
    const double tpp = r->twipsPerPixel();
    const int depth = img.height();
    const int unitLine = int(std::floor(1440 / tpp));
    const int halfTick = int(std::floor(720 / tpp));
    const int empty = int(std::floor(1000 / tpp));
    QCOMPARE(inkAcross(img, unitLine, false, back), depth);
    QVERIFY(inkAcross(img, halfTick, false, back) >= depth / 2);
    QVERIFY(inkAcross(img, halfTick, false, back) < depth);
    // Below the half tick's top nothing but ink, above it nothing of the tick.
    QCOMPARE(QColor(img.pixel(halfTick, depth - 1)).rgb(), r->foreColor().rgb());
    QCOMPARE(QColor(img.pixel(halfTick, 1)).rgb(), back.rgb());
    // A column with neither a tick nor a number has no ink.
    QCOMPARE(inkAcross(img, empty - 2, false, back), 0);
    QVERIFY(std::floor(15840 / tpp) >= img.width());
}

// A 27 cm line drawn where 27 cm of paper ends: 15307 twips from the
// start (27 x 1440 / 2.54), not the 15390 of a 570-twip centimetre, which
// put it 1.4 mm long. Checked on the painted surface of a 17-inch ruler.
void TestGraduon::centimetresMeasure()
{
    const double cm27 = 27 * 1440 / 2.54;
    const RulerScale::Marks m = RulerScale::marks(RulerScale::CentimetreTwips, 24480);
    QVERIFY(m.labels.size() >= 27);
    QCOMPARE(m.labels[26].number, 27);
    QVERIFY(std::abs(m.labels[26].position - cm27) < 0.01);

    for (const int orientation : {0, 1}) {
        auto r = ruler(24480, 0, orientation);
        const QImage img = r->surface();
        const double tpp = r->twipsPerPixel();
        const bool vertical = orientation != 0;
        const int depth = vertical ? img.width() : img.height();
        const int line = int(std::floor(cm27 / tpp));
        QCOMPARE(inkAcross(img, line, vertical, r->backColor()), depth);
        // Where a 570-twip centimetre would have drawn it, two pixels on and
        // more, there is no line across the whole depth.
        const int wrong = int(std::floor(27 * 570 / tpp));
        QVERIFY(wrong - line >= 2);
        QVERIFY(inkAcross(img, wrong, vertical, r->backColor()) < depth);
    }
}

void TestGraduon::markers_data()
{
    QTest::addColumn<QList<float>>("moves");
    QTest::addColumn<QList<float>>("showing");
    QTest::newRow("one move") << QList<float>{1000} << QList<float>{1000};
    QTest::newRow("same place twice leaves one") << QList<float>{1000, 1000} << QList<float>{1000};
    QTest::newRow("a new place leaves only the new one") << QList<float>{1000, 3000} << QList<float>{3000};
    QTest::newRow("three moves") << QList<float>{1000, 3000, 5000} << QList<float>{5000};
    QTest::newRow("a marker at 0 is never erased") << QList<float>{0, 3000} << QList<float>{0, 3000};
}

// The surface after the moves equals a fresh scale with exactly the markers
// that should be showing inverted onto it.
void TestGraduon::markers()
{
    QFETCH(QList<float>, moves);
    QFETCH(QList<float>, showing);
    auto moved = ruler(15840, 1);
    for (float x : moves)
        moved->MouseMoved(x);
    QCOMPARE(moved->markerPosition(), double(moves.last()));

    auto expected = ruler(15840, 1);
    QImage img = expected->surface();
    const QImage fresh = img;
    for (float x : showing) {
        const int col = int(std::floor(x / expected->twipsPerPixel()));
        for (int y = 0; y < img.height(); ++y)
            img.setPixel(col, y, ~img.pixel(col, y) | 0xff000000u);
    }
    QVERIFY(img != fresh);
    QCOMPARE(moved->surface(), img);
}

void TestGraduon::resizeRemovesMarker()
{
    // A hidden widget hears of its new size only when shown.
    auto r = ruler(15840, 1);
    r->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.get()));
    r->MouseMoved(2000);
    r->resize(r->width() + 10, r->height());
    QCOMPARE(r->markerPosition(), 0.0);
    auto fresh = ruler(15840 + 10 * r->twipsPerPixel(), 1);
    QCOMPARE(r->surface(), fresh->surface());
    // The next move draws one marker, with no ghost where the old one was.
    r->MouseMoved(5000);
    fresh->MouseMoved(5000);
    QCOMPARE(r->surface(), fresh->surface());
}

void TestGraduon::borderStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("edgePixels");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("shadow");
    QTest::newRow("0 none") << 0 << 0 << int(QFrame::NoFrame) << -1;
    QTest::newRow("1 sunken") << 1 << 2 << int(QFrame::Panel) << int(QFrame::Sunken);
    QTest::newRow("2 thin sunken") << 2 << 1 << int(QFrame::Panel) << int(QFrame::Sunken);
    QTest::newRow("3 raised") << 3 << 2 << int(QFrame::Panel) << int(QFrame::Raised);
    QTest::newRow("4 thin raised") << 4 << 1 << int(QFrame::Panel) << int(QFrame::Raised);
    QTest::newRow("5 bump") << 5 << 2 << int(QFrame::Box) << int(QFrame::Raised);
    QTest::newRow("6 etched") << 6 << 2 << int(QFrame::Box) << int(QFrame::Sunken);
    QTest::newRow("9 none") << 9 << 0 << int(QFrame::NoFrame) << -1;
    QTest::newRow("-1 none") << -1 << 0 << int(QFrame::NoFrame) << -1;
}

void TestGraduon::borderStyles()
{
    QFETCH(int, style);
    QFETCH(int, edgePixels);
    QFETCH(int, shape);
    QFETCH(int, shadow);
    auto r = ruler(3000, 1);
    r->setBorderStyle(style);
    QCOMPARE(r->borderStyle(), style);
    QCOMPARE(r->frameWidth(), edgePixels);
    QCOMPARE(int(r->frameShape()), shape);
    if (shadow >= 0)
        QCOMPARE(int(r->frameShadow()), shadow);
    // The surface lies inside the edge.
    QCOMPARE(r->surface().size(), r->contentsRect().size());
    QCOMPARE(r->surface().width(), r->width() - 2 * edgePixels);

    // Without an edge the control shows its surface from corner to corner.
    if (edgePixels == 0) {
        const QImage shown = r->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, r->surface());
    }
}

void TestGraduon::orientationTurnsTheRuler()
{
    Graduon r;
    r.resize(400, 20);
    r.setRulerMode(1);
    r.setOrientation(1);
    QCOMPARE(r.size(), QSize(20, 400));
    QCOMPARE(r.lengthTwips(), 400 * r.twipsPerPixel());
    // Another vertical value keeps it upright.
    r.setOrientation(2);
    QCOMPARE(r.size(), QSize(20, 400));
    r.setOrientation(0);
    QCOMPARE(r.size(), QSize(400, 20));

    // Upright, the unit lines run across rows and the marker too.
    auto v = ruler(3000, 1, 1);
    QVERIFY(v->isVertical());
    QVERIFY(v->height() > v->width());
    const QImage img = v->surface();
    const int row = int(std::floor(1440 / v->twipsPerPixel()));
    QCOMPARE(inkAcross(img, row, true, v->backColor()), img.width());
    v->MouseMoved(700);
    const int markerRow = int(std::floor(700 / v->twipsPerPixel()));
    QCOMPARE(inkAcross(v->surface(), markerRow, true, v->backColor()), img.width());
}

void TestGraduon::unitMenu()
{
    Graduon r;
    r.resize(300, 20);
    for (int mode = 0; mode < 4; ++mode) {
        r.setRulerMode(mode);
        std::unique_ptr<QMenu> menu(r.createUnitMenu());
        const QList<QAction *> items = menu->actions();
        QCOMPARE(items.size(), 4);
        QStringList captions;
        for (int i = 0; i < items.size(); ++i) {
            captions << items[i]->text();
            QCOMPARE(items[i]->isChecked(), i == mode);
        }
        QCOMPARE(captions, (QStringList{"Centimeter", "Inch", "Pixel", "Twip"}));
        // Choosing the next unit sets it.
        items[(mode + 1) % 4]->trigger();
        QCOMPARE(r.rulerMode(), (mode + 1) % 4);
    }
}

void TestGraduon::propertyStore()
{
    Graduon a;
    a.resize(300, 20);
    QStringList changed;
    connect(&a, &Graduon::propertyChanged, this, [&changed](const QString &key) { changed << key; });
    a.setRulerMode(3);
    a.setBorderStyle(5);
    a.setBackColor(QColor(0xDE, 0xE3, 0xF1));
    a.setForeColor(Qt::darkBlue);
    QCOMPARE(changed, (QStringList{"RulerMode", "BorderStyle", "BackColor", "ForeColor"}));
    QVariantMap saved;
    a.saveProperties(saved);
    QCOMPARE(saved.keys().size(), Graduon::PropertyKeys.size());

    // Keys in other capitals read back the same.
    QVariantMap shouted;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        shouted.insert(it.key().toUpper(), it.value());
    QVariantMap lower;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        lower.insert(it.key().toLower(), it.value());
    for (const QVariantMap &store : {saved, shouted, lower}) {
        Graduon b;
        b.resize(300, 20);
        b.loadProperties(store);
        QCOMPARE(b.rulerMode(), 3);
        QCOMPARE(b.unitLength(), 1000.0);
        QCOMPARE(b.borderStyle(), 5);
        QCOMPARE(b.frameWidth(), 2);
        QCOMPARE(b.backColor(), QColor(0xDE, 0xE3, 0xF1));
        QCOMPARE(b.foreColor(), QColor(Qt::darkBlue));
        QCOMPARE(b.orientation(), 0);
        QCOMPARE(b.surface().pixel(0, 0), QColor(0xDE, 0xE3, 0xF1).rgb());
    }

    // A saved vertical ruler keeps the size its host gave it.
    Graduon upright;
    upright.resize(20, 400);
    upright.loadProperties({{"orientation", 1}});
    QVERIFY(upright.isVertical());
    QCOMPARE(upright.size(), QSize(20, 400));
}

void TestGraduon::missingKeysReadAsDefaults()
{
    Graduon fresh;
    QCOMPARE(fresh.borderStyle(), 0);
    QCOMPARE(fresh.rulerMode(), 0);
    QCOMPARE(fresh.unitLength(), RulerScale::CentimetreTwips);

    Graduon r;
    r.resize(300, 20);
    r.setRulerMode(1);
    r.setOrientation(1);
    r.loadProperties({});
    QCOMPARE(r.rulerMode(), 0);
    QCOMPARE(r.unitLength(), RulerScale::CentimetreTwips);
    QCOMPARE(r.orientation(), 0);
    QCOMPARE(r.borderStyle(), Graduon::SavedBorderStyleDefault);
    QCOMPARE(r.backColor(), fresh.backColor());
    QCOMPARE(r.foreColor(), fresh.foreColor());
}

QTEST_MAIN(TestGraduon)
#include "tst_graduon.moc"
