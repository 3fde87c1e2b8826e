#pragma once

#include "core/i18n/S.h"
#include "core/photos/PhotoService.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A photo service of the test's own, English texts, and helpers to fill it.
class ViewsFixture : public ::testing::Test {
protected:
    void SetUp() override { S::load(QLocale(QLocale::English)); }
    void TearDown() override {
        // A running import ends before its service goes away; one that does
        // not end is a failure, not something to tear down under.
        EXPECT_TRUE(waitUntil([this] { return !service.processingThumbnail(); }))
            << "an import was still running when the test ended";
        S::load(QLocale(QLocale::English));
    }

    // Records that stand for photos without touching any file.
    void addRecords(int count) {
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<ImageDetailInfo>(
                QStringLiteral("/nonexistent/IMG_%1.JPG").arg(i + 1, 4, 10, QLatin1Char('0')),
                PhotoBasicEntity(), ImageThumbnail());
            record->basicEntity.fileName = QFileInfo(record->file).fileName();
            service.photoSet().add({record});
        }
    }

    static QString photo(const QString& name) { return testPhoto(name); }

    // Copies a test photo into the temporary folder under another name.
    QString copyPhoto(const QString& source, const QString& name) {
        const QString target = tmp.filePath(name);
        QFile::copy(photo(source), target);
        return target;
    }

    QString touch(const QString& name) {
        QFile file(tmp.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("not a photo");
        return file.fileName();
    }

    static QStringList filesOf(const PhotoService& s) {
        QStringList files;
        for (const auto& record : s.imageList())
            files << record->file;
        return files;
    }

    PhotoService service;
    QTemporaryDir tmp;
};
