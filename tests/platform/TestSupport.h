#pragma once
// Small helpers of the platform tests: environment variables set for one
// test only, and a scratch home so no test touches the real user's files.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace ov::test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// HOME and the XDG folders pointed into a temporary folder of the test.
class ScratchHome {
public:
    ScratchHome()
        : m_home("HOME", path("home").toUtf8()),
          m_config("XDG_CONFIG_HOME", path("config").toUtf8()),
          m_data("XDG_DATA_HOME", path("data").toUtf8()),
          m_runtime("XDG_RUNTIME_DIR", path("runtime").toUtf8())
    {
        QDir().mkpath(path("home"));
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path(const QString& sub) const { return m_dir.path() + QLatin1Char('/') + sub; }
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ScopedEnv m_home;
    ScopedEnv m_config;
    ScopedEnv m_data;
    ScopedEnv m_runtime;
};

// Writes an executable shell script and returns its path.
inline QString writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ov::test
