#pragma once

#include <QUndoCommand>
#include <QUndoStack>

// A step of one of the histories open to the user (a photo's frame edits,
// the photo set's removals), stamped with when it was last done and undone,
// so that undo can take back the most recent step of whichever history holds
// it and redo can bring back the step undone last.
class HistoryStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;

    quint64 doneAt() const { return _doneAt; }
    quint64 undoneAt() const { return _undoneAt; }

    // The step of `stack` that undo would take back, or redo bring back
    // (null: none, or a command that is not a HistoryStep).
    static const HistoryStep* toUndo(const QUndoStack* stack) {
        if (!stack || !stack->canUndo())
            return nullptr;
        return dynamic_cast<const HistoryStep*>(stack->command(stack->index() - 1));
    }
    static const HistoryStep* toRedo(const QUndoStack* stack) {
        if (!stack || !stack->canRedo())
            return nullptr;
        return dynamic_cast<const HistoryStep*>(stack->command(stack->index()));
    }

protected:
    // Subclasses call these in redo() (also the first one, which push runs,
    // and whenever another step merges into this one) and in undo().
    void stampDone() { _doneAt = next(); }
    void stampUndone() { _undoneAt = next(); }

private:
    static quint64 next() {
        // Only the UI thread records and undoes steps.
        static quint64 clock = 0;
        return ++clock;
    }
    quint64 _doneAt = 0;
    quint64 _undoneAt = 0;
};
