// Any text as a stored field value: decoding never crashes, and whatever
// decodes encodes back to a text that decodes the same.
#include "core/common/QuorvaneError.h"
#include "core/formats/StoredTextCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString stored = QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString text;
    try {
        text = StoredTextCodec::decode(stored);
    } catch (const QuorvaneError &) {
        return 0;
    }
    if (StoredTextCodec::decode(StoredTextCodec::encode(text)) != text)
        std::abort();
    return 0;
}
