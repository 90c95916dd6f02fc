/*
 * Compares snapshots of a form's counted input widgets. state turns each widget into a string
 * keyed by its pointer, markClean stores one snapshot as the clean state, and hasChanges compares
 * a fresh one with it. allowLeave asks through MessageService only when they differ. Until
 * markClean is first called the clean state is empty, so nothing counts as changed.
 */
#include "ui/app/UnsavedChanges.h"

#include "ui/app/MessageService.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

QString UnsavedChanges::question(const QString &what)
{
    return QStringLiteral("Save the changes to %1?").arg(what);
}

UnsavedChanges::UnsavedChanges(QWidget *form, std::function<bool(const QWidget *)> counts)
    : m_form(form)
    , m_counts(std::move(counts))
{}

QHash<const QWidget *, QString> UnsavedChanges::state() const
{
    QHash<const QWidget *, QString> out;
    for (const QWidget *w : m_form->findChildren<QWidget *>()) {
        if (m_counts && !m_counts(w))
            continue;
        if (const auto *box = qobject_cast<const QLineEdit *>(w)) {
            // An editable list's own line is read through its list.
            if (!box->isReadOnly() && !qobject_cast<const QComboBox *>(box->parentWidget()))
                out.insert(w, box->text());
        } else if (const auto *list = qobject_cast<const QComboBox *>(w)) {
            // Index and text together, so a change to either one is a change; a combo box counts
            // whether or not it is editable.
            out.insert(w, QString::number(list->currentIndex()) + QLatin1Char('\n') + list->currentText());
        } else if (const auto *text = qobject_cast<const QPlainTextEdit *>(w)) {
            if (!text->isReadOnly())
                out.insert(w, text->toPlainText());
        } else if (const auto *tick = qobject_cast<const QAbstractButton *>(w)) {
            if (tick->isCheckable())
                out.insert(w, tick->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return out;
}

void UnsavedChanges::markClean()
{
    m_clean = state();
}

bool UnsavedChanges::hasChanges() const
{
    const QHash<const QWidget *, QString> now = state();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto was = m_clean.constFind(it.key());
        // Only widgets present in both snapshots are compared: one made, or made editable, after
        // markClean never counts as a change.
        if (was != m_clean.cend() && *was != *it)
            return true;
    }
    return false;
}

bool UnsavedChanges::allowLeave(const QString &what, const std::function<void()> &save)
{
    // The question's own box takes the activation; a second leave started
    // meanwhile (a Quit behind it) must not ask again.
    if (m_asking || !hasChanges())
        return !m_asking;
    m_asking = true;
    const MessageService::Answer choice = messages().choose(question(what));
    m_asking = false;
    switch (choice) {
    case MessageService::Answer::Yes: save(); return !hasChanges();
    case MessageService::Answer::No: return true;
    case MessageService::Answer::Cancel: return false;
    }
    return false;
}
