#pragma once

#include "core/photos/Photo.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QThreadPool>

#include <memory>

class MemoryBudget;

// What a worker hands back: copies, never the UI thread's records.
struct ThumbnailResult {
    ImageThumbnail thumbnail;
    PhotoBasicEntity basicEntity;
    bool ok = false;
    Reason error;
};

// One import: makes every photo's thumbnail and metadata in a small worker
// pool and applies the answers on the UI thread, saying so per photo and in
// batches of five.
class ImportRun : public QObject {
    Q_OBJECT
public:
    explicit ImportRun(QList<PhotoPtr> records, QObject* parent = nullptr);
    ~ImportRun() override;

    // max(2, processors / 3): leaves about two thirds of the machine to the
    // interface and the system.
    static int poolSize(int processors);

    // Runs inside a worker: reads the file and has the image library make an
    // upright 300-pixel-wide thumbnail (at most kThumbnailMaxHeight tall) and
    // the information map. With a budget, a HEIF photo, which the library
    // decodes whole, waits until its decode fits beside the other workers'.
    static ThumbnailResult processImageThumbnailBytes(const QString& file, MemoryBudget* budget = nullptr);

    static constexpr int kThumbnailWidth = 300;
    // A photo narrower than 1:4 gets a thumbnail this tall instead, narrower
    // than kThumbnailWidth: a 10 x 3000 photo is no 300 x 90000 thumbnail.
    static constexpr int kThumbnailMaxHeight = 1200;

    // What the photographer is told when the library made no thumbnail: its
    // information map's "problem" in words ("The photo is damaged (it ends
    // early)", "This RAW file holds no large preview", ...); empty when the
    // map names none.
    static Reason problemReason(const QVariantMap& info);

    // What the thumbnail of a photo of this file may hold while it is made.
    static qint64 thumbnailBytes(const QByteArray& file, const QVariantMap& header);

    void start();

Q_SIGNALS:
    // Photo `index` of the run has been read (its thumbnail and facts are in).
    void photoRead(const PhotoPtr& photo, int index);
    // Another five photos have been read.
    void batchRead();
    // Every photo has been read; `unreadable` of them could not be.
    void finished(int photos, int unreadable);

private:
    void onAnswer(int index, const ThumbnailResult& result);

    QList<PhotoPtr> _records;
    QThreadPool _pool;
    // Shared by this import's workers; the export's budget in size.
    std::shared_ptr<MemoryBudget> _budget;
    QElapsedTimer _timer;
    int _doneCounter = 0;
    int _unreadable = 0;
};
