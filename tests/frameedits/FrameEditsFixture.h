/*
 * A shared fixture for the frame-edit tests. FrameEditsTest owns a PhotoService, imports test
 * photos and waits until the selected one is fully framed. PlaceNameSource stands in for the
 * service's place-name lookup, so tests choose when answers arrive and can see how often and where
 * the service asked. Tests that use it install source.lookup() with setPlaceNameLookup before
 * load. photo is set to the selected item by load and select; frameText and customTexts read
 * through it, so they need a load first.
 */
#pragma once

#include "core/layouts/WatermarkLayout.h"
#include "core/photos/ImageDetailInfo.h"
#include "core/photos/PhotoService.h"
#include "support/TestPhotos.h"
#include "support/Wait.h"

#include <QFuture>
#include <QPromise>
#include <QUndoStack>
#include <QVariantMap>

#include <memory>

#include <gtest/gtest.h>

// A place-name source for the photo service that answers at once or when the
// test says so, and counts what it was asked.
class PlaceNameSource {
public:
    enum class Mode { AtOnce, Later };

    explicit PlaceNameSource(Mode answerMode,
                             QVariantMap place = placeAnswer(QStringLiteral("Tuscany, Italy")))
        : mode(answerMode), answer(std::move(place)) {}

    static QVariantMap placeAnswer(const QString& place) {
        return {{QStringLiteral("data"), QVariantMap{{QStringLiteral("desc"), place}}}};
    }

    // The lambda captures this, so the source has to outlive every use the service makes of it.
    PhotoService::PlaceNameLookup lookup() {
        return [this](const QString& longitude, const QString& latitude) {
            ++asked;
            lastPosition = longitude + QLatin1Char(',') + latitude;
            if (mode == Mode::AtOnce)
                return QtFuture::makeReadyFuture(answer);
            // In Later mode the shared_ptr keeps the promise alive while only its future is handed
            // to the service.
            auto promise = std::make_shared<QPromise<QVariantMap>>();
            promise->start();
            pending << promise;
            return promise->future();
        };
    }

    void answerAll() {
        // Copying and clearing first means a lookup started while answering goes into a fresh list
        // and is not answered in this round.
        const auto waiting = pending;
        pending.clear();
        for (const auto& promise : waiting) {
            promise->addResult(answer);
            promise->finish();
        }
    }

    Mode mode;
    QVariantMap answer;
    int asked = 0;
    QString lastPosition;
    QList<std::shared_ptr<QPromise<QVariantMap>>> pending;
};

// A photo service with imported test photos, the first one selected and
// framed.
class FrameEditsTest : public ::testing::Test {
protected:
    void load(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths << testPhoto(name);
        service.loadSelectedFiles(paths);
        // Framing is done only when nothing is being processed or rendered, the border settings
        // are initialised, a preview exists and the template has placed texts.
        ASSERT_TRUE(waitUntil([&] {
            if (service.processingThumbnail() || service.rendering() || !service.getSelectItem())
                return false;
            const ImageDetailInfoPtr& current = service.getSelectItem();
            return current->borderSettingInfo.initialized && service.previewImage &&
                   !current->templateSettingInfo.textWatermarkList.isEmpty();
        }));
        photo = service.getSelectItem();
    }
    // Waits until no render of the current photo is under way.
    void settle() {
        ASSERT_TRUE(waitUntil([&] { return !service.rendering(); }));
    }
    void select(int index) {
        service.setSelectFileIndex(index);
        settle();
        photo = service.getSelectItem();
    }
    // The undo entries of the selected photo only, or 0 before anything is loaded.
    int steps() const { return photo ? photo->undoStack()->count() : 0; }
    TextWatermarkPtr frameText(const QString& key) const {
        return getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, key);
    }
    QList<CustomText>& customTexts() { return photo->borderSettingInfo.customTextList; }

    PhotoService service;
    ImageDetailInfoPtr photo;
};
