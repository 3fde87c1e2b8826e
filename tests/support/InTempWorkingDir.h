#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs each test in a fresh, empty working folder that is also the data
// folder (QUORVEL_HOME), so the config/ paths of the custom logos point inside
// it whether a test names them relative or absolute.
class InTempWorkingDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        previousHome = qgetenv("QUORVEL_HOME");
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        qputenv("QUORVEL_HOME", QFile::encodeName(dir.path()));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        qputenv("QUORVEL_HOME", previousHome);
    }

    // Writes the logo data file (creating config/).
    void writeLogoFile(const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("config")));
        QFile file(QStringLiteral("config/logo_data.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString previous;
    QByteArray previousHome;
};
