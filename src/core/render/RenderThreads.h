#pragma once

class QObject;
class QThreadPool;

// Where rendering work runs. File reads, native image calls, overlay painting
// and PNG encoding go to pool(); results come back to the model through
// continuations on uiContext(), the application object, so every change of
// model state happens on the UI thread. Every continuation of a render names
// one of the two.
class RenderThreads {
public:
    // Its own pool, apart from the import's, so a running import never holds
    // up a preview or an export.
    static QThreadPool* pool();
    static QObject* uiContext();
    // Continuations that change the model call this first: it ends the
    // program when called off the UI thread, where such a change would race
    // with the views.
    static void assertUiThread();
};
