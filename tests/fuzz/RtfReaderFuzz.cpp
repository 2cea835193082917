// libFuzzer target for the rich-text reader: any bytes must give an answer
// without a crash, a hang or a sanitizer report. Built and run by hand, not
// by CI; see run-rtf-fuzz.sh beside this file.

#include "guidance/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    QString error;
    ov::ReadRtf(bytes, &doc, &error);
    // Laying the result out exercises the formats the reader set.
    doc.setTextWidth(400);
    (void)doc.size();
    (void)doc.toPlainText();
    return 0;
}
