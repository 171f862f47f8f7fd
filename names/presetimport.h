#pragma once

class RangeImportWindow;
class Shell;

// The preset list read from a range of a workbook sheet. While the range is asked for, the main
// window and "特权设置" are hidden and the workbook is open in the visible application.
namespace PresetImport {

// 导 入 of "特权设置": the workbook choice, then "导入信息" with the workbook's sheets.
void begin(Shell& shell);
// 确 定 of "导入信息": reads the range into the preset box of "特权设置". Entries that make no
// sense (a position that is not a whole number from 1 to 32766, a sheet the workbook lacks)
// get a message and leave the window open.
void finish(Shell& shell, RangeImportWindow& window);
// 关 闭 of "导入信息": the workbook is closed and the hidden windows come back.
void cancel(Shell& shell);

} // namespace PresetImport
