/*
 * Exercises PhotoService on its own. It covers the state before any photo is imported, the bounds
 * on getItem, locale fallback, the language option list, and which setters emit changed or
 * refreshCounterChanged. Photos are injected with putPhotos from the test photo support, and
 * QSignalSpy counts the signals.
 */
#include "core/photos/PhotoService.h"
#include "core/i18n/S.h"
#include "support/TestPhotos.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// With nothing imported, a selection request resolves at once with null instead of starting work.
// The index stays -1 and no change is signalled.
TEST(PhotoService, BeforeAnyImportNothingIsSelectedOrChanged) {
    PhotoService service;
    QSignalSpy spy(&service, &PhotoService::changed);
    EXPECT_EQ(service.getSelectItem(), nullptr);
    EXPECT_TRUE(service.getSelectItemBasicData()->isEmpty());
    EXPECT_EQ(service.getItem(0), nullptr);
    auto future = service.setSelectFileIndex(0);
    EXPECT_TRUE(future.isFinished());
    EXPECT_EQ(future.result(), nullptr);
    EXPECT_EQ(service.selectFileIndex(), -1);
    EXPECT_EQ(spy.count(), 0);
}

TEST(PhotoService, InitialState) {
    PhotoService service;
    EXPECT_EQ(service.refreshCounter(), 0);
    EXPECT_EQ(service.exportNum(), -1);
    EXPECT_FALSE(service.processingThumbnail());
    EXPECT_TRUE(service.showWatermark());
    EXPECT_FALSE(service.previewImage.has_value());
}

// Both one past the end (2) and a negative index yield null rather than touching the list.
TEST(PhotoService, GetItemBoundsTheIndex) {
    PhotoService service;
    putPhotos(service, {std::make_shared<ImageDetailInfo>("a.jpg", PhotoBasicEntity(), ImageThumbnail()),
                        std::make_shared<ImageDetailInfo>("b.jpg", PhotoBasicEntity(), ImageThumbnail())});
    EXPECT_EQ(service.getItem(1)->file, "b.jpg");
    EXPECT_EQ(service.getItem(2), nullptr);
    EXPECT_EQ(service.getItem(-1), nullptr);
}

// fr_FR is not among the supported languages, so English is returned; its territory is left
// unchecked, as AnyTerritory marks. The zh_TW and zh_HK cases must keep their own territories.
TEST(PhotoService, GetLocaleKeepsSupportedLanguagesAndFallsBackToEnglish) {
    struct Case {
        const char* system;
        QLocale::Language language;
        QLocale::Territory territory;
    };
    const Case cases[] = {
        {"fr_FR", QLocale::English, QLocale::AnyTerritory},
        {"en_US", QLocale::English, QLocale::UnitedStates},
        {"zh_TW", QLocale::Chinese, QLocale::Taiwan},
        {"zh_HK", QLocale::Chinese, QLocale::HongKong},
    };
    // A fresh service for each case keeps one locale from leaking into the next.
    for (const Case& c : cases) {
        PhotoService service;
        service.setSystemLocale(QLocale(c.system));
        const QLocale got = service.getLocale();
        EXPECT_EQ(got.language(), c.language) << c.system;
        if (c.territory != QLocale::AnyTerritory) {
            EXPECT_EQ(got.territory(), c.territory) << c.system;
        }
    }
}

TEST(PhotoService, SetSystemLocaleNotifies) {
    PhotoService service;
    QSignalSpy spy(&service, &PhotoService::changed);
    service.setSystemLocale(QLocale("zh_TW"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(service.systemLocale().territory(), QLocale::Taiwan);
}

TEST(PhotoService, LanguageOptionsInOrderWithValues) {
    // S::load selects English strings, so each label starts with the English name; the native name
    // follows the dash.
    S::load(QLocale(QLocale::English));
    PhotoService service;
    const auto options = service.getLanguageOptions();
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[0], DropdownOption("English - English", "en"));
    EXPECT_EQ(options[1], DropdownOption("Simplified Chinese - 简体中文", "zh-CN"));
    EXPECT_EQ(options[2], DropdownOption("Chinese(Taiwan) - 中文（台灣）", "zh-TW"));
}

// The increase takes the counter from 0 to 1, and setting 1 again is no change, so exactly one
// signal is emitted.
TEST(PhotoService, RefreshCounterSignalsOnlyOnChange) {
    PhotoService service;
    QSignalSpy spy(&service, &PhotoService::refreshCounterChanged);
    service.increaseRefreshCounter();
    service.setRefreshCounter(1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(service.refreshCounter(), 1);
}
