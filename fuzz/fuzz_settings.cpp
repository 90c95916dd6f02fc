// Any bytes as a settings file: reading a key and writing one back never
// crashes, and a value written reads back as written.
#include "core/app/Settings.h"
#include "core/common/QuorvaneError.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    const Settings settings(path);
    for (const char *section : {"Import Database", "Version2.00", "Version4.00", "Firm"}) {
        for (const char *key : {"Location", "Option", "Remark", "Updated", "Name"})
            settings.readValue(QLatin1String(section), QLatin1String(key));
    }
    try {
        if (settings.writeValue(QStringLiteral("Version2.00"), QStringLiteral("Option"), QStringLiteral("1")) &&
            settings.readValue(QStringLiteral("Version2.00"), QStringLiteral("Option")) != QLatin1String("1"))
            std::abort();
    } catch (const QuorvaneError &) {
    }
    return 0;
}
