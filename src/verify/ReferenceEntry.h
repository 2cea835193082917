#pragma once
// One file of the shipped reference list.

#include <QList>
#include <QString>

namespace ov::verify {

struct ReferenceEntry {
    QString name; // file name as the loader looks for it
    QString version; // empty: the file has no version information
    QString date; // "yyyy-MM-dd HH:mm:ss", UTC
    qint64 size = 0;
    quint32 buildFlags = 0;
    quint32 flags = 0; // ReferenceFlag bits

    bool operator==(const ReferenceEntry&) const = default;
};

using ReferenceList = QList<ReferenceEntry>;

} // namespace ov::verify
