/*
 * Builds the proof marks for a fitted form layout. outlines() makes a grey box and a small caption
 * for each unsuppressed detail object, other than lines and boxes, that has a width and a height.
 * addBackdrop() lightens a scanned form and places it on the paper. decoration() joins the two
 * into one PageDecoration and adds the underlay only when the format has a stored backdrop. All
 * positions are in twips, moved by the page's left and top margins.
 */
#include "core/printing/FormProof.h"

#include "core/common/Units.h"
#include "core/data/Database.h"
#include "core/data/SqlValues.h"
#include "core/formats/BackdropStore.h"
#include "core/formats/FieldCatalog.h"
#include "core/report/Report.h"

#include <QSqlQuery>

namespace FormProof {

namespace {

constexpr double kOutlineWidth = 10; // twips: half a point
constexpr double kCaptionSize = 5;   // points
constexpr double kCaptionGap = 15;   // twips between a caption and its box

// The caption is the field catalogue's designer caption, trimmed, when the object's layout name is
// known and has one; otherwise it is the object's own name.
QString captionOf(const ReportObject &object)
{
    if (const FieldEntry *entry = FieldCatalog::findByLayoutName(object.name);
        entry && !entry->designerCaption.isEmpty())
        return QString(entry->designerCaption).trimmed();
    return object.name;
}

// Object boxes are measured from the margins, so adding this origin puts every item in paper
// coordinates.
QPointF origin(const Report &fitted)
{
    const ReportDefinition::Page::Margins &margins = fitted.definition().page.margins;
    return {margins.left.inTwips(), margins.top.inTwips()};
}

} // namespace

RenderedReport::Page outlines(const Report &fitted)
{
    RenderedReport::Page items;
    const QPointF at = origin(fitted);
    ReportFont captionFont;
    captionFont.size = kCaptionSize;
    const double captionHeight = Units::pointsToTwips(kCaptionSize);
    // Detail objects are numbered from 1 up to detailObjectCount(), inclusive.
    for (int i = 1; i <= fitted.detailObjectCount(); ++i) {
        const ReportObject &object = fitted.detailObject(i);
        // Lines and boxes already draw their own outline, and hidden or zero-sized objects have
        // nothing to mark.
        if (object.suppressed || object.kind == ReportObject::Kind::Line ||
            object.kind == ReportObject::Kind::Box || object.width <= Length() || object.height <= Length())
            continue;
        const QRectF box = object.twipsBox().translated(at);
        DisplayItem outline;
        outline.kind = DisplayItem::Kind::Box;
        outline.objectName = object.name;
        outline.rect = box;
        outline.color = Ink;
        outline.lineWidth = kOutlineWidth;
        items.append(outline);

        // Above the box, where the field's own text never is; inside it
        // for a box at the paper's top edge.
        DisplayItem caption;
        caption.kind = DisplayItem::Kind::Text;
        caption.objectName = object.name;
        caption.text = captionOf(object);
        caption.font = captionFont;
        caption.color = Ink;
        // A 5-point caption is 100 twips tall. A box at 1440 twips gets its baseline at 1425, so
        // the caption rises to 1325. A box at 100 twips has only 85 twips above the gap, so the
        // baseline goes to 200, inside the box.
        const double baseline = box.top() - kCaptionGap >= captionHeight ? box.top() - kCaptionGap
                                                                         : box.top() + captionHeight;
        caption.baseline = QPointF(box.left(), baseline);
        caption.rect = QRectF(box.left(), baseline - captionHeight, box.width(), captionHeight);
        items.append(caption);
    }
    return items;
}

void addBackdrop(ReportPainter::PageDecoration &decoration, const Report &fitted, const QImage &scan,
                 const BackdropPlacement &placement)
{
    if (scan.isNull() || !placement.isValid())
        return;
    // Lightened here rather than painted see-through: a printer driver
    // that drops transparency would print the scan at full strength.
    QImage faded = scan.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            // Each channel keeps BackdropStrength of its distance from white: with 0.3, black (0)
            // becomes 255 - 77 = 178, and white stays 255.
            const auto fade = [](int c) { return 255 - int((255 - c) * BackdropStrength + 0.5); };
            line[x] = qRgb(fade(qRed(line[x])), fade(qGreen(line[x])), fade(qBlue(line[x])));
        }
    }
    const QPointF at = origin(fitted);
    decoration.underlay = faded;
    // The size is the scan's pixel count over its pixels per inch, so the scan prints at the size
    // it was scanned.
    decoration.underlayRect =
        QRectF(at.x() + Units::inchesToTwips(placement.offsetX), at.y() + Units::inchesToTwips(placement.offsetY),
               Units::inchesToTwips(scan.width() / placement.pixelsPerInchX),
               Units::inchesToTwips(scan.height() / placement.pixelsPerInchY));
}

std::optional<int> firstClient(const QSqlDatabase &db)
{
    const QString source = QStringLiteral("Proof");
    QSqlQuery query = Database::prepare(db, QStringLiteral("SELECT min(SrNo) FROM tbl_Record"), source);
    Database::run(query, source);
    // The aggregate's value goes through SqlValues::toKey, and when no row comes back at all the
    // result is nullopt.
    return query.next() ? SqlValues::toKey(query.value(0)) : std::nullopt;
}

ReportPainter::PageDecoration decoration(const QSqlDatabase &db, const QString &officeDir, const Report &fitted,
                                         int formatSrNo)
{
    ReportPainter::PageDecoration out;
    out.overlay = outlines(fitted);
    const BackdropStore store(db, officeDir);
    // Hidden or not on the designer's screen, a format's scan is part of its proof.
    if (const auto backdrop = store.find(formatSrNo))
        addBackdrop(out, fitted, store.image(*backdrop), backdrop->placement);
    return out;
}

} // namespace FormProof
