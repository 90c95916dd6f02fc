#pragma once

#include <QString>

#include <optional>

// The program-wide values through which the client screen and the sub-broker
// and family masters hand over an entry added on the spot.
//
// The client screen, before it opens the master from its "..." button:
//     QuickAdd::request(QuickAdd::Kind::SubBroker);          // NewSBPending = true
// The master, after it has saved a new entry while its kind is pending, hands
// the entry over and closes itself:
//     QuickAdd::hand(QuickAdd::Kind::SubBroker, code, name);  // NewSBCode, NewSBName
// The client screen, each time it becomes the active window:
//     if (auto added = QuickAdd::take(QuickAdd::Kind::SubBroker)) { ...added->code, added->name }
// take() always clears the flag and both texts; it returns nothing when the
// master was closed without saving, so no empty entry reaches the lists.
namespace QuickAdd {

enum class Kind { None, SubBroker, Family };

// The six values themselves, under their historic names.
struct Values
{
    bool NewSBPending = false;
    QString NewSBCode;
    QString NewSBName;
    bool NewFamilyPending = false;
    QString NewFCode;
    QString NewFName;
};

struct Entry
{
    QString code;
    QString name;
};

// The one set of the process.
Values &values();

void request(Kind kind);
bool isPending(Kind kind);
void hand(Kind kind, const QString &code, const QString &name);
std::optional<Entry> take(Kind kind);
// Withdraws a request whose requester has gone (the client screen closed
// while its master was open): a later save in the master then hands nothing
// over and the master stays open, as one opened from the menu does.
void cancel(Kind kind);

} // namespace QuickAdd
