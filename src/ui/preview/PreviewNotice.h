#pragma once

#include "core/i18n/Reason.h"

#include <QList>
#include <QWidget>

class QTimer;

// A notice across the top of the preview: something the user should know
// that asks for no answer (a preset's custom texts were cut, the name
// overrides were not all read). Drawn in the warning tone of the drop hint,
// it stays a few seconds and goes at a click; notices that come while one is
// shown are added under it. The reasons are worded when drawn, so the notice
// follows a change of the interface language.
class PreviewNotice : public QWidget {
    Q_OBJECT
public:
    explicit PreviewNotice(QWidget* parent = nullptr);

    void add(const Reason& reason);
    // What it says now; empty while hidden.
    QString text() const;
    // Across the top of the parent, as tall as its text.
    void place();

    static constexpr int shownMs = 12000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void dismiss();
    QString wording() const;
    QRectF textArea() const;

    QList<Reason> _reasons;
    QTimer* _timer;
};
