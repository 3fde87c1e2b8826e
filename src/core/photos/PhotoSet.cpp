#include "core/photos/PhotoSet.h"

#include "core/files/FilePath.h"
#include "core/photos/HistoryStep.h"
#include "core/photos/ImportRun.h"

#include <QDir>
#include <QSet>
#include <QUndoStack>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>

// One removal from the set ("Remove from list", "Clear list"): the photos
// go back to the places they had, so photos added since stay where they are.
class RemovePhotosCommand : public HistoryStep {
public:
    RemovePhotosCommand(PhotoSet& set, QList<std::pair<int, PhotoPtr>> places, PhotoPtr currentBefore,
                        const QString& text)
        : HistoryStep(text), _set(set), _places(std::move(places)), _currentBefore(std::move(currentBefore)) {
    }

    void undo() override {
        stampUndone();
        _set.putBack(_places, _currentBefore);
    }
    void redo() override {
        stampDone();
        // The removal itself was made before the step was recorded.
        if (_skipRedo) {
            _skipRedo = false;
            return;
        }
        QList<PhotoPtr> photos;
        for (const auto& place : std::as_const(_places))
            photos << place.second;
        _places = _set.takeOut(photos);
    }

private:
    PhotoSet& _set;
    QList<std::pair<int, PhotoPtr>> _places;
    PhotoPtr _currentBefore;
    bool _skipRedo = true;
};

PhotoSet::PhotoSet(QObject* parent) : QObject(parent), _undoStack(new QUndoStack(this)) {
    // Removed photos live on in the history, thumbnails and all: the oldest
    // removals are forgotten.
    _undoStack->setUndoLimit(kHistorySteps);
}

PhotoSet::~PhotoSet() {
    // The runs wait for their workers; their answers go nowhere now.
    qDeleteAll(_runs);
    // The history holds removed photos; it goes before the photos it names.
    delete _undoStack;
    _undoStack = nullptr;
}

PhotoPtr PhotoSet::at(int index) const {
    if (index < 0 || index >= _photos.size())
        return nullptr;
    return _photos.at(index);
}

int PhotoSet::indexOf(const PhotoPtr& photo) const {
    return photo ? int(_photos.indexOf(photo)) : -1;
}

void PhotoSet::setCurrent(int index) {
    setCurrentPhoto(at(index));
}

void PhotoSet::setCurrentPhoto(const PhotoPtr& photo) {
    if (photo == _current)
        return;
    _current = photo;
    Q_EMIT currentChanged();
}

QString PhotoSet::fileIdentity(const QString& path) {
    struct stat info {};
    if (::stat(FilePath::toNative(path).constData(), &info) == 0)
        return QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino);
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

int PhotoSet::countNew(const QStringList& paths) const {
    QSet<QString> known;
    for (const PhotoPtr& photo : _photos)
        known.insert(fileIdentity(photo->file));
    int fresh = 0;
    for (const QString& path : paths) {
        const QString canonical = fileIdentity(path);
        if (!known.contains(canonical)) {
            known.insert(canonical);
            ++fresh;
        }
    }
    return fresh;
}

PhotoSet::Added PhotoSet::addFiles(const QStringList& paths) {
    Added added;
    QSet<QString> known;
    for (const PhotoPtr& photo : std::as_const(_photos))
        known.insert(fileIdentity(photo->file));
    for (const QString& path : paths) {
        const QString canonical = fileIdentity(path);
        if (known.contains(canonical)) {
            ++added.alreadyThere;
            continue;
        }
        known.insert(canonical);
        // The photo keeps the path as the user gave it: messages and names
        // of exported files show it so.
        added.photos << std::make_shared<Photo>(path);
    }
    if (added.photos.isEmpty())
        return added;
    add(added.photos);

    auto* run = new ImportRun(added.photos, this);
    _runs << run;
    connect(run, &ImportRun::photoRead, this,
            [this](const PhotoPtr& photo, int index) { Q_EMIT photoRead(photo, index == 0); });
    connect(run, &ImportRun::batchRead, this, &PhotoSet::batchRead);
    connect(run, &ImportRun::finished, this, [this, run](int photos, int unreadable) {
        _runs.removeOne(run);
        run->deleteLater();
        Q_EMIT importEnded(photos, unreadable);
    });
    run->start();
    return added;
}

void PhotoSet::add(const QList<PhotoPtr>& photos) {
    if (photos.isEmpty())
        return;
    _photos << photos;
    Q_EMIT photosChanged();
}

QList<std::pair<int, PhotoPtr>> PhotoSet::takeOut(const QList<PhotoPtr>& photos) {
    QList<std::pair<int, PhotoPtr>> places;
    for (const PhotoPtr& photo : photos) {
        const int index = indexOf(photo);
        if (index >= 0 && std::none_of(places.cbegin(), places.cend(),
                                       [&](const auto& place) { return place.first == index; }))
            places << std::pair{index, photo};
    }
    if (places.isEmpty())
        return places;
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // The current photo's neighbour: the first photo after it that stays,
    // else the last one before it that stays.
    PhotoPtr next = _current;
    const int currentAt = currentIndex();
    const auto removed = [&](int index) {
        return std::any_of(places.cbegin(), places.cend(),
                           [&](const auto& place) { return place.first == index; });
    };
    if (currentAt >= 0 && removed(currentAt)) {
        next = nullptr;
        for (int i = currentAt + 1; i < _photos.size() && !next; ++i) {
            if (!removed(i))
                next = _photos.at(i);
        }
        for (int i = currentAt - 1; i >= 0 && !next; --i) {
            if (!removed(i))
                next = _photos.at(i);
        }
    }
    for (auto it = places.crbegin(); it != places.crend(); ++it)
        _photos.removeAt(it->first);
    Q_EMIT photosChanged();
    setCurrentPhoto(next);
    return places;
}

void PhotoSet::putBack(const QList<std::pair<int, PhotoPtr>>& places, const PhotoPtr& current) {
    // In ascending order each photo lands where it was, the ones before it
    // having been put back already.
    for (const auto& [index, photo] : places) {
        if (indexOf(photo) < 0)
            _photos.insert(std::clamp(index, 0, int(_photos.size())), photo);
    }
    Q_EMIT photosChanged();
    if (!current || indexOf(current) >= 0)
        setCurrentPhoto(current);
}

bool PhotoSet::removeAsStep(const QList<PhotoPtr>& photos, const QString& text) {
    const PhotoPtr before = _current;
    QList<std::pair<int, PhotoPtr>> places = takeOut(photos);
    if (places.isEmpty())
        return false;
    _undoStack->push(new RemovePhotosCommand(*this, std::move(places), before, text));
    return true;
}

bool PhotoSet::remove(const QList<PhotoPtr>& photos) {
    return removeAsStep(photos, QStringLiteral("Remove from list"));
}

bool PhotoSet::clear() {
    return removeAsStep(_photos, QStringLiteral("Clear list"));
}
