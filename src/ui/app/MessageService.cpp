/*
 * Screens reach one process-wide message service: the installed replacement when there is one,
 * otherwise a built-in BoxMessageService. The short calls all end in show(), and failures go
 * through the virtual showFailure(). The base class joins a failure into one error text, while the
 * boxes show only the description and keep the label under Details. Each box takes the active
 * window as parent, uses the default title when given none, turns "\r\n" into "\n" and is widened
 * so its title fits.
 */
#include "ui/app/MessageService.h"

#include "core/common/QuorvaneError.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Not owned: the caller keeps it alive while it is installed.
MessageService *g_installed = nullptr;
QString g_title = QStringLiteral("Quorvane");

QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

// Texts keep the Windows line break "\r\n"; the box shows a plain one.
QString shown(const QString &text)
{
    // A copy, since replace() changes the string in place and the text is const.
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString titleOr(const QString &title)
{
    // An empty title, as every default argument gives, falls back to the caption set by
    // setDefaultTitle.
    return title.isEmpty() ? g_title : title;
}

// A box is as wide as its text needs, which for "Record is Saved" leaves the
// window manager too little room for the title: it would show "Qu… .00".
// The box is widened so the title, with the title bar's buttons, fits.
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // A box whose layout is not a grid is left at its own width.
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // Example: a title 80 pixels wide in bold asks for 80 * 3 / 2 + 140 = 260 pixels.
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) * 3 / 2 + 140;
    // A zero-height spacer in a new last row spanning every column holds the box at least that
    // wide.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

} // namespace

MessageService &MessageService::instance()
{
    // Built on first use and used whenever nothing is installed.
    static BoxMessageService boxes;
    return g_installed ? *g_installed : boxes;
}

void MessageService::setInstance(MessageService *service)
{
    g_installed = service;
}

void MessageService::setDefaultTitle(const QString &title)
{
    g_title = title;
}

QString MessageService::defaultTitle()
{
    return g_title;
}

void MessageService::failure(const QString &label, const QString &description)
{
    // Goes through the virtual, so a replacement service decides how a failure looks.
    showFailure(label, description);
}

void MessageService::showFailure(const QString &label, const QString &description)
{
    // Example: label "Save" and description "Disk full" become the one error text "Save\r\nDisk
    // full".
    error(label + QStringLiteral("\r\n") + description);
}

void MessageService::failure(const QString &label, const QuorvaneError &error)
{
    failure(label, error.description());
}

void BoxMessageService::show(Icon icon, const QString &text, const QString &title)
{
    // Every Icon value has its case below.
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
    case Icon::None: boxIcon = QMessageBox::NoIcon; break;
    case Icon::Information: boxIcon = QMessageBox::Information; break;
    case Icon::Warning: boxIcon = QMessageBox::Warning; break;
    case Icon::Error: boxIcon = QMessageBox::Critical; break;
    case Icon::Question: boxIcon = QMessageBox::Question; break;
    }
    QMessageBox box(boxIcon, titleOr(title), shown(text), QMessageBox::Ok, parentWindow());
    fitTitle(box);
    box.exec();
}

void BoxMessageService::showFailure(const QString &label, const QString &description)
{
    QMessageBox box(QMessageBox::Critical, titleOr({}), shown(description), QMessageBox::Ok, parentWindow());
    // The label is trimmed and put after "Step: "; the clerk sees only the description.
    box.setDetailedText(QStringLiteral("Step: ") + label.trimmed());
    fitTitle(box);
    box.exec();
}

bool BoxMessageService::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), shown(text), QMessageBox::Yes | QMessageBox::No,
                    parentWindow());
    // Enter answers Yes; any result other than Yes returns false.
    box.setDefaultButton(QMessageBox::Yes);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

MessageService::Answer BoxMessageService::choose(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), shown(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWindow());
    box.setDefaultButton(QMessageBox::Yes);
    // Escape gives Cancel, as does any result besides Yes and No.
    box.setEscapeButton(QMessageBox::Cancel);
    fitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}
