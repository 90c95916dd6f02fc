#include "Command.h"

#include "core/common/QuorvaneError.h"
#include "core/printing/modNumToText.h"

int runWords(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "usage: quorvane-cli words VALUE\n";
        return 2;
    }
    try {
        const QString words = modNumToText::AmountInWords(args.first());
        // Between quotes, so that the blanks at the end of the words show.
        out << '"' << words << "\"\n";
        return 0;
    } catch (const QuorvaneError &error) {
        err << "quorvane-cli words: " << error.description() << '\n';
        return 1;
    }
}
