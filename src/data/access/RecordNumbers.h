#pragma once
// Record numbers from the counter table IDTable: one row per (TableName,
// FieldName) whose NextID is the next number not yet handed out.
//
// Several programs may share the file. The counter row is written only where
// it still holds the number read (optimistic locking); when another program
// took a number in between, the row is read again and the step repeated, so
// no number is handed out twice. While the counter table cannot be opened
// (or written for another reason) the user sees "Conflict accessing IDTable"
// and question 10027: Yes tries again, No gives up, which runs ShutDown and
// gives -1. A caller that gets -1 stores nothing.

#include <QString>

namespace ov {

// Hands out count numbers; the first, or -1 (missing counter row, or the user
// gave up). first and last, when given, receive the first and last number.
int GetNextID(const QString& table, const QString& field, int count = 1, int* first = nullptr, int* last = nullptr);

// Sets the counter's next number (database import).
void SetNextID(const QString& table, const QString& field, int value);

} // namespace ov
