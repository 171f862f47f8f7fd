/*
 * Writes a draw session's journal as one compact JSON object per line, and reads a whole file back
 * into a JournalSession. read drops the unterminated tail, then passes each line to apply. apply
 * takes the first line as the header; after that it keeps results as a stack that undo lines pop
 * and the end line closes. The first line that fails to parse or apply makes the verdict Damaged
 * and stops the reading.
 */
#include "core/journal/journalformat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace journalformat {

namespace {

const QString kType = QStringLiteral("t");
const QString kVersionKey = QStringLiteral("v");
// read accepts a header only when its version equals this one.
constexpr int kVersion = 1;

QByteArray lineOf(const QJsonObject& object)
{
    // Compact JSON escapes any newline inside a string, so the only newline in the result is the
    // terminator that read splits at.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<DrawRecord> recordOf(const QJsonObject& o)
{
    const auto time = parseTime(o.value(QStringLiteral("time")).toString());
    const QJsonValue row = o.value(QStringLiteral("row"));
    // A result needs a parsable time, a string name and a whole, non-negative row. toInt(-1) gives
    // -1 for a fractional or non-numeric row, so 12.5 is refused while 0 (no row) passes. A
    // missing selection or group becomes empty text, and a missing or non-boolean noRepeat counts
    // as true.
    if (!time || !o.value(QStringLiteral("name")).isString() || !row.isDouble() || row.toInt(-1) < 0)
        return std::nullopt;
    DrawRecord r;
    r.time = *time;
    r.selection = o.value(QStringLiteral("selection")).toString();
    r.group = o.value(QStringLiteral("group")).toString();
    r.name = o.value(QStringLiteral("name")).toString();
    r.row = row.toInt();
    r.noRepeat = o.value(QStringLiteral("noRepeat")).toBool(true);
    return r;
}

// Applies one line to the session; false when the line is not one of ours.
bool apply(const QJsonObject& o, bool first, JournalSession& session)
{
    const QString type = o.value(kType).toString();
    if (first) {
        const auto started = parseTime(o.value(QStringLiteral("started")).toString());
        if (type != QLatin1String("session") || o.value(kVersionKey).toInt() != kVersion || !started)
            return false;
        session.started = *started;
        session.workbook = o.value(QStringLiteral("workbook")).toString();
        return true;
    }
    if (session.ended)
        return false; // nothing follows the end of a session
    if (type == QLatin1String("result")) {
        const auto record = recordOf(o);
        if (!record)
            return false;
        session.results.push_back(*record);
        return true;
    }
    if (type == QLatin1String("undo")) {
        // An undo with no standing result makes the file Damaged; the undo line's own group, name
        // and row are not compared with the result it removes.
        if (session.results.empty())
            return false;
        session.results.pop_back();
        return true;
    }
    if (type == QLatin1String("end")) {
        session.ended = true;
        return true;
    }
    return false;
}

std::optional<QJsonObject> objectOf(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    // Invalid JSON, an empty line, or a valid array or scalar all count as a line that is not
    // ours.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

QString timeText(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    // The offset in whole minutes without its sign: +28800 s gives 480, printed as +08:00, and
    // -12600 s gives 210, printed as -03:30. Seconds in an offset are dropped.
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> parseTime(const QString& text)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    // Whatever offset the text carries, the time comes back converted to local time, so the same
    // instant is kept.
    return t.toLocalTime();
}

QByteArray sessionLine(const QString& workbook, const QDateTime& started)
{
    return lineOf({{kType, QStringLiteral("session")},
                   {kVersionKey, kVersion},
                   {QStringLiteral("started"), timeText(started)},
                   {QStringLiteral("workbook"), workbook}});
}

QByteArray resultLine(const DrawRecord& r)
{
    return lineOf({{kType, QStringLiteral("result")},
                   {QStringLiteral("time"), timeText(r.time)},
                   {QStringLiteral("selection"), r.selection},
                   {QStringLiteral("group"), r.group},
                   {QStringLiteral("name"), r.name},
                   {QStringLiteral("row"), r.row},
                   {QStringLiteral("noRepeat"), r.noRepeat}});
}

QByteArray undoLine(const DrawRecord& undone, const QDateTime& time)
{
    return lineOf({{kType, QStringLiteral("undo")},
                   {QStringLiteral("time"), timeText(time)},
                   {QStringLiteral("group"), undone.group},
                   {QStringLiteral("name"), undone.name},
                   {QStringLiteral("row"), undone.row}});
}

QByteArray endLine(const QDateTime& time)
{
    return lineOf({{kType, QStringLiteral("end")}, {QStringLiteral("time"), timeText(time)}});
}

Reading read(const QByteArray& bytes)
{
    Reading reading;
    // With no newline at all, lastIndexOf gives -1, so wholeBytes is 0; for "A\nB" it is 2, the
    // length of "A\n".
    reading.session.wholeBytes = bytes.lastIndexOf('\n') + 1;
    QList<QByteArray> lines = bytes.split('\n');
    // The part after the last "\n" is a line whose write was cut short (or nothing at all): the
    // result it held was never shown, so it is dropped without calling the file damaged.
    lines.removeLast();
    // Only the first line is checked as the header; a later session line is refused by apply.
    bool first = true;
    for (const QByteArray& line : std::as_const(lines)) {
        const auto object = objectOf(line);
        if (!object || !apply(*object, first, reading.session)) {
            reading.verdict = Verdict::Damaged;
            return reading;
        }
        first = false;
    }
    // A file cut short before or inside its header never held a result: sound and empty.
    return reading;
}

} // namespace journalformat
