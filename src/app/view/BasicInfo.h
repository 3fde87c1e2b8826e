#pragma once

#include <QList>
#include <QWidget>

class PhotoService;
class QLabel;
class QStackedLayout;
class ScrollWidget;

// The current photo's information rows as label and value pairs, labels in
// the interface language; "Loading" while there is no photo or no metadata.
// Read-only.
class BasicInfo : public QWidget {
    Q_OBJECT
public:
    explicit BasicInfo(PhotoService& service, QWidget* parent = nullptr);

    // The label shown for a row key (the key itself when it has none).
    static QString labelForKey(const QString& key);

    // What the panel shows now: the label and value of each visible line.
    struct Line {
        QString label;
        QString value;
    };
    QList<Line> lines() const;
    bool showsLoading() const;

    static constexpr int labelWidth = 100;

private:
    void refresh();

    struct LineWidgets {
        QWidget* row;
        QLabel* label;
        QLabel* value;
    };

    PhotoService& _service;
    QStackedLayout* _stack;
    QLabel* _loading;
    ScrollWidget* _scroll;
    QWidget* _list;
    QList<LineWidgets> _lines;
    int _shown = 0;
};
