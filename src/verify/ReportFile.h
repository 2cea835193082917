#pragma once
// OVVERIFY.TXT: the record of the conflicts of one run.

#include <QFile>
#include <QString>

namespace ov::verify {

inline constexpr char kReportFileName[] = "OVVERIFY.TXT";

class ReportFile {
public:
    // Creates or overwrites the file and writes its heading.
    bool open(const QString& path, const QString& heading);
    // One description, then an empty line, the "=" line and another empty line.
    void writeConflict(const QString& description);
    void close();

private:
    void write(const QString& text);
    QFile m_file;
};

} // namespace ov::verify
