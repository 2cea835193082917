#pragma once
// Key handling shared by the wizard fields.

class QWidget;
class QComboBox;
class QLineEdit;

namespace ov {

// Enter (either key) is swallowed and moves the focus to the next control.
void InstallEnterMovesOn(QWidget* field);
// Only the digits and Backspace are typed; every other character is
// dropped without a sound. Navigation keys pass.
void InstallSilentDigitFilter(QLineEdit* field);

// The date key filter (DateKeyFilter) on an editable combo box, whose keys
// reach its edit line without passing that line's own filters.
void InstallComboDateKeyFilter(QComboBox* box);

} // namespace ov

class QPlainTextEdit;

namespace ov {

// Makes a multi-line box exactly as tall as that many lines of its font.
void SetTextBoxLines(QPlainTextEdit* box, int lines);

} // namespace ov
