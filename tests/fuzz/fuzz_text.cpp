// libFuzzer target for the texts a user or a hand-edited settings file supplies, chosen at build
// time by CQCX_FUZZ_TEXT: 1 the entry-list text of the preset and exclusion lists, 2 a font text.
// Beyond not crashing, each checks what the rest of the program relies on.

#include "core/names/entrylist.h"
#include "core/settings/fonttext.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
#if CQCX_FUZZ_TEXT == 1
    const QString cleaned = CleanEntryText(text);
    const EntryList list = ParseEntryList(cleaned);
    // Every entry came from one ","-separated piece: group ":" name, nothing lost or invented.
    for (const Entry& e : list.entries) {
        if (e.group.contains(QLatin1Char(',')) || e.group.contains(QLatin1Char(':')) ||
            e.name.contains(QLatin1Char(',')))
            std::abort();
    }
    if (list.entries.size() + static_cast<std::size_t>(list.unsplit.size()) >
        static_cast<std::size_t>(cleaned.count(QLatin1Char(',')) + 1))
        std::abort();
#else
    if (const auto fontSpec = FontSpec::parse(text)) {
        if (!std::isfinite(fontSpec->size) || fontSpec->size <= 0)
            std::abort();
        // What the settings window writes back must read as the same font.
        const QString again =
            FontSpec::compose(fontSpec->name, FontSpec::styleWord(fontSpec->bold, fontSpec->italic),
                              FontSpec::sizeText(fontSpec->size), fontSpec->colour);
        const auto back = FontSpec::parse(again);
        if (!back || back->bold != fontSpec->bold || back->italic != fontSpec->italic ||
            back->size != fontSpec->size || back->colour != fontSpec->colour || back->name != fontSpec->name)
            std::abort();
    }
#endif
    return 0;
}
