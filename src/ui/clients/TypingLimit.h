#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The most characters a user may type into a box, without the cut that a
// line edit's own maximum length makes to every text it is given. A stored
// value longer than the limit (an account number of the other depository, an
// imported PAN) is shown and kept whole, so the save checks can refuse it
// instead of a silently shortened copy being stored. A typing or paste that
// would make the text longer than the limit is undone; shortening an
// over-long text is always allowed.
class TypingLimit : public QObject
{
    Q_OBJECT
public:
    // Puts a limit on the box; the limit lives as long as the box.
    static TypingLimit *install(QLineEdit *box, int limit);
    // The limit of a box, or nothing when none is installed.
    static TypingLimit *of(const QLineEdit *box);

    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }

private:
    TypingLimit(QLineEdit *box, int limit);
    void changed();
    void edited(const QString &text);

    QLineEdit *m_box;
    int m_limit;
    QString m_current;
    QString m_before;
};
