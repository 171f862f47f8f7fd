#pragma once

class RangeImportWindow;
class Shell;

// The preset list read from a range of a workbook sheet, in two halves around the window
// "导入信息". While the range is asked for, the main window and "特权设置" are hidden and the
// workbook is open in the visible application.

// 导 入 of "特权设置": the workbook choice, then "导入信息" with the workbook's sheets.
void ImportPresetList(Shell& shell);
// 确 定 of "导入信息": reads the range into the preset box of "特权设置". Entries that make no
// sense (a position that is not a whole number from 1 to 32766, a sheet the workbook lacks)
// get a message and leave the window open.
void ImportPresetList(Shell& shell, RangeImportWindow& window);
// 关 闭 of "导入信息": the workbook is closed and the hidden windows come back.
void CancelPresetImport(Shell& shell);
