/*
 * Reads the report files built into the program's resources under ":/reports", writes one out to a
 * path, and replaces an office's copy when its bytes match a checksum listed for that name.
 * names() and content() register the resource before touching it. refresh() reads the file on disk
 * and compares its SHA-256 hex digest with the table. refreshAll() runs refresh() over every
 * built-in name in a folder and returns the names it replaced.
 */
#include "core/report/ShippedReports.h"

#include "core/common/OfficeFiles.h"
#include "core/common/QuorvaneError.h"
#include "core/report/ReportErrors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// The resource lives in a static library: register it before first use.
static void registerShippedReports()
{
    // A function-local static runs its initializer once, so the resource is registered on the
    // first call only, however many callers reach here.
    static const bool done = [] {
        Q_INIT_RESOURCE(shipped_reports);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const QString kFolder = QStringLiteral(":/reports");
const QString kSource = QStringLiteral("Shipped reports");

// SHA-256 of every earlier version of a shipped file. When a shipped file
// changes, its former checksum goes here, so that offices which never edited
// their copy get the new one from `init`.
struct EarlierCopy
{
    const char *name;
    const char *sha256;
};
// A name may appear several times, once per checksum; isEarlierShippedCopy matches names without
// regard to case, so "issuewisecomm.rpt" on disk still matches.
constexpr EarlierCopy kEarlierCopies[] = {
    // Figures of a crore and more were cut in columns this narrow.
    {"IssueWiseComm.rpt", "d91e78d6c1275807daff41fd6ab52dbcf5b51189d0fb471cf493d4d76ee58ba5"},
    {"IssueWiseComm.rpt", "b4519971e84877bfc63b0472d2ef28e43e99f29c193fba687a521348e2bf81e3"},
    {"IssueWiseComm.rpt", "0f53382b7d51822f3ed892a1a0a0f615ecfc1c8b7c87c11ddfd2270305adeca8"},
    {"BrokerWiseComm.rpt", "264d9e59b5fafea09e2d3bf79b84a0080f6ad7abcf2b72ba431886780703173d"},
    {"BrokerWiseComm.rpt", "13e907e98d0c03333c378e7df759deca26e4c788d4c257ad7c2e40eaf9dc111c"},
    {"BrokerWiseComm.rpt", "a1961879e5e6385d4b92d95306b8ee239fcf24b127b0ae739ddc0f27366f38d0"},
    {"ReceivableComm.rpt", "e38603567dc6b56dcbb06e7479fc78979aa697e3f44474dcfe9cdf59f462d21e"},
    {"ReceivableComm.rpt", "008653217f0ea8c38ad6da6eb2e97e674e53d1057a3853ce4b84cc0176448564"},
    {"ReceivableComm.rpt", "ab04dfd8903639171f593f55fe7108d78d85a4a52204d6e1a44481337609080f"},
    {"ReceivableBrokerComm.rpt", "0a76f689caa98c858a6e0eaf11bed3670b08b155fd672decbebd7bb1efb8f0eb"},
    {"ReceivableBrokerComm.rpt", "3dd923f0382e1316fc8189c4c257fb16a2fbb87b84ddb83419b785dd51e791ca"},
    {"ReceivableBrokerComm.rpt", "8ad8f9960c1a6850e9c9b6dc2406b2825ff14f1b9e0247d176b7cfbac68ea6e7"},
    {"PayableComm.rpt", "e9de5ae8c04f07c92b7840b78ccaf97c6ead11a8a29ed962d9ba12c492f93497"},
    {"PayableComm.rpt", "308e14fe8d3592d02c8ab82366430d80f84e6d62fd54b1f52a0e93a2a6530210"},
    {"PayableComm.rpt", "102d6748ce218699811c4e44029007c726c430644cac51aecf717ebe4463b595"},
    {"PayableBrokerComm.rpt", "ece57caad9bee7e271bbb0803e898dd3e18f9873188bfa7b08426f313d9027b3"},
    {"PayableBrokerComm.rpt", "11e12ca025026b16a72e5cb51fcd6d05ca242e42c77e1c61ec7ef46a575b93a9"},
    {"PayableBrokerComm.rpt", "4c683c667054595524e791de3aa0d1afea51fd764306e430d443feaf21545a2b"},
};

} // namespace

namespace ShippedReports {

QStringList names()
{
    registerShippedReports();
    return QDir(kFolder).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
}

QByteArray content(const QString &name)
{
    registerShippedReports();
    QFile file(kFolder + QLatin1Char('/') + name);
    // A name holding '/' is refused even when the open would succeed, so only files directly in
    // the resource folder can be read; "sub/x.rpt" throws FileNotFound.
    if (name.contains(QLatin1Char('/')) || !file.open(QIODevice::ReadOnly))
        throw QuorvaneError(ErrorNumber::FileNotFound, kSource,
                            QStringLiteral("\"%1\" is not a report file of the program.").arg(name));
    return file.readAll();
}

void write(const QString &name, const QString &path)
{
    // A non-empty string from writeWhole is the reason it failed, and it becomes the error's text.
    const QString why = OfficeFiles::writeWhole(path, content(name), false);
    if (!why.isEmpty())
        throw QuorvaneError(ReportErrors::CannotWrite, kSource, why);
}

bool isEarlierShippedCopy(const QString &name, const QByteArray &bytes)
{
    // toHex gives lowercase hex, compared byte for byte with the table's lowercase strings.
    const QByteArray sum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return std::any_of(std::begin(kEarlierCopies), std::end(kEarlierCopies), [&](const EarlierCopy &copy) {
        return name.compare(QLatin1String(copy.name), Qt::CaseInsensitive) == 0 && sum == copy.sha256;
    });
}

bool refresh(const QString &name, const QString &path)
{
    // Reading the built-in copy first makes an unknown name throw before the file on disk is
    // opened.
    const QByteArray current = content(name);
    QFile file(path);
    // A missing or unreadable file is not an error: it is simply not replaced.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    // A file already equal to the built-in copy, or one with no listed checksum (an edited copy),
    // is left untouched.
    if (bytes == current || !isEarlierShippedCopy(name, bytes))
        return false;
    const QString why = OfficeFiles::writeWhole(path, current, true);
    if (!why.isEmpty()) {
        throw QuorvaneError(
            ReportErrors::CannotWrite, kSource,
            QStringLiteral("\"%1\" cannot be replaced: %2").arg(QDir::toNativeSeparators(path), why));
    }
    return true;
}

QStringList refreshAll(const QString &dir)
{
    QStringList replaced;
    for (const QString &name : names()) {
        const QFileInfo file(QDir(dir).filePath(name));
        // isFile follows links, so a symbolic link to a file is skipped explicitly and its target
        // is never rewritten.
        if (!file.isFile() || file.isSymLink())
            continue;
        try {
            if (refresh(name, file.filePath()))
                replaced << name;
        } catch (const QuorvaneError &) {
            // A failed replacement leaves the file as it was and keeps its name out of the result,
            // and the other reports are still tried.
            continue;
        }
    }
    return replaced;
}

} // namespace ShippedReports
