#pragma once

#include "gui/design.h"

#include <QStringList>
#include <QWidget>

#include "gui/appcontext.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct AppContext;

// The window "导入信息": which sheet, column and row the preset list starts at.
class RangeImportWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RangeImportWindow)
public:
    explicit RangeImportWindow(AppContext& context, QWidget* parent = nullptr);

    static const Design::Window& design();

    // The sheets of the open workbook, in workbook order.
    void setSheetNames(const QStringList& names);
    const QStringList& sheetNames() const { return m_sheetNames; }
    // Unloads the window once its entries were taken, without the way back of 关 闭.
    void unload();

    QLabel* titleLabel;
    QLabel* sheetCaption;
    QComboBox* sheetSelector;
    QLabel* columnCaption;
    QLineEdit* columnEdit;
    QLabel* rowCaption;
    QLineEdit* rowEdit;
    QLabel* noteLabel;
    QLabel* columnNoteLabel;
    QLabel* rowNoteLabel;
    QPushButton* okButton;
    QPushButton* closeButton;

Q_SIGNALS:
    // 确 定 with a range that makes sense; the window has closed itself.
    void rangeChosen(const PresetRange& range);
    // 关 闭, or the window closed by its frame: the hidden windows are to come back.
    void cancelled();

protected:
    // Closing the window by its frame is the same as 关 闭: the hidden windows come back.
    void closeEvent(QCloseEvent* event) override;

private:
    void onOkClicked();
    void onCloseClicked();

    AppContext& m_ctx;
    QStringList m_sheetNames;
    bool m_finished = false;
};
