#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// One result of a draw as the journal keeps it: when it was shown, what was selected (the text
// "全部" or the group), the group label and the name of the result line, and the entry's row in
// the imported list, so that two people of the same group and name stay apart. noRepeat says
// whether the draw took the entry out of play ("不重复").
struct DrawRecord
{
    QDateTime time;
    QString selection;
    QString group;
    QString name;
    int row = 0; // 1-based; 0 when the result has no row in the list
    bool noRepeat = true;

    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// What one journal file holds once read: the session's header, the results still standing (an
// undo line takes back the last standing one) and whether the session ended normally.
struct JournalSession
{
    QString path;
    QString workbook;
    QDateTime started;
    std::vector<DrawRecord> results;
    bool ended = false;
    // Bytes of the file up to the end of its last whole line; a torn line after it is cut off
    // before anything more is appended.
    qint64 wholeBytes = 0;
};

// The journal's line format: one JSON object per line, UTF-8, "\n" at the end of each.
//   {"t":"session","v":1,"started":...,"workbook":...}   first line
//   {"t":"result","time":...,"selection":...,"group":...,"name":...,"row":12,"noRepeat":true}
//   {"t":"undo","time":...,"group":...,"name":...,"row":12}
//   {"t":"end","time":...}                                last line of a session that ended normally
// Times are local ISO 8601 with seconds and the offset from UTC (2026-12-13T14:31:02+08:00).
namespace journalformat {

QString timeText(const QDateTime& time);
std::optional<QDateTime> parseTime(const QString& text);

QByteArray sessionLine(const QString& workbook, const QDateTime& started);
QByteArray resultLine(const DrawRecord& record);
QByteArray undoLine(const DrawRecord& undone, const QDateTime& time);
QByteArray endLine(const QDateTime& time);

enum class Verdict
{
    Sound,   // every line read; a torn last line (a write cut short) is dropped
    Damaged, // a line that is not ours, no header, or an undo with nothing to take back
};

struct Reading
{
    Verdict verdict = Verdict::Sound;
    JournalSession session;
};

// Reads the bytes of a whole journal file.
Reading read(const QByteArray& bytes);

} // namespace journalformat
