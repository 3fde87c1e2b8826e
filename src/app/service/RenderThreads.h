#pragma once

class QObject;
class QThreadPool;

// Where rendering work runs. File reads, native image calls, overlay painting
// and PNG encoding go to pool(); results come back to the model through
// continuations on modelContext(), the application object, so every change of
// model state happens on the UI thread.
class RenderThreads {
public:
    // Its own pool, apart from the import's, so a running import never holds
    // up a preview or an export.
    static QThreadPool* pool();
    static QObject* modelContext();
};
