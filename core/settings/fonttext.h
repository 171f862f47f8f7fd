#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The four-field font text "name,style,size,colour" of the three configurable fonts.
// Plain data: applying it to a control (faces, system colours) is the windows' business.
struct FontSpec
{
    QString name;
    bool bold = false;
    bool italic = false;
    float size = 0;
    // 0x00BBGGRR for an RGB colour, or 0x80000000 + n for system colour n.
    std::int32_t colour = 0;

    // Splits at every ","; fields after the fourth are ignored. Nothing when it cannot be
    // applied: fewer than four fields, a face name longer than 255 characters, a size that is
    // not a usable point size, a colour that is neither 0..0xFFFFFF nor a system colour
    // 0x80000000 + n (n < 256).
    static std::optional<FontSpec> parse(const QString& text);

    // "常规", "粗体", "斜体" or "粗斜体".
    static QString styleWord(bool bold, bool italic);
    // The shortest text that reads back as the same single-precision value ("21.75", "38").
    static QString sizeText(float size);
    // name,style,size,colour as the settings window writes them: the three texts unchanged.
    static QString compose(const QString& name, const QString& style, const QString& size,
                           std::int32_t colour);
};
