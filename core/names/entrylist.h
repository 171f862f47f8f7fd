#pragma once

#include "core/draw/drawstate.h"

#include <QString>
#include <QStringList>
#include <vector>

// The entry-list text of the preset and exclusion lists: entries of a group, ":" and a name,
// joined by ",". The group is the text before the first ":", the name everything after it;
// nothing is trimmed or folded.
struct EntryList
{
    std::vector<Entry> entries;
    // Non-empty entries that hold no ":" and so name no group. They are left out of entries;
    // the privileged settings refuse a text that has any, the menu import steps over them.
    QStringList unsplit;
};

// Empty entries (a leading, doubled or trailing ",") are skipped.
EntryList ParseEntryList(const QString& text);

// Turns a typed list into the stored form: every ASCII space removed, the full-width comma and
// colon replaced by their ASCII forms, and each line break (CR, LF or CR LF) and each "、"
// replaced by ",". Other spaces (U+3000) stay.
QString CleanEntryText(const QString& text);
