/*
 * Converts font descriptions between FontSpec values and a comma-separated text of name, style
 * word, point size and colour number. parse reads that text, compose writes it, and styleWord and
 * sizeText produce the style and size fields.
 */
#include "settings/fontspec.h"

#include <QStringList>
#include <cmath>
#include <limits>

std::optional<FontSpec> FontSpec::parse(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // Fields past the fourth are ignored; with fewer than four fields the text cannot describe a
    // font.
    if (fields.size() < 4)
        return std::nullopt;
    FontSpec spec;
    spec.name = fields[0];
    // The style is matched by substring, so the combined style word sets both bold and italic.
    spec.bold = fields[1].contains(QStringLiteral("粗"));
    spec.italic = fields[1].contains(QStringLiteral("斜"));

    bool ok = false;
    const double size = fields[2].trimmed().toDouble(&ok);
    // A point size the toolkit can really use; anything else cannot be applied.
    if (!ok || !std::isfinite(size) || size <= 0 || size > 2048)
        return std::nullopt;
    spec.size = static_cast<float>(size);

    const qlonglong colour = fields[3].trimmed().toLongLong(&ok);
    if (!ok || colour < std::numeric_limits<std::int32_t>::min() || colour > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    spec.colour = static_cast<std::int32_t>(colour);
    return spec;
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
    // Shortest round-trip text of the float: try increasing precision until it reads back.
    for (int precision = 1; precision <= 9; ++precision) {
        const QString text = QString::number(static_cast<double>(size), 'g', precision);
        if (text.toFloat() == size)
            return text;
    }
    return QString::number(static_cast<double>(size), 'g', 9);
}

QString FontSpec::compose(const QString& name, const QString& style, const QString& size, std::int32_t colour)
{
    return name + QLatin1Char(',') + style + QLatin1Char(',') + size + QLatin1Char(',') + QString::number(colour);
}
