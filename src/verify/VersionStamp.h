#pragma once
// The version-stamp component: holds the reference list of the files the
// system shipped, searches for each of them and raises one FileConflict per
// file that differs and EnumComplete when the whole list has been checked.

#include "verify/ConflictSource.h"
#include "verify/FileStamp.h"
#include "verify/ReferenceEntry.h"
#include "verify/SearchEnvironment.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace ov::verify {

// The result of checking one reference entry.
struct EntryCheck {
    quint32 flags = 0;
    QList<FileStamp> copies; // in search order, the first is the one used
};

// Every copy of `name` in the program folder, the loader's search path for
// it (the search paths of the files that need it and LD_LIBRARY_PATH), its
// cache and its folders, without duplicates.
QList<FileStamp> findCopies(const QString& name, const SearchEnvironment& env);
EntryCheck checkEntry(const ReferenceEntry& ref, const SearchEnvironment& env);

class VersionStamp : public QObject, public ConflictSource {
    Q_OBJECT
public:
    enum Action { ActionNone = 0, ActionVerifyAll = 2 };

    explicit VersionStamp(QObject* parent = nullptr);

    // The saved configuration: by default ovverify.ref beside the program.
    void setConfigurationFile(const QString& path);
    QString configurationFile() const;
    // Read before each run; false (and an empty list) when unreadable.
    bool loadConfiguration();
    bool configurationLoaded() const { return m_loaded; }
    void setReferenceList(const ReferenceList& list); // replaces the file
    const ReferenceList& referenceList() const { return m_list; }

    // The environment of a run; by default the system's, read at the start.
    void setEnvironmentProvider(std::function<SearchEnvironment()> provider);

    // Setting ActionVerifyAll runs a verification of the whole list; the
    // events are delivered before this returns.
    void setAction(int action);
    int action() const { return m_action; }

    QString referenceVersion() const override;
    QString referenceDate() const override;
    QString referenceSize() const override;
    qint32 referenceFlags() const override;
    int additionalCopies() const override;
    QString copyPath(int k) const override;
    QString copyVersion(int k) const override;
    QString copyDate(int k) const override;
    QString copySize(int k) const override;
    qint32 copyBuildFlags(int k) const override;
    QString foundVersion() const override;
    QString foundDate() const override;
    QString foundSize() const override;
    qint32 foundBuildFlags() const override;

signals:
    // Setting *stop to true ends the run after this file.
    void FileConflict(const QString& referenceFile, const QString& foundFile, qint32 flags, bool* stop);
    void EnumComplete();

private:
    void verifyAll();
    const FileStamp* copy(int k) const;

    QString m_configFile;
    bool m_explicitList = false;
    bool m_loaded = false;
    ReferenceList m_list;
    std::function<SearchEnvironment()> m_environment;
    int m_action = ActionNone;
    // The entry being reported.
    std::optional<ReferenceEntry> m_current;
    QList<FileStamp> m_copies;
};

} // namespace ov::verify
