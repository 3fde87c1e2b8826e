#pragma once

#include "core/photos/ImageDetailInfo.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QThreadPool>

class PhotoService;

// What a worker hands back: copies, never the UI thread's records.
struct ThumbnailResult {
    ImageThumbnail thumbnail;
    PhotoBasicEntity basicEntity;
    bool ok = false;
    QString error;
};

// One import: makes every photo's thumbnail and metadata in a small worker
// pool and applies the answers on the UI thread, notifying in batches.
class ImportRun : public QObject {
    Q_OBJECT
public:
    ImportRun(PhotoService& service, QList<ImageDetailInfoPtr> records, QObject* parent = nullptr);
    ~ImportRun() override;

    // max(2, processors / 3): leaves about two thirds of the machine to the
    // interface and the system.
    static int poolSize(int processors);

    // Runs inside a worker: reads the file and has the image library make an
    // upright 300-pixel-wide thumbnail and the information map.
    static ThumbnailResult processImageThumbnailBytes(const QString& file);

    void start();
    // Stops applying answers (a newer import replaced the list).
    void abandon() {
        _abandoned = true;
        _pool.clear();
    }

Q_SIGNALS:
    void done();

private:
    void onAnswer(int index, const ThumbnailResult& result);

    PhotoService& _service;
    QList<ImageDetailInfoPtr> _records;
    QThreadPool _pool;
    QElapsedTimer _timer;
    int _doneCounter = 0;
    int _unreadable = 0;
    bool _abandoned = false;
};
