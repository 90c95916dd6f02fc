#pragma once

#include <QString>

// The boxes of the format editors that a refusal sends the focus to.
enum class FormatInput {
    None,
    Name,       // "Format Name :"
    TopMargin,  // "Top Margine :"
    LeftMargin, // "Left Margine :"
    Quantity,   // "Qty :"
    Amount,     // "Amount:" / "Amount :"
    NewName,    // the name box of "Save As :"
    Field,      // the field of EditOutcome::field: its grid row or element
};

// What an editor shows after asking to save, save as or delete: the message
// (shown as information when done, as an error when refused) and the box to
// focus. Nothing is shown by core.
struct EditOutcome
{
    enum class Result {
        Done,    // stored; `srNo` is the format's serial number
        Refused, // nothing written; show `message`, focus `focus`
        Ignored, // nothing written, nothing to show (a blank Save As name)
    };

    Result result = Result::Ignored;
    QString message;
    FormatInput focus = FormatInput::None;
    int srNo = 0;
    bool created = false; // a new format: the editor adds its name to the list
    QString field;        // the code of the field refused, for FormatInput::Field

    bool done() const { return result == Result::Done; }
    bool refused() const { return result == Result::Refused; }

    static EditOutcome refusal(QString message, FormatInput focus = FormatInput::None)
    {
        return {Result::Refused, std::move(message), focus, 0, false, {}};
    }
};
