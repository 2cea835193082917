#pragma once
// What a conflict handler may read from the version-stamp component while a
// FileConflict event is being delivered.

#include <QString>

namespace ov::verify {

class ConflictSource {
public:
    virtual ~ConflictSource() = default;

    // The current reference entry.
    virtual QString referenceVersion() const = 0;
    virtual QString referenceDate() const = 0;
    virtual QString referenceSize() const = 0;
    virtual qint32 referenceFlags() const = 0;

    // 0 when only one copy was found; otherwise the number of copies, each
    // read by its index from 0.
    virtual int additionalCopies() const = 0;
    virtual QString copyPath(int k) const = 0;
    virtual QString copyVersion(int k) const = 0;
    virtual QString copyDate(int k) const = 0;
    virtual QString copySize(int k) const = 0;
    virtual qint32 copyBuildFlags(int k) const = 0;

    // The one file found, when there are no additional copies.
    virtual QString foundVersion() const = 0;
    virtual QString foundDate() const = 0;
    virtual QString foundSize() const = 0;
    virtual qint32 foundBuildFlags() const = 0;
};

} // namespace ov::verify
