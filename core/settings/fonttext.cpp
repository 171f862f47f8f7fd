#include "core/settings/fonttext.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
constexpr qsizetype kMaxNameLength = 255;
}

std::optional<FontSpec> FontSpec::parse(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 4)
        return std::nullopt;
    // No face has a name anywhere near this long; a huge field is damage, not a font.
    if (fields[0].size() > kMaxNameLength)
        return std::nullopt;
    FontSpec fontSpec;
    fontSpec.name = fields[0];
    fontSpec.bold = fields[1].contains(QStringLiteral("粗"));
    fontSpec.italic = fields[1].contains(QStringLiteral("斜"));

    bool ok = false;
    const double size = fields[2].trimmed().toDouble(&ok);
    // A point size the toolkit can really use; anything else cannot be applied. It is kept as a
    // float, where a size too small for one would be 0.
    if (!ok || !std::isfinite(size) || size <= 0 || size > 2048 || static_cast<float>(size) <= 0)
        return std::nullopt;
    fontSpec.size = static_cast<float>(size);

    const qlonglong colour = fields[3].trimmed().toLongLong(&ok);
    if (!ok || colour < std::numeric_limits<std::int32_t>::min() ||
        colour > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    // Only an RGB value or one of the 256 system colours names a colour; a control refuses the rest.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(colour));
    if (bits > 0xFFFFFFu && (bits & 0xFFFFFF00u) != 0x80000000u)
        return std::nullopt;
    fontSpec.colour = static_cast<std::int32_t>(colour);
    return fontSpec;
}

QString FontSpec::styleWord(bool bold, bool italic)
{
    if (bold && italic)
        return QStringLiteral("粗斜体");
    if (bold)
        return QStringLiteral("粗体");
    if (italic)
        return QStringLiteral("斜体");
    return QStringLiteral("常规");
}

QString FontSpec::sizeText(float size)
{
    // Shortest digits that read back as the same float, never in exponent form ("60", not "6e+01").
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, size, std::chars_format::fixed);
    if (ec != std::errc())
        return QString::number(static_cast<double>(size), 'g', 9);
    return QString::fromLatin1(buffer, end - buffer);
}

QString FontSpec::compose(const QString& name, const QString& style, const QString& size, std::int32_t colour)
{
    return name + QLatin1Char(',') + style + QLatin1Char(',') + size + QLatin1Char(',') +
           QString::number(colour);
}
