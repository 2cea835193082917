#pragma once
// The resource library ovres, loaded at run time: a wizard loads it when it
// opens and unloads it when it closes (or lets the object go out of scope).

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class QLibrary;

namespace ov {

class ResourceLibrary {
public:
    ResourceLibrary();
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // The library in the program folder: "ovres" there, with the platform's
    // ending (ovres.so, ovres.dll).
    static QString defaultPath();

    // Loads the library (unloading one loaded before). False, with
    // errorString(), when it cannot be loaded, lacks a function or has
    // another interface version.
    bool load(const QString& path = defaultPath());
    void unload();
    bool isLoaded() const;
    QString errorString() const;

    // The picture's file data by name (without regard to case) or number;
    // empty when not loaded or not there.
    QByteArray data(const QString& name) const;
    QByteArray data(int id) const;
    // The picture; null when not loaded or not there.
    QPixmap bitmap(const QString& name) const;
    QPixmap bitmap(int id) const;
    QStringList names() const;

private:
    struct Api;
    std::unique_ptr<QLibrary> m_library;
    std::unique_ptr<Api> m_api;
    QString m_error;
};

} // namespace ov
