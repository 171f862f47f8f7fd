#!/usr/bin/python3
"""Writes the small workbooks that the spreadsheet object model tests read (tests/data/sheets_*).

Run with Debian's python3-xlsxwriter: /usr/bin/python3 scripts/make_sheets_fixtures.py
"""
import datetime
import os

import xlsxwriter

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data")


def names_list():
    # First sheet: a name list with values of every kind, a gap in column A, and formatted but
    # empty cells below the data, which must not count as data.
    book = xlsxwriter.Workbook(os.path.join(DATA, "sheets_names.xlsx"))
    bold = book.add_format({"bold": True, "bg_color": "#FFFF00"})
    date = book.add_format({"num_format": "yyyy-mm-dd"})
    sheet = book.add_worksheet("基础数据")
    sheet.write_string(0, 0, "组别/类别")
    sheet.write_string(0, 1, "姓名/代码")
    rows = [("一组", "张华"), ("一组", 1337), ("二组", 0.5), (None, "小李"), ("三组", True)]
    for r, (group, name) in enumerate(rows, start=1):
        if group is not None:
            sheet.write(r, 0, group)
        sheet.write(r, 1, name)
    sheet.write_datetime(6, 1, datetime.datetime(2024, 1, 2), date)
    sheet.write_blank(11, 0, None, bold)
    sheet.write_blank(12, 1, None, bold)
    second = book.add_worksheet("抽选名单")
    second.write_string(2, 3, "组1")
    second.write_string(2, 4, "王五")
    book.close()


names_list()
