#pragma once

#include "core/photos/InfoRow.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

class PhotoBasicEntity;
class PhotoViews;
class QLabel;
class QStackedLayout;
class ScrollWidget;

// The current photo's own facts as label and value pairs, labels (and the
// flash's value) in the interface language; "Loading" while there is no
// photo or no metadata. Edits of the frame's texts do not show here.
// A photo with a GPS position also gets a "Place" line under its GPS line,
// named by the offline gazetteer in the interface language. Read-only.
class BasicInfo : public QWidget {
    Q_OBJECT
public:
    explicit BasicInfo(PhotoViews& service, QWidget* parent = nullptr);

    // The label shown for a row key (the key itself when it has none).
    static QString labelForKey(const QString& key);
    // The value shown for a row.
    static QString valueForRow(const InfoRow& row);
    // The rows shown for a photo: its rows with the values of its own facts
    // (not the frame's texts written into them); none while its metadata
    // has not arrived.
    static InfoRowList factRows(const PhotoBasicEntity& photo);

    // What the panel shows now: the label and value of each visible line.
    struct Line {
        QString label;
        QString value;
    };
    QList<Line> lines() const;
    bool showsLoading() const;
    // "No photo yet" before the first import, "Loading" while data comes.
    QString placeholderText() const;

    static constexpr int labelWidth = 100;

private:
    void refresh();
    // The place line's value for the current photo: the answer when known,
    // else "Loading" and a lookup is started. Empty without a position.
    QString placeOfSelectedPhoto();
    // Shows (reusing or creating) the next line with a label and a value.
    void showLine(int index, const QString& label, const QString& value);

    struct LineWidgets {
        QWidget* row;
        QLabel* label;
        QLabel* value;
    };

    PhotoViews& _service;
    QStackedLayout* _stack;
    QLabel* _loading;
    ScrollWidget* _scroll;
    QWidget* _list;
    QList<LineWidgets> _lines;
    int _shown = 0;
    // Place answers by position and interface language, and the lookups
    // under way; answers are kept while the panel lives.
    QHash<QString, QString> _places;
    QSet<QString> _placeLookups;
};
