// Loads (with decoding) and replaces a 96-row format many times on a new
// office's Data.mdb and prints the median, 95th percentile and mean of each.
//
//   bench_formats [ITERATIONS] [FOLDER]
//
// FOLDER (default: a temporary folder) is where the office is laid down, so
// the figures can be taken on the disk an office really uses.

#include "core/app/OfficeSetup.h"
#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/formats/FieldCatalog.h"
#include "core/formats/FormatStore.h"
#include "core/formats/StoredFieldRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// Lays the catalog's fields out in a grid: left steps 0.25 in and wraps every 40 rows, top drops
// 0.15 in a row, and width cycles 0, 1.5 and 3 in. For i = 41 that is left 0.25 in, top 6.15 in,
// width 3 in.
Format sampleFormat()
{
    Format f;
    f.header.name = QStringLiteral("BENCH ISSUE LTD");
    f.header.topMargin = 0.5;
    f.header.leftMargin = 0.25;
    f.header.quantity = 50;
    f.header.amount = 5000;
    int i = 0;
    for (const FieldEntry &e : FieldCatalog::entries()) {
        FieldRow r;
        r.code = QString(e.code);
        r.left = Length::inches((25 * (i % 40)) / 100.0);
        r.top = Length::inches((15 * i) / 100.0);
        r.width = Length::inches((i % 3) * 1.5);
        r.height = Length::inches(0.2);
        r.spacing = i % 4;
        r.fontSize = 8.25;
        // Each row gets colour components from its index, so rows differ; i = 10 gives 10, 20 and
        // 245.
        r.colour = FieldRow::colourOf(i, 2 * i, 255 - i);
        r.fontName = QStringLiteral("Courier New");
        f.rows.append(r);
        ++i;
    }
    return f;
}

struct Figures
{
    double median;
    double p95;
    double mean;
};

// Takes the samples by value so sorting leaves the caller's list alone; callers pass at least one,
// which main's std::max(1, ...) ensures. The median is the element at size/2 (the upper middle for
// an even count), and the 95th percentile index is size*95/100 clamped to the last: 1000 samples
// give ms[500] and ms[950], 10 give ms[5] and ms[9].
Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], mean};
}

// The timer restarts before each call, so each sample is one call of work converted from
// nanoseconds to milliseconds; the index lets the work vary between calls.
template <typename Work> std::vector<double> timed(int iterations, Work &&work)
{
    std::vector<double> ms;
    ms.reserve(std::size_t(iterations));
    QElapsedTimer timer;
    for (int i = 0; i < iterations; ++i) {
        timer.start();
        work(i);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// The verdict here goes by the median, not by the 95th percentile.
void print(const char *what, const Figures &f, double target)
{
    std::printf("%-26s median %7.3f ms   p95 %7.3f ms   mean %7.3f ms   target <= %.1f ms: %s\n", what,
                f.median, f.p95, f.mean, target, f.median <= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument reads as 0 and is raised to 1.
    const int iterations = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    QTemporaryDir temporary;
    // QTemporaryDir removes its folder when main returns; a folder given on the command line is
    // kept.
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();

    try {
        OfficeSetup::init(dir);
        // Every timed piece adds into this and it is printed, so each result read is also used.
        int checksum = 0;
        {
            QSqlDatabase db = Database::open(QDir(dir).filePath(Database::DataFile), QStringLiteral("bench"));
            FormatStore store(db);
            Format format = sampleFormat();
            // A second format, so that finding a format's rows has others to pass over.
            Format other = format;
            other.header.name = QStringLiteral("OTHER ISSUE");
            store.create(other);
            // The number create returns goes back into the header, so replace writes the stored
            // format and encodedOwner below matches its rows.
            format.header.srNo = store.create(format);

            const Figures load = figures(timed(iterations, [&](int) {
                const auto loaded = store.load(format.header.name);
                checksum += int(loaded->rows.size());
            }));
            const Figures replace = figures(timed(iterations, [&](int i) {
                // Each replace moves one row, so successive writes differ; i = 1234 sets row 1234
                // mod the row count to left 2.34 in.
                format.rows[i % format.rows.size()].left = Length::inches((i % 1000) / 100.0);
                store.replace(format);
            }));
            // The database alone: the rows' stored texts read but not decoded.
            const QString owner = StoredFieldRow::encodedOwner(format.header.srNo);
            const Figures read = figures(timed(iterations, [&](int) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                // Preparing inside the loop puts the prepare in the timing as well.
                q.prepare(QStringLiteral("SELECT %1 FROM tbl_FormatDetail WHERE fld7 = ?")
                              .arg(StoredFieldRow::columnList()));
                q.addBindValue(owner);
                q.exec();
                while (q.next()) {
                    for (int c = 0; c < StoredFieldRow::ColumnCount; ++c)
                        checksum += int(q.value(c).toString().size() & 1);
                }
            }));
            // The codec alone, for comparison: decoding the sixteen columns of 96 rows.
            QList<StoredFieldRow::Columns> stored;
            // Encoding happens once, outside the timing, so only fromColumns is measured.
            for (const FieldRow &r : format.rows)
                stored.append(StoredFieldRow::toColumns(r, format.header.srNo));
            const Figures decode = figures(timed(iterations, [&](int) {
                for (const auto &c : stored)
                    checksum += StoredFieldRow::fromColumns(c).visible ? 1 : 0;
            }));

            std::printf("96-row format, %d iterations, office in %s\n", iterations, qPrintable(dir));
            print("load (find + read + decode)", load, 0.5);
            print("replace (one transaction)", replace, 2.0);
            print("read 96 rows (no decoding)", read, 0.5);
            print("decode 96 rows (no SQL)", decode, 0.5);
            std::printf("(checksum %d)\n", checksum);
        }
        // The block above ends first, so the store and db no longer hold the bench connection when
        // it is closed.
        Database::close(QStringLiteral("bench"));
    } catch (const QuorvaneError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
