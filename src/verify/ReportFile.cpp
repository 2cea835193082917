/*
 * Writes the conflict report as UTF-8 text with CRLF line ends; the file is opened without text
 * mode, so these pass through unchanged.
 */
#include "verify/ReportFile.h"

#include "verify/ConflictLog.h"

namespace ov::verify {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

bool ReportFile::open(const QString& path, const QString& heading)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    write(heading + kCrLf + kCrLf + ConflictLog::separatorLine() + kCrLf);
    return true;
}

void ReportFile::writeConflict(const QString& description)
{
    write(description + kCrLf + ConflictLog::separatorLine() + kCrLf + kCrLf);
}

void ReportFile::close()
{
    m_file.close();
}

void ReportFile::write(const QString& text)
{
    // Text written before a successful open or after close is dropped silently.
    if (m_file.isOpen())
        m_file.write(text.toUtf8());
}

} // namespace ov::verify
