#include "core/photos/PhotoService.h"

#include <gtest/gtest.h>

TEST(Notifications, AskedForDuringOneTheyFollowItInsteadOfNesting) {
    PhotoService service;
    int depth = 0;
    int deepest = 0;
    int rounds = 0;
    QObject::connect(&service, &PhotoService::changed, [&] {
        ++depth;
        ++rounds;
        deepest = std::max(deepest, depth);
        // A view whose refresh causes another notification (twice, to see
        // that they coalesce into one more round).
        if (rounds == 1) {
            service.notifyListeners();
            service.notifyListeners();
        }
        --depth;
    });
    service.notifyListeners();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(rounds, 2);
}
