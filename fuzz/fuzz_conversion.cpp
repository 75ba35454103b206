// Feeds any bytes, read as UTF-8 and as raw UTF-16, to the integer conversion
// and compares it with a plain reference of the syntax.
#include "Exception.h"
#include "ReferenceConversion.h"
#include "SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString& text)
{
    const std::optional<std::int32_t> expected = referenceConversion(text);
    std::int32_t value = 12345;
    const bool ok = TryStrToInt(text, value);
    if (ok != expected.has_value() || (ok && value != *expected))
        std::abort();
    try {
        const std::int32_t raised = StrToInt(text);
        if (!ok || raised != value)
            std::abort();
    } catch (const EConvertError& e) {
        if (ok || e.Message() != QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    check(QString(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2)));
    return 0;
}
