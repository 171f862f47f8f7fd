/*
 * Writes workbook files to disk that exercise a reader's limits: plain and tall .xlsx packages,
 * BIFF8 .xls streams inside OLE2 compound files, an encrypted OOXML container, .ods files with
 * repeat counts, and XML that expands far beyond its stored size. Zip files are assembled part by
 * part through the Zip wrapper, whose ok() reports whether every checked step succeeded. package
 * lays down the fixed parts and lets a callback write the worksheet. In the writers built from
 * Rows, data follows the header row "组别/类别", "姓名/代码", and an empty string produces no cell.
 */
#include "badworkbooks.h"
#include "workbookfixtures.h"
#include "zipfiles.h"

#include <QFile>
#include <cstring>
#include <functional>
#include <minizip/zip.h>
#include <zlib.h>

namespace BadWorkbooks {

namespace {

// Names the workbook part and the sheet1.xml part; the sheet part path must match kSheetPart.
const char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(</Types>)";
const char kRootRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
// Lists one sheet, 基础数据, linked through rId1, which kWorkbookRels resolves to
// worksheets/sheet1.xml; writeZipBomb points any added sheets at the same rId1.
const char kWorkbook[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                         R"(<sheets><sheet name="基础数据" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char kWorkbookRels[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(</Relationships>)";
// Opens the worksheet element without closing it; callers append sheetData and the closing tag.
const char kSheetOpen[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                          R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
const char kSheetPart[] = "xl/worksheets/sheet1.xml";

// The text is HTML-escaped before UTF-8 encoding, so "a<b" is stored as "a&lt;b" and cannot break
// the markup.
QByteArray inlineCell(const QString& ref, const QString& text)
{
    return "<c r=\"" + ref.toUtf8() + "\" t=\"inlineStr\"><is><t>" + text.toHtmlEscaped().toUtf8() +
           "</t></is></c>";
}

// An empty string writes no cell, though the row element itself is always written; row(3, "", "b")
// gives only B3.
QByteArray row(int r, const QString& a, const QString& b)
{
    const QString n = QString::number(r);
    QByteArray out = "<row r=\"" + n.toUtf8() + "\">";
    if (!a.isEmpty())
        out += inlineCell(QStringLiteral("A") + n, a);
    if (!b.isEmpty())
        out += inlineCell(QStringLiteral("B") + n, b);
    return out + "</row>";
}

// Data rows are numbered from 2 under the header in row 1. For rows {{"A","a"},{"","b"}}, the
// output holds A1, B1, A2, B2 and B3.
QByteArray rowsXml(const Rows& rows)
{
    QByteArray out = row(1, QStringLiteral("组别/类别"), QStringLiteral("姓名/代码"));
    int r = 2;
    for (const auto& [a, b] : rows)
        out += row(r++, a, b);
    return out;
}

class Zip
{
public:
    // Creates the archive file anew; if opening fails, m_zip stays null and ok() is false.
    explicit Zip(const QString& path)
        : m_zip(zipOpen2_64(path.toUtf8().constData(), APPEND_STATUS_CREATE, nullptr, utf8ZipFiles()))
    {
    }
    ~Zip()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    // m_ok is only ever cleared, and each later step short-circuits once it is false, so one
    // failure turns every following call into a no-op.
    bool ok() const { return m_zip != nullptr && m_ok; }

    void add(const char* name, const QByteArray& data)
    {
        begin(name);
        write(data);
        end();
    }
    // A part written in pieces, so that a large one never stands whole in memory.
    void begin(const char* name)
    {
        zip_fileinfo info{};
        // Uses level 6 deflate with large-file (zip64) headers; a null archive also clears m_ok
        // here.
        m_ok = m_ok && m_zip &&
               zipOpenNewFileInZip64(m_zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1) ==
                   ZIP_OK;
    }
    void write(const QByteArray& data)
    {
        m_ok = m_ok &&
               zipWriteInFileInZip(m_zip, data.constData(), static_cast<unsigned>(data.size())) == ZIP_OK;
    }
    // A part must be written as begin, then any number of writes, then end, with only one part
    // open at a time.
    void end() { m_ok = m_ok && zipCloseFileInZip(m_zip) == ZIP_OK; }
    // A part given as raw deflate data with its inflated size and checksum.
    void addRaw(const char* name, const QByteArray& deflated, std::uint64_t inflated, uLong crc)
    {
        zip_fileinfo info{};
        // The raw flag makes minizip store the given bytes as already deflated, so the closing
        // call must supply the inflated size and CRC instead of computing them.
        m_ok = m_ok && m_zip &&
               zipOpenNewFileInZip2_64(m_zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1,
                                       1) == ZIP_OK;
        write(deflated);
        m_ok = m_ok && zipCloseFileInZipRaw64(m_zip, inflated, crc) == ZIP_OK;
    }

private:
    zipFile m_zip;
    bool m_ok = true;
};

// Writes a package around the worksheet part that sheet writes.
bool package(const QString& path, const std::function<void(Zip&)>& sheet,
             const QByteArray& workbook = kWorkbook)
{
    // Removes any earlier file first so that the archive starts empty.
    QFile::remove(path);
    Zip zip(path);
    zip.add("[Content_Types].xml", kContentTypes);
    zip.add("_rels/.rels", kRootRels);
    zip.add("xl/workbook.xml", workbook);
    zip.add("xl/_rels/workbook.xml.rels", kWorkbookRels);
    // The callback adds the worksheet part last; Zip's destructor closes the archive once package
    // returns.
    sheet(zip);
    return zip.ok();
}

// Little-endian order: 0x0809 becomes the bytes 09 08.
void append16(QByteArray& b, std::uint16_t v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void append32(QByteArray& b, std::uint32_t v)
{
    append16(b, std::uint16_t(v & 0xFFFF));
    append16(b, std::uint16_t(v >> 16));
}

// An OLE2 compound file of the named streams.
QByteArray compoundFile(const QList<QPair<const char*, QByteArray>>& streams)
{
    // Converts each stream to a std::string byte for byte for fixtures::compoundFile.
    fixtures::Parts parts;
    for (const auto& [name, stream] : streams)
        parts.emplace_back(name, stream.toStdString());
    return QByteArray::fromStdString(fixtures::compoundFile(parts));
}

// ---- BIFF8 ----------------------------------------------------------------------------------

QByteArray record(std::uint16_t type, const QByteArray& body)
{
    // Frames a body with its 16-bit type and 16-bit length, so bodies must stay under 65536 bytes.
    QByteArray out;
    append16(out, type);
    append16(out, std::uint16_t(body.size()));
    return out + body;
}

// The kind tells the substreams apart: biff8 passes 0x0005 for the globals and 0x0010 for the
// sheet.
QByteArray bof(std::uint16_t kind)
{
    QByteArray b;
    append16(b, 0x0600);
    append16(b, kind);
    append16(b, 0x0DBB);
    append16(b, 0x07CC);
    append32(b, 0);
    append32(b, 0x0006);
    return record(0x0809, b);
}

// Writes each QChar as one 16-bit unit, so a character outside the BMP takes two.
QByteArray utf16(const QString& s)
{
    QByteArray out;
    for (const QChar c : s)
        append16(out, c.unicode());
    return out;
}

// Row and column are zero-based here, and biff8 puts the header at row 0. The length counts UTF-16
// units, and the characters follow the 0x01 flag byte.
QByteArray label(int r, int c, const QString& text)
{
    QByteArray b;
    append16(b, std::uint16_t(r));
    append16(b, std::uint16_t(c));
    append16(b, 0x000F);
    append16(b, std::uint16_t(text.size()));
    b.append('\x01');
    return record(0x0204, b + utf16(text));
}

QByteArray biff8(const Rows& rows, bool filePass, int sheetEntries = 1, int fillerRecords = 0)
{
    const QString sheetName = QStringLiteral("基础数据");
    // The globals are built twice: once with offset 0 only to measure them, then with the measured
    // size. The offset field is always four bytes, so the size does not change, and each sheet
    // entry points at the sheet's bof right after the globals.
    const auto globals = [&](std::uint32_t sheetAt) {
        QByteArray g = bof(0x0005);
        if (filePass) {
            // RC4 encryption header: type 1, then version, salt and verifier (contents unread).
            QByteArray fp;
            append16(fp, 1);
            append16(fp, 1);
            append16(fp, 1);
            fp.append(QByteArray(48, '\x5A'));
            g += record(0x002F, fp);
        }
        QByteArray cp;
        append16(cp, 1200);
        g += record(0x0042, cp);
        // Every sheet entry, however many there are, points at the same worksheet stream.
        for (int i = 0; i < sheetEntries; ++i) {
            QByteArray bs;
            append32(bs, sheetAt);
            // Two zero bytes, then the name length in characters (4 for 基础数据), then a flag byte
            // before the UTF-16 name.
            bs.append('\0').append('\0').append(char(sheetName.size())).append('\x01');
            g += record(0x0085, bs + utf16(sheetName));
        }
        return g + record(0x000A, {});
    };
    const std::uint32_t sheetAt = std::uint32_t(globals(0).size());
    QByteArray out = globals(sheetAt);
    out += bof(0x0010);
    // Records the reader has no use for (0x0099, STANDARDWIDTH, here without its body).
    for (int i = 0; i < fillerRecords; ++i)
        out += record(0x0099, {});
    out += label(0, 0, QStringLiteral("组别/类别"));
    out += label(0, 1, QStringLiteral("姓名/代码"));
    // Data rows start at zero-based row 1. Empty cells are skipped but r still advances, so a gap
    // keeps its row.
    int r = 1;
    for (const auto& [a, b] : rows) {
        if (!a.isEmpty())
            out += label(r, 0, a);
        if (!b.isEmpty())
            out += label(r, 1, b);
        ++r;
    }
    return out + record(0x000A, {});
}

} // namespace

// Truncates any existing file, and fails unless every byte is written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray sheetData(const Rows& rows)
{
    return "<sheetData>" + rowsXml(rows) + "</sheetData>";
}

bool writeXlsx(const QString& path, const Rows& rows)
{
    return package(path,
                   [&](Zip& zip) { zip.add(kSheetPart, kSheetOpen + sheetData(rows) + "</worksheet>"); });
}

bool writeXls(const QString& path, const Rows& rows, bool filePass)
{
    // filePass adds the encryption header record to the globals and changes nothing else in the
    // stream.
    return writeBytes(path, compoundFile({{"Workbook", biff8(rows, filePass)}}));
}

bool writeRepeatedSheet(const QString& path, const Rows& rows, int sheetEntries, int fillerRecords)
{
    // sheetEntries repeats the sheet entry, each copy pointing at the one sheet; fillerRecords
    // adds bodiless records before the labels.
    return writeBytes(path, compoundFile({{"Workbook", biff8(rows, false, sheetEntries, fillerRecords)}}));
}

bool writeEncryptedOoxml(const QString& path)
{
    QByteArray info;
    append16(info, 4); // agile encryption, version 4.4
    append16(info, 4);
    append32(info, 0x40);
    info +=
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><encryption xmlns="http://schemas.microsoft.com/office/2006/encryption"/>)";
    // The first eight bytes give 5000 as low and high 32-bit halves, matching the 5000 filler
    // bytes that follow.
    QByteArray package;
    append32(package, 5000);
    append32(package, 0);
    package.append(QByteArray(5000, '\x42'));
    return writeBytes(path, compoundFile({{"EncryptionInfo", info}, {"EncryptedPackage", package}}));
}

bool writeZipBomb(const QString& path, std::uint64_t inflatedBytes, int sheets)
{
    // The sheet inflates to head, then chunks of 1 MiB of spaces, then a tail holding one data row
    // and the closing tags; there is no header row.
    const QByteArray head = QByteArray(kSheetOpen) + "<sheetData>";
    const QByteArray tail = row(2, QStringLiteral("组"), QStringLiteral("名")) + "</sheetData></worksheet>";
    const QByteArray chunk(1 << 20, ' ');

    z_stream s{};
    // Negative window bits give raw deflate without a zlib header, which is the form zip entries
    // hold.
    if (deflateInit2(&s, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // Drains deflate into 64 KiB buffers until one is left partly filled, which shows that all
    // output for this input and flush has been taken.
    const auto deflateAll = [&s](const QByteArray& in, int flush) {
        QByteArray out;
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        s.avail_in = static_cast<uInt>(in.size());
        char buf[1 << 16];
        do {
            s.next_out = reinterpret_cast<Bytef*>(buf);
            s.avail_out = sizeof buf;
            deflate(&s, flush);
            out.append(buf, int(sizeof buf - s.avail_out));
        } while (s.avail_out == 0);
        return out;
    };
    // After a full flush the compressor starts afresh, so one compressed chunk stands for every
    // repetition of it.
    QByteArray deflated = deflateAll(head, Z_FULL_FLUSH);
    const QByteArray block = deflateAll(chunk, Z_FULL_FLUSH);
    // Rounds up: 3,000,000 requested bytes give 3 chunks, or 3,145,728 bytes of spaces, so the
    // part always inflates to at least the size asked for.
    const std::uint64_t chunks = (inflatedBytes + chunk.size() - 1) / std::uint64_t(chunk.size());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.constData()), uInt(head.size()));
    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()));
    for (std::uint64_t i = 0; i < chunks; ++i) {
        deflated += block;
        // crc32_combine extends the running CRC as if the chunk's bytes followed, without reading
        // them again.
        crc = crc32_combine(crc, chunkCrc, chunk.size());
    }
    // Z_FINISH ends the stream after the tail, and the CRC then takes in the tail bytes in the
    // same order as the inflated data.
    deflated += deflateAll(tail, Z_FINISH);
    deflateEnd(&s);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(tail.constData()), uInt(tail.size()));
    const std::uint64_t inflated =
        std::uint64_t(head.size()) + chunks * std::uint64_t(chunk.size()) + std::uint64_t(tail.size());
    QByteArray workbook = kWorkbook;
    if (sheets > 1) {
        QByteArray list;
        for (int i = 1; i <= sheets; ++i)
            list += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) +
                    "\" r:id=\"rId1\"/>";
        // 8 is the length of "<sheets>", and the call swaps everything between the tags for the
        // new list. Every listed sheet uses rId1, so all of them name the one large part.
        workbook.replace(workbook.indexOf("<sheets>") + 8,
                         workbook.indexOf("</sheets>") - workbook.indexOf("<sheets>") - 8, list);
    }
    // addRaw stores the deflated bytes as they are, together with the computed size and CRC.
    return package(
        path, [&](Zip& zip) { zip.addRaw(kSheetPart, deflated, inflated, crc); }, workbook);
}

namespace {

// A one-sheet .ods whose table (named 基础数据) holds the rows given.
bool writeOds(const QString& path, const QByteArray& rows)
{
    QFile::remove(path);
    Zip zip(path);
    // The mimetype part is the first entry in the archive.
    zip.begin("mimetype");
    zip.write("application/vnd.oasis.opendocument.spreadsheet");
    zip.end();
    zip.add(
        "META-INF/manifest.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)"
        R"(<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
        R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>)");
    zip.add(
        "content.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">)"
        R"(<office:body><office:spreadsheet><table:table table:name="基础数据">)" +
            rows + R"(</table:table></office:spreadsheet></office:body></office:document-content>)");
    return zip.ok();
}

} // namespace

bool writeOdsRepeat(const QString& path, int rows, int columns, int textLength)
{
    const QByteArray text(textLength, 'x');
    // One row element claims rows × columns cells of textLength characters each. For example, 1000
    // rows, 1000 columns and 100 characters stand for 100,000,000 characters from a few hundred
    // bytes.
    return writeOds(path, R"(<table:table-row table:number-rows-repeated=")" + QByteArray::number(rows) +
                              R"("><table:table-cell table:number-columns-repeated=")" +
                              QByteArray::number(columns) + R"(" office:value-type="string"><text:p>)" +
                              text + R"(</text:p></table:table-cell></table:table-row>)");
}

bool writeOdsSpaces(const QString& path, int runs)
{
    QByteArray spaces;
    // Each run asks for 65536 spaces, so 100 runs stand for 6,553,600 spaces after the "a".
    for (int i = 0; i < runs; ++i)
        spaces += R"(<text:s text:c="65536"/>)";
    return writeOds(path, R"(<table:table-row><table:table-cell office:value-type="string"><text:p>a)" +
                              spaces + R"(</text:p></table:table-cell></table:table-row>)");
}

bool writeEntityBomb(const QString& path)
{
    QByteArray doctype = "<!DOCTYPE worksheet [<!ENTITY lol \"lol\">";
    // Each entity from lol1 to lol9 holds ten references to the one before it, and lol1 holds ten
    // of "lol" itself. lol9 therefore expands to 10^9 copies, or 3,000,000,000 characters.
    for (int i = 1; i <= 9; ++i) {
        QByteArray refs;
        for (int k = 0; k < 10; ++k)
            refs += "&lol" + (i == 1 ? QByteArray() : QByteArray::number(i - 1)) + ";";
        doctype += "<!ENTITY lol" + QByteArray::number(i) + " \"" + refs + "\">";
    }
    doctype += "]>";
    const QByteArray xml =
        R"(<?xml version="1.0" encoding="UTF-8"?>)" + doctype +
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        row(1, QStringLiteral("组别"), QStringLiteral("姓名")) +
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t>&lol9;</t></is></c></row></sheetData></worksheet>)";
    return package(path, [&](Zip& zip) { zip.add(kSheetPart, xml); });
}

bool writeTallClaim(const QString& path, const Rows& rows)
{
    // The dimension claims rows up to 1,048,576, and one row really sits there after the given
    // rows; the rows between are absent.
    const QByteArray xml = kSheetOpen + QByteArray(R"(<dimension ref="A1:B1048576"/><sheetData>)") +
                           rowsXml(rows) + row(1048576, QStringLiteral("底"), QStringLiteral("最后一行")) +
                           "</sheetData></worksheet>";
    return package(path, [&](Zip& zip) { zip.add(kSheetPart, xml); });
}

bool writeFullHeight(const QString& path, int lastRow)
{
    return package(path, [&](Zip& zip) {
        zip.begin(kSheetPart);
        zip.write(kSheetOpen + QByteArray("<dimension ref=\"A1:B") + QByteArray::number(lastRow) +
                  "\"/><sheetData>" + row(1, QStringLiteral("组别/类别"), QStringLiteral("姓名/代码")));
        QByteArray batch;
        // Rows are generated and flushed to the zip once the batch passes 1 MiB, so the part never
        // stands whole in memory. Groups cycle through 组0 to 组49 by r % 50.
        for (int r = 2; r <= lastRow; ++r) {
            batch += row(r, QStringLiteral("组%1").arg(r % 50), QStringLiteral("名%1").arg(r));
            if (batch.size() > (1 << 20)) {
                zip.write(batch);
                batch.clear();
            }
        }
        // The last batch, which may be under 1 MiB, goes out together with the closing tags.
        zip.write(batch + "</sheetData></worksheet>");
        zip.end();
    });
}

} // namespace BadWorkbooks
