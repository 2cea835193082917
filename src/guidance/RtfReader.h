#pragma once
// A small reader of Rich Text Format into a QTextDocument: the subset our
// own pages and lists are written in (groups, paragraphs, bold, italic,
// underline, font sizes, font and colour tables, indents and bullets, hex
// and Unicode escapes). Destinations it does not know are skipped. It never
// loops or recurses on its input, so any bytes give an answer quickly.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace ov {

// Replaces the document's contents with the RTF text. False, with the
// reason in *error, when the bytes are not an RTF document (or nest deeper
// than any page of ours); the document then holds what was read so far.
bool ReadRtf(const QByteArray& rtf, QTextDocument* document, QString* error = nullptr);

// The plain text of an RTF document, paragraphs joined by line feeds; empty
// when it cannot be read.
QString RtfPlainText(const QByteArray& rtf);

} // namespace ov
