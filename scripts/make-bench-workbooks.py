#!/usr/bin/python3
"""Writes the benchmark workbooks: one name list of 65,535 data rows in 40 groups, as
bench.xlsx (python3-xlsxwriter, shared strings), bench.ods (zipfile), bench.xls (a small
BIFF8 writer below: SST + LABELSST in an OLE2 container) and bench.csv (UTF-8); and the same
list continued to the last row a sheet has, 1,048,575 data rows, as tall.xlsx, beside
short.xlsx with the first 65,535 of them written the same way (shared strings in the order of
first use, as spreadsheet programs write them).

usage: make-bench-workbooks.py OUTDIR
"""
import os
import struct
import sys
import zipfile
from xml.sax.saxutils import escape

ROWS = 65535
GROUPS = 40


def rows(count=ROWS):
    yield ("组别/类别", "姓名/代码")
    for i in range(count):
        yield (f"第{i % GROUPS + 1}组", f"学生{i + 1:05d}号")


def write_plain_xlsx(path, count):
    """A minimal package written as streams, fast enough for a million rows."""
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    strings, index = [], {}
    sheet = [f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet {ns}><sheetData>']
    for r, (g, n) in enumerate(rows(count), start=1):
        cells = []
        for col, s in (("A", g), ("B", n)):
            if s not in index:
                index[s] = len(strings)
                strings.append(s)
            cells.append(f'<c r="{col}{r}" t="s"><v>{index[s]}</v></c>')
        sheet.append(f'<row r="{r}">{"".join(cells)}</row>')
    sheet.append("</sheetData></worksheet>")
    sst = [f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst {ns} count="{2 * (count + 1)}" '
           f'uniqueCount="{len(strings)}">']
    sst.extend(f"<si><t>{escape(s)}</t></si>" for s in strings)
    sst.append("</sst>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml",
                   f'<workbook {ns} xmlns:r="{rel}"><sheets><sheet name="基础数据" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   f'<Relationship Id="rId1" Type="{rel}/worksheet" Target="worksheets/sheet1.xml"/>'
                   f'<Relationship Id="rId2" Type="{rel}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
        z.writestr("xl/sharedStrings.xml", "".join(sst))
        z.writestr("xl/worksheets/sheet1.xml", "".join(sheet))


def write_csv(path):
    with open(path, "w", encoding="utf-8", newline="") as f:
        for g, n in rows():
            f.write(f"{g},{n}\r\n")


def write_xlsx(path):
    import xlsxwriter
    book = xlsxwriter.Workbook(path, {"strings_to_numbers": False})
    sheet = book.add_worksheet("基础数据")
    for r, (g, n) in enumerate(rows()):
        sheet.write_string(r, 0, g)
        sheet.write_string(r, 1, n)
    book.close()


def write_ods(path):
    cell = '<table:table-cell office:value-type="string"><text:p>{}</text:p></table:table-cell>'
    body = "".join(
        "<table:table-row>" + cell.format(escape(g)) + cell.format(escape(n)) + "</table:table-row>"
        for g, n in rows())
    content = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
        '<office:body><office:spreadsheet><table:table table:name="基础数据">'
        + body +
        '<table:table-row table:number-rows-repeated="983040"><table:table-cell table:number-columns-repeated="1024"/>'
        '</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>')
    manifest = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
        '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
        '</manifest:manifest>')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet",
                   compress_type=zipfile.ZIP_STORED)
        z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)


# --- BIFF8 -----------------------------------------------------------------------------

def rec(rtype, data=b""):
    return struct.pack("<HH", rtype, len(data)) + data


def xlstring(s, count_bytes=2):
    raw = s.encode("utf-16-le")
    head = struct.pack("<H" if count_bytes == 2 else "<B", len(raw) // 2)
    return head + b"\x01" + raw


def sst_records(strings):
    # Strings are never split: each record (SST, then CONTINUE) holds whole strings only.
    out, chunk = [], struct.pack("<II", len(strings) * 0 + ROWS * 2 + 2, len(strings))
    rtype = 0x00FC
    for s in strings:
        item = xlstring(s)
        if len(chunk) + len(item) > 8224:
            out.append(rec(rtype, chunk))
            rtype, chunk = 0x003C, b""
        chunk += item
    out.append(rec(rtype, chunk))
    return b"".join(out)


def biff8_stream():
    data = list(rows())
    strings, index = [], {}
    for g, n in data:
        for s in (g, n):
            if s not in index:
                index[s] = len(strings)
                strings.append(s)
    xf_style = struct.pack("<HHHBBBBIIH", 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0, 0, 0x20C0)
    xf_cell = struct.pack("<HHHBBBBIIH", 0, 0, 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0)
    font = struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + xlstring("Arial", 1)
    globals_head = (rec(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0x41, 0x06))
                    + rec(0x0042, struct.pack("<H", 1200))
                    + rec(0x0022, struct.pack("<H", 0))
                    + rec(0x0031, font) * 5
                    + rec(0x00E0, xf_style) * 15 + rec(0x00E0, xf_cell))
    sheet_name = "基础数据"
    boundsheet_len = len(rec(0x0085, struct.pack("<IBB", 0, 0, 0) + xlstring(sheet_name, 1)))
    globals_tail = sst_records(strings) + rec(0x000A)
    sheet_pos = len(globals_head) + boundsheet_len + len(globals_tail)
    boundsheet = rec(0x0085, struct.pack("<IBB", sheet_pos, 0, 0) + xlstring(sheet_name, 1))
    cells = [rec(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0x0DBB, 0x07CC, 0x41, 0x06)),
             rec(0x0200, struct.pack("<IIHHH", 0, len(data), 0, 2, 0))]
    for r, (g, n) in enumerate(data):
        cells.append(rec(0x00FD, struct.pack("<HHHI", r, 0, 15, index[g])))
        cells.append(rec(0x00FD, struct.pack("<HHHI", r, 1, 15, index[n])))
    cells.append(rec(0x000A))
    return globals_head + boundsheet + globals_tail + b"".join(cells)


def compound_file(name, stream):
    """An OLE2 container (version 3, 512-byte sectors) with one stream in regular sectors."""
    ss = 512
    if len(stream) < 4096:
        stream += b"\0" * (4096 - len(stream))
    stream += b"\0" * (-len(stream) % ss)
    data_sectors = len(stream) // ss
    per_fat = ss // 4
    fat_sectors = 1
    while fat_sectors * per_fat < fat_sectors + 1 + data_sectors:
        fat_sectors += 1
    if fat_sectors > 109:
        raise SystemExit("stream too large for a header-only DIFAT")
    ENDCHAIN, FATSECT, FREESECT = 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
    fat = [FATSECT] * fat_sectors + [ENDCHAIN]          # FAT sectors, then the directory
    first_data = fat_sectors + 1
    fat += [first_data + i + 1 for i in range(data_sectors - 1)] + [ENDCHAIN]
    fat += [FREESECT] * (fat_sectors * per_fat - len(fat))
    difat = list(range(fat_sectors)) + [FREESECT] * (109 - fat_sectors)
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
              + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
              + struct.pack("<IIIIIIIII", 0, fat_sectors, fat_sectors, 0, 4096, ENDCHAIN, 0, ENDCHAIN, 0)
              + struct.pack("<109I", *difat))

    def entry(ename, etype, start, size, child=FREESECT):
        raw = ename.encode("utf-16-le") + b"\0\0"
        return (raw + b"\0" * (64 - len(raw)) + struct.pack("<HBB", len(raw), etype, 1)
                + struct.pack("<III", FREESECT, FREESECT, child) + b"\0" * 16 + b"\0" * 4
                + b"\0" * 16 + struct.pack("<III", start, size, 0))

    directory = entry("Root Entry", 5, ENDCHAIN, 0, child=1) + entry(name, 2, first_data, len(stream))
    directory += (b"\0" * 64 + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", FREESECT, FREESECT, FREESECT)
                  + b"\0" * 48) * 2
    return header + struct.pack(f"<{len(fat)}I", *fat) + directory + stream


def write_xls(path):
    with open(path, "wb") as f:
        f.write(compound_file("Workbook", biff8_stream()))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_xlsx(os.path.join(out, "bench.xlsx"))
    write_ods(os.path.join(out, "bench.ods"))
    write_xls(os.path.join(out, "bench.xls"))
    write_csv(os.path.join(out, "bench.csv"))
    write_plain_xlsx(os.path.join(out, "short.xlsx"), ROWS)
    write_plain_xlsx(os.path.join(out, "tall.xlsx"), 1048575)


if __name__ == "__main__":
    main()
