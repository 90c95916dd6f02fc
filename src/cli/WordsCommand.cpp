/*
 * Implements the `words` command: its one plain argument goes to AmountInWords::of, and the text
 * that comes back is printed between double quotes with status 0. A conversion error prints its
 * description and returns 1, and a wrong argument count gets CommandLine's refusal.
 */
#include "Command.h"

#include "core/common/QuorvaneError.h"
#include "core/printing/AmountInWords.h"

const CommandSyntax wordsSyntax{
    "words",
    "VALUE",
    "print an amount in words, between quotes so trailing blanks show",
    "usage: quorvane-cli words VALUE\n",
    {},
    "quorvane-cli words 1250.50",
    true,
};

int runWords(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandLine line(wordsSyntax);
    if (!line.parse(args) || line.plain().size() != 1)
        return line.refuse(err, {});
    try {
        const QString words = AmountInWords::of(line.plain().first());
        // Between quotes, so that the blanks at the end of the words show.
        out << '"' << words << "\"\n";
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli words: " << error.description() << '\n';
        return 1;
    }
}
