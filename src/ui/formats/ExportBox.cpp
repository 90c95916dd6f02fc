/*
 * Lets the user tick formats of the main database and copy them to one of two libraries. Opening
 * reads the names afresh into the tick list; each export button runs FormatExport with the ticked
 * names, a question helper and the chosen library's layout. The box never closes itself: it emits
 * `finished`, with true only after an export that reports success, and false for Cancel or Escape.
 */
#include "ui/formats/ExportBox.h"

#include "core/common/QuorvaneError.h"
#include "core/data/Database.h"
#include "core/formats/FormatExport.h"
#include "core/formats/FormatStore.h"
#include "ui/app/MessageService.h"
#include "ui/app/Twips.h"
#include "ui/formats/MessageQuestions.h"
#include "ui/formats/TickList.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

ExportBox::ExportBox(QSqlDatabase main, QSqlDatabase library, QSqlDatabase secondLibrary, QWidget *screen)
    : OverlayBox(QStringLiteral("fraExport"), tr("Export Form Format :"), screen)
    , m_main(std::move(main))
    , m_library(std::move(library))
    , m_secondLibrary(std::move(secondLibrary))
{
    auto *grid = new QGridLayout(body());
    m_list = new QListWidget(body());
    m_list->setObjectName(QStringLiteral("lstExport"));
    m_list->setMinimumSize(Twips::toPixelsX(4200, this), Twips::toPixelsY(3000, this));
    grid->addWidget(m_list, 0, 0, 1, 3);

    auto button = [this, grid](const char *name, const QString &text, int column) {
        auto *b = new QPushButton(text, body());
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, 1, column);
        return b;
    };
    QPushButton *second = button("cmdExportV2", tr("Export V 2"), 0);
    QPushButton *cancel = button("cmdExportCancel", tr("Cancel"), 1);
    QPushButton *first = button("cmdExportOK", tr("Export"), 2);
    // "Export V 2" writes the second library in the plain layout, "Export" the first in the stored
    // layout; Cancel and Escape both end with `finished(false)`.
    connect(second, &QPushButton::clicked, this, [this] { exportTo(true); });
    connect(first, &QPushButton::clicked, this, [this] { exportTo(false); });
    connect(cancel, &QPushButton::clicked, this, [this] { emit finished(false); });
    connect(this, &OverlayBox::escapePressed, this, [this] { emit finished(false); });
}

void ExportBox::openWithNames()
{
    // Names are read again on every open, so formats saved since the last export appear.
    TickList::fill(m_list, FormatStore(m_main).names());
    open();
    m_list->setFocus();
}

void ExportBox::exportTo(bool secondLibrary)
{
    try {
        MessageQuestions questions(this);
        // A library outside the office is opened for reading only; exporting
        // to it is the one thing that writes it, on a connection of its own.
        const QString writer = QStringLiteral("export-library");
        // Only the first library gets a separate writing connection, and only when its own
        // connection is read-only; the second library is always written on its own connection.
        const bool onlyRead = !secondLibrary && Database::isReadOnly(m_library);
        bool exported = false;
        // The inner handler closes the writing connection on any exception before rethrowing, so a
        // failed export leaves no connection named "export-library" open behind it.
        try {
            if (secondLibrary) {
                exported = FormatExport::run(m_main, FormatLibrary(m_secondLibrary), FormatLibrary::Layout::Plain,
                                             TickList::ticked(m_list), questions);
            } else {
                const QSqlDatabase library =
                    onlyRead ? Database::open(m_library.databaseName(), writer) : m_library;
                exported = FormatExport::run(m_main, FormatLibrary(library), FormatLibrary::Layout::Stored,
                                             TickList::ticked(m_list), questions);
            }
        } catch (...) {
            if (onlyRead)
                Database::close(writer);
            throw;
        }
        if (onlyRead)
            Database::close(writer);
        // When FormatExport::run reports false the box stays open with its ticks as they were.
        if (exported)
            emit finished(true);
    } catch (const QuorvaneError &error) {
        // Only QuorvaneError is caught and shown as a failure; other exceptions pass on to the
        // caller.
        messages().failure(QStringLiteral("cmdexp_click"), error);
    }
}
