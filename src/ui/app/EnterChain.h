#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// Entry screens move the focus along a fixed chain of fields on Enter: Enter
// in a field of the chain moves the focus to the next one and is swallowed
// (no beep, no new line). A button in the chain is pressed by Enter, so a
// chain that ends on the Save button saves.
//
//     auto *chain = new EnterChain(this);
//     chain->add(txtKey).add(txtName).add(cmdSave);
//     chain->add(txtPan, [this] { return checkPan(); }); // stays unless the check passes
//     chain->setRoute(txtFirstName2, [this] { return name.isEmpty() ? txtFirstName3 : txtPan1; });
class EnterChain : public QObject
{
    Q_OBJECT
public:
    // Before the focus leaves a field by Enter; false keeps it there.
    using Check = std::function<bool()>;
    // Where Enter goes from a field instead of the next link; nullptr stays.
    using Route = std::function<QWidget *()>;

    explicit EnterChain(QObject *parent);

    // Appends a field to the end of the chain.
    EnterChain &add(QWidget *field, Check check = {});
    void setRoute(QWidget *field, Route route);
    // Leaving `field` by Tab or by the mouse also goes on to its next field
    // (a read-only key box that should hand the focus straight on).
    void setLeaveForward(QWidget *field);

    // The field that Enter in `field` leads to, or nullptr.
    QWidget *next(QWidget *field) const;
    // What Enter does in `field`: runs its check and moves the focus on (or
    // presses the field if it is a button). True when the focus moved.
    bool advance(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Link
    {
        QWidget *field;
        Check check;
        Route route;
        bool leaveForward = false;
    };

    int indexOf(const QObject *fieldOrEditor) const;

    QList<Link> m_links;
};
