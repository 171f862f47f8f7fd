/*
 * Turns typed entry text into the stored comma form, and splits that form into group and name
 * entries.
 */
#include "core/names/entrylist.h"

EntryList ParseEntryList(const QString& text)
{
    EntryList out;
    const QStringView all(text);
    for (QStringView entry : all.split(u',')) {
        if (entry.isEmpty())
            continue;
        const qsizetype colon = entry.indexOf(u':');
        if (colon < 0) {
            out.unsplit.append(entry.toString());
            continue;
        }
        // Only the first colon splits: 甲:张:三 gives group 甲 and name 张:三, and :x gives an empty
        // group.
        out.entries.push_back({entry.first(colon).toString(), entry.sliced(colon + 1).toString()});
    }
    return out;
}

QString CleanEntryText(const QString& text)
{
    QString out = text;
    out.remove(u' ');
    out.replace(u'，', u',');
    out.replace(u'：', u':');
    // A list typed one entry a line, or enumerated with "、", means the same separator.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(","));
    out.replace(u'\r', u',');
    out.replace(u'\n', u',');
    out.replace(u'、', u',');
    return out;
}
