#pragma once

#include "core/formats/BackdropPlacement.h"
#include "core/report/ReportPainter.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class Report;

// A proof of a format on plain paper, to hold against a real form to the
// light: each field's box outlined and captioned in light grey over the
// client's data, and the format's scanned form (when it has one) faintly
// under it all. It is painted beside the form's own items, never into
// them, so a form run without it is the form run as ever.
namespace FormProof {

// The grey of the outlines and captions: light on paper, and still read
// by a PDF's text extraction.
inline const QColor Ink = QColor(170, 170, 170);
// How much of the scan's darkness is kept.
inline constexpr double BackdropStrength = 0.3;

// An outline and a caption for every printing object of the fitted form
// layout's details (one form a page, from the paper's margins).
RenderedReport::Page outlines(const Report &fitted);

// The scan, lightened, where it lies on the paper: the placement is in the
// format's own coordinates, so the margins move it as they move the fields.
void addBackdrop(ReportPainter::PageDecoration &decoration, const Report &fitted, const QImage &scan,
                 const BackdropPlacement &placement);

// The client a proof from the designer prints: the first on record by
// serial number; nothing when there is none.
std::optional<int> firstClient(const QSqlDatabase &db);

// The whole proof of format `formatSrNo` fitted into `fitted`: outlines,
// captions and the backdrop kept in the office `officeDir`, if any.
ReportPainter::PageDecoration decoration(const QSqlDatabase &db, const QString &officeDir, const Report &fitted,
                                         int formatSrNo);

} // namespace FormProof
