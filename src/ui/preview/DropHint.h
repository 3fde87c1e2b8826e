#pragma once

#include <QWidget>

// The highlight laid over the preview while files are dragged over the
// window: a tinted area with a dashed outline and one line that says what a
// drop would do. It lets every mouse event through.
class DropHint : public QWidget {
    Q_OBJECT
public:
    explicit DropHint(QWidget* parent = nullptr);

    // Shows the hint for a drag carrying `photoCount` photos that are not in
    // the set yet and `alreadyThere` that are (both 0: none of the files is a
    // photo).
    void showFor(int photoCount, int alreadyThere = 0);

    QString text() const { return _text; }
    bool accepting() const { return _accepting; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    bool _accepting = false;
};
