#pragma once

#include <QHeaderView>

// The grid editor's column headings: two heading rows that stay in place
// while the field rows scroll. The upper row shows a group heading
// ("Position", "Size"), merged across neighbouring columns that share it; the
// lower row the column's own heading. A column whose two headings are the
// same ("Visible", "Font") shows it once over both rows. Headings are bold.
//
// The group heading is the model's header data under GroupRole; the column
// heading is the display text.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr int GroupRole = Qt::UserRole + 1;

    explicit GridHeader(QWidget *parent);

    // The lower heading row of `logicalIndex`, in viewport coordinates.
    QRect lowerRect(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QString group(int logicalIndex) const;
    QString heading(int logicalIndex) const;
    // The span of sections around `section` that share its group.
    QRect groupRect(int section, const QRect &sectionRect) const;
};
