/*
 * Gives the whole application the Fusion style and a dark palette: grey windows, bases, buttons
 * and tooltips with light grey text, and one seed colour for the selection highlight and,
 * lightened, for links.
 */
#include "ui/app/ApplicationTheme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyleFactory>

void applyApplicationTheme(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QColor seed(0x67, 0x3A, 0xB7);
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, QColor(0x2E, 0x2E, 0x2E));
    palette.setColor(QPalette::WindowText, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::AlternateBase, QColor(0x2E, 0x2E, 0x2E));
    palette.setColor(QPalette::Text, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::Button, QColor(0x49, 0x49, 0x49));
    palette.setColor(QPalette::ButtonText, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::ToolTipBase, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::ToolTipText, QColor(0xD2, 0xD2, 0xD2));
    palette.setColor(QPalette::Highlight, seed);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // lighter(150) returns the seed at one and a half times its brightness.
    palette.setColor(QPalette::Link, seed.lighter(150));
    app.setPalette(palette);
}
