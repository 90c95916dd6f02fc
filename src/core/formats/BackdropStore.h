#pragma once

#include "core/formats/BackdropPlacement.h"
#include "core/formats/BackdropScan.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// A format's backdrop as the office keeps it: the image file's name under
// Backdrops/ and its placement.
struct Backdrop
{
    int formatSrNo = 0;
    QString image; // file name in the Backdrops folder, made by the program
    BackdropPlacement placement;
    bool shown = true;

    bool operator==(const Backdrop &) const = default;
};

// The scans laid under formats in the designer: one row per format in
// `tbl_Backdrop`, the image in the office's Backdrops folder under a name
// the program makes from the format's serial number (`Format12.png`), never
// from the clerk's file. An office whose upgrade has not yet made the table
// simply has no backdrops. Failures throw QuorvaneError.
class BackdropStore
{
public:
    inline static const QString Folder = QStringLiteral("Backdrops");

    // The office is the folder of `db`'s database file.
    explicit BackdropStore(QSqlDatabase db);
    BackdropStore(QSqlDatabase db, QString officeDir);

    static QString officeOf(const QSqlDatabase &db);

    // The backdrop of format `srNo`; nothing when it has none.
    std::optional<Backdrop> find(int srNo) const;
    // The image's path in the office.
    QString imagePath(const Backdrop &backdrop) const;
    // The image's bytes as stored; throws when the file is gone or unreadable.
    QByteArray imageBytes(const Backdrop &backdrop) const;
    // The image; a null image when the file is gone or does not read, so a
    // lost scan never stops a proof or the designer.
    QImage image(const Backdrop &backdrop) const;

    // Copies `scan` into the office (written whole) and stores it as the
    // backdrop of format `srNo`, in place of any earlier one.
    Backdrop attach(int srNo, const BackdropScan &scan, const BackdropPlacement &placement, bool shown = true);
    // Gives format `toSrNo` the backdrop of `fromSrNo`: the image copied under
    // the new number's name, the same placement and mark. False when
    // `fromSrNo` has none or its image is lost; throws when the copy cannot
    // be stored.
    bool copy(int fromSrNo, int toSrNo);
    // Moves, rescales, shows or hides the backdrop of format `srNo`.
    void place(int srNo, const BackdropPlacement &placement, bool shown);
    // Forgets the backdrop of format `srNo` and removes its image.
    void remove(int srNo);

    // Deletes the row of format `srNo` inside the caller's transaction, when
    // the table is there: a format deleted takes its backdrop with it, so a
    // later format given the same serial number starts without one.
    static void forget(const QSqlDatabase &db, int srNo);
    static bool hasTable(const QSqlDatabase &db);

private:
    QString folder() const;
    QString ensureFolder() const;

    QSqlDatabase m_db;
    QString m_office;
};
