/*
 * Keeps the one process-wide set of hand-over values and maps each kind onto its own flag, code
 * and name, so request, isPending, hand, take and cancel all go through one slot lookup.
 * Kind::None has no slot, so every call with it does nothing or returns nothing.
 */
#include "core/masters/QuickAdd.h"

namespace QuickAdd {

namespace {

struct Slot
{
    bool *pending;
    QString *code;
    QString *name;
};

std::optional<Slot> slotOf(Kind kind)
{
    Values &v = values();
    switch (kind) {
    case Kind::SubBroker: return Slot{&v.NewSBPending, &v.NewSBCode, &v.NewSBName};
    case Kind::Family: return Slot{&v.NewFamilyPending, &v.NewFCode, &v.NewFName};
    case Kind::None: break;
    }
    return std::nullopt;
}

} // namespace

Values &values()
{
    static Values shared;
    return shared;
}

void request(Kind kind)
{
    if (auto s = slotOf(kind)) {
        *s->pending = true;
        s->code->clear();
        s->name->clear();
    }
}

bool isPending(Kind kind)
{
    const auto s = slotOf(kind);
    return s && *s->pending;
}

void hand(Kind kind, const QString &code, const QString &name)
{
    if (auto s = slotOf(kind)) {
        *s->code = code;
        *s->name = name;
    }
}

std::optional<Entry> take(Kind kind)
{
    const auto s = slotOf(kind);
    if (!s || !*s->pending)
        return std::nullopt;
    Entry entry{*s->code, *s->name};
    *s->pending = false;
    s->code->clear();
    s->name->clear();
    // A master closed without saving leaves the code empty; the slot is cleared all the same and
    // the caller gets nothing.
    if (entry.code.isEmpty())
        return std::nullopt;
    return entry;
}

void cancel(Kind kind)
{
    take(kind);
}

} // namespace QuickAdd
