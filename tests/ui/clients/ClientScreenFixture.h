/*
 * Shared setup for the client screen tests: a TestOffice, optionally seeded with two sub-brokers,
 * two families and two sub-broker codes, plus a RecordingMessages that collects message boxes. On
 * top of these sits a ClientScreen on the office's database, shown at a fixed size and made
 * active. The helpers find widgets by object name and act as a user would: typing, erasing,
 * pressing Enter or a toolbar button. Members are built in declaration order, so the database and
 * the recorder exist before the screen, and the screen is destroyed first.
 */
#pragma once

#include "support/RecordingMessages.h"
#include "support/TestOffice.h"
#include "ui/clients/ClientScreen.h"
#include "ui/clients/MaskedDateBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

// An office with two sub-brokers and two families, and the client screen on
// its own, shown and active.
struct ClientScreenFixture
{
    TestOffice office;
    RecordingMessages messages;
    std::unique_ptr<ClientScreen> screen;

    explicit ClientScreenFixture(bool withMasters = true)
    {
        if (withMasters) {
            office.exec("INSERT INTO tbl_SBMaster VALUES (4, 'ANAND & CO'), (7, 'BHATT SECURITIES')");
            // The doubled quote stores D'SOUZA.
            office.exec("INSERT INTO tbl_FamilyMaster VALUES (3, 'SHAH'), (9, 'D''SOUZA')");
            // The second value of each code row is one of the sub-broker ids above, 4 or 7.
            office.exec(
                "INSERT INTO tbl_SBCodeMaster VALUES (1, 4, 'RAJ AGENCY', 'A1'), (2, 7, 'BHATT', 'B1')");
        }
        screen = std::make_unique<ClientScreen>(office.db());
        // A fixed size keeps checks on row positions repeatable from run to run.
        screen->resize(1300, 900);
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }

    template <typename T = QLineEdit> T *find(const QString &name) const
    {
        T *w = screen->findChild<T *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }
    QComboBox *list(const QString &name) const { return find<QComboBox>(name); }
    MaskedDateBox *date(const QString &name) const { return find<MaskedDateBox>(name); }
    QString focused() const
    {
        QWidget *w = QApplication::focusWidget();
        // An editable list types into its own line edit.
        if (w && qobject_cast<QComboBox *>(w->parentWidget()))
            w = w->parentWidget();
        // Empty when nothing has focus.
        return w ? w->objectName() : QString();
    }
    QString mode() const { return find<QLabel>("lblMode")->text(); }
    void press(const QString &button) const { find<QToolButton>(button)->click(); }

    // Types into a box as a user does: focus, select all, keys.
    void type(const QString &box, const QString &text) const
    {
        QWidget *w = screen->findChild<QWidget *>(box);
        if (!w)
            qFatal("no widget %s", qPrintable(box));
        // An editable list takes keys through its line edit.
        if (auto *combo = qobject_cast<QComboBox *>(w))
            w = combo->lineEdit();
        w->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->selectAll();
            // A date box drops the selection and puts the caret at its start, so the typed digits
            // fill the mask from its first position.
            if (qobject_cast<MaskedDateBox *>(edit))
                edit->home(false);
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
            text->selectAll();
        }
        QTest::keyClicks(w, text);
    }
    // Empties a box as a user does: select all, Delete.
    void erase(const QString &box) const
    {
        auto *edit = find(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    void enter(const QString &box) const
    {
        QWidget *w = screen->findChild<QWidget *>(box);
        // Return is sent to an editable list's line edit, the same widget that typing goes to.
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
            w = combo->lineEdit();
        QTest::keyClick(w, Qt::Key_Return);
    }

    // A record that passes every check, typed into the screen.
    void typeValidRecord() const
    {
        type("txtFirstName1", "ramesh kumar");
        type("txtPanNo", "abcde1234f");
        type("txtDPName", "hdfc bank");
        type("txtDPID", "IN3001");
        type("txtAccNo", "10020030");
        type("txtAddress", "12 m g road");
        type("txtCity", "pune");
    }
};
