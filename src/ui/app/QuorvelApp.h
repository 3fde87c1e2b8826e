#pragma once

#include <QLocale>
#include <QWidget>

class PhotoViews;
class QVBoxLayout;

// The application root: observes the photo service, chooses the interface
// locale, loads the message catalog for it and shows the home page.
class QuorvelApp : public QWidget {
    Q_OBJECT
public:
    explicit QuorvelApp(PhotoViews& service, QWidget* parent = nullptr);

    // The locale the interface currently uses (after resolution).
    QLocale interfaceLocale() const { return _interfaceLocale; }

    // Replaces the page shown (the home page once it exists).
    void setPage(QWidget* page);

private:
    void refresh();

    PhotoViews& _service;
    bool _firstBuild = true;
    QLocale _interfaceLocale;
    bool _loaded = false;
    QVBoxLayout* _layout = nullptr;
    QWidget* _page = nullptr;
};
