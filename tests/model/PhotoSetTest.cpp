/*
 * Checks PhotoSet's bookkeeping of which files it holds and which one is current. Adding
 * recognises a file by where it lies on disk rather than by the text of its path. Removing and
 * clearing are undoable steps on the set's own undo stack that keep or move the current photo. The
 * tests read the set only through its photo list, current photo and undo stack.
 */
#include "core/photos/PhotoSet.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

// Gives the file names in the set's order, so whole lists can be compared at once.
QStringList namesIn(const PhotoSet& set) {
    QStringList names;
    for (const PhotoPtr& photo : set.photos())
        names << photo->file;
    return names;
}

// A set of photos named "a" to "e" that are never read, "c" current.
class PhotoSetSteps : public ::testing::Test {
protected:
    // The five photos are made from bare names and added in order a to e; index 2 makes c current.
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "d", "e"})
            photos << std::make_shared<Photo>(QString::fromLatin1(name));
        set.add(photos);
        set.setCurrent(2);
    }
    // Returns the fixture's photo with that name, or null if none has it.
    PhotoPtr named(const QString& name) const {
        for (const PhotoPtr& photo : photos) {
            if (photo->file == name)
                return photo;
        }
        return nullptr;
    }
    // The text none stands for having no current photo, so cases can compare plain text.
    QString current() const { return set.current() ? set.current()->file : QStringLiteral("none"); }

    QList<PhotoPtr> photos;
    PhotoSet set;
};

} // namespace

// The same file is one photo however its path is written, in one choice or
// over several.
TEST(PhotoSet, AddsEachFileOnceWhateverItsPathSays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    const QString b = dir.filePath(QStringLiteral("b.jpg"));
    for (const QString& path : {a, b}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The sub folder exists so that sub/../a.jpg leads back to a.jpg.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(a, link));

    PhotoSet set;
    set.add({std::make_shared<Photo>(a)});
    struct Case {
        const char* name;
        QStringList paths;
        int fresh;
    };
    // fresh is how many of the paths countNew counts as new. Any path reaching a.jpg, even through
    // the link, counts 0. A repeated path counts once, even when its file does not exist.
    const Case cases[] = {
        {"the same path", {a}, 0},
        {"through a folder and back", {dir.filePath(QStringLiteral("sub/../a.jpg"))}, 0},
        {"with ./ in it", {dir.path() + QStringLiteral("/./a.jpg")}, 0},
        {"a link to it", {link}, 0},
        {"another file", {b}, 1},
        {"another file twice", {b, b}, 1},
        {"a missing file twice",
         {dir.filePath(QStringLiteral("gone.jpg")), dir.filePath(QStringLiteral("gone.jpg"))},
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.countNew(c.paths), c.fresh) << c.name;

    // Of b, link, a, b only the first b is new. The link, a and the second b are the three already
    // there, and b is added after a.
    const PhotoSet::Added added = set.addFiles({b, link, a, b});
    ASSERT_EQ(added.photos.size(), 1);
    EXPECT_EQ(added.photos.first()->file, b);
    EXPECT_EQ(added.alreadyThere, 3);
    EXPECT_EQ(namesIn(set), QStringList({a, b}));
    // Adding starts reading the new photo, and importing reports that.
    EXPECT_TRUE(set.importing()) << "the new photo is being read";
    EXPECT_EQ(set.addFiles({a, b}).photos.size(), 0);
}

// Each case removes from the full set and is undone before the next case. The current photo moves
// to the first one left after the removed ones, or else to the one before them, e.g. removing c, d
// and e leaves b current.
TEST_F(PhotoSetSteps, RemovingTheCurrentPhotoShowsItsNeighbour) {
    struct Case {
        const char* name;
        QStringList removed;
        const char* current; // "c" was current
        QStringList left;
    };
    const Case cases[] = {
        {"another photo", {"a"}, "c", {"b", "c", "d", "e"}},
        {"the current one", {"c"}, "d", {"a", "b", "d", "e"}},
        {"it and the next", {"c", "d"}, "e", {"a", "b", "e"}},
        {"it and all after", {"c", "d", "e"}, "b", {"a", "b"}},
        {"every photo", {"a", "b", "c", "d", "e"}, "none", {}},
    };
    for (const Case& c : cases) {
        QList<PhotoPtr> removed;
        for (const QString& name : c.removed)
            removed << named(name);
        ASSERT_TRUE(set.remove(removed)) << c.name;
        EXPECT_EQ(current(), c.current) << c.name;
        EXPECT_EQ(namesIn(set), c.left) << c.name;
        set.undoStack()->undo();
        EXPECT_EQ(namesIn(set), QStringList({"a", "b", "c", "d", "e"})) << c.name;
        EXPECT_EQ(current(), "c") << c.name;
    }
    // Removing a photo that is not in the set returns false and pushes nothing.
    const int steps = set.undoStack()->count();
    EXPECT_FALSE(set.remove({std::make_shared<Photo>(QStringLiteral("x"))})) << "not in the set";
    EXPECT_EQ(set.undoStack()->count(), steps) << "and no step for it";
}

// Each removal is one step: undone, the photos come back where they were,
// also around photos added since; redone, they go again.
TEST_F(PhotoSetSteps, UndoPutsRemovedPhotosBackInPlace) {
    // Seven signals are expected, one each for remove, add, clear, two undos and two redos.
    QSignalSpy changed(&set, &PhotoSet::photosChanged);
    ASSERT_TRUE(set.remove({named("b"), named("d")}));
    const auto f = std::make_shared<Photo>(QStringLiteral("f"));
    // Adding f pushes no undo step; only the removal and the clear do.
    set.add({f});
    ASSERT_TRUE(set.clear());
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(current(), "none");
    EXPECT_EQ(set.undoStack()->count(), 2) << "one step each";

    set.undoStack()->undo();
    EXPECT_EQ(namesIn(set), QStringList({"a", "c", "e", "f"}));
    EXPECT_EQ(current(), "c");
    // b and d return to their old places among a, c and e, with f still last.
    set.undoStack()->undo();
    EXPECT_EQ(namesIn(set), QStringList({"a", "b", "c", "d", "e", "f"}));
    set.undoStack()->redo();
    EXPECT_EQ(namesIn(set), QStringList({"a", "c", "e", "f"}));
    set.undoStack()->redo();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(changed.count(), 7);
}
