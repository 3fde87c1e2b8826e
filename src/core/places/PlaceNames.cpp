#include "core/places/PlaceNames.h"

#include "core/places/Gazetteer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <cmath>
#include <memory>

namespace {

QThreadPool* lookupPool() {
    static QThreadPool* threads = [] {
        auto* pool = new QThreadPool();
        // One thread: the first lookup builds the index, the ones queued
        // behind it then take well under a millisecond each.
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(30000);
        // A lookup still running at the end of the program finishes before the
        // library data it reads goes away; queued ones are dropped.
        qAddPostRoutine([] {
            lookupPool()->clear();
            lookupPool()->waitForDone();
        });
        return pool;
    }();
    return threads;
}

bool isOnEarth(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 &&
           std::abs(longitude) <= 180.0;
}

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// One coordinate with four decimals and its hemisphere; a value that rounds
// to zero counts as north or east.
QString coordinate(double value, const QString& positive, const QString& negative) {
    const QString degrees = QString::number(std::abs(value), 'f', 4);
    const bool isZero = degrees == QLatin1String("0.0000");
    return (value < 0 && !isZero ? negative : positive).arg(degrees);
}

} // namespace

QString PlaceNames::positionText(double latitude, double longitude, const PlaceTexts& texts) {
    return coordinate(latitude, texts.north, texts.south) + texts.separator +
           coordinate(longitude, texts.east, texts.west);
}

QString PlaceNames::placeName(double latitude, double longitude, const PlaceTexts& texts) {
    if (!isOnEarth(latitude, longitude))
        return {};
    const Gazetteer::Place place = Gazetteer::instance().nearest(latitude, longitude, texts.language);
    const Gazetteer::Names& names = place.names;
    if (place.kilometres > regionRadiusKm || names.country.isEmpty())
        return positionText(latitude, longitude, texts);

    QStringList parts;
    const bool nearCity = place.kilometres <= cityRadiusKm;
    if (nearCity)
        parts << names.city;
    // A region that only repeats a name beside it says nothing ("Shanghai,
    // Shanghai, China", "Taipei, Taiwan, Taiwan"). Compared in English too,
    // since a translated city may sit beside a region that has no translation.
    const auto repeats = [&](QString Gazetteer::Names::*name) {
        return sameName(names.region, names.*name) || sameName(place.english.region, place.english.*name);
    };
    if (!names.region.trimmed().isEmpty() && !(nearCity && repeats(&Gazetteer::Names::city)) &&
        !repeats(&Gazetteer::Names::country))
        parts << names.region;
    parts << names.country;
    return parts.join(texts.separator);
}

QFuture<QString> PlaceNames::lookUp(double latitude, double longitude, const PlaceTexts& texts) {
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    QFuture<QString> future = promise->future();
    const QPointer<QObject> receiver = QCoreApplication::instance();
    lookupPool()->start([promise, receiver, latitude, longitude, texts] {
        const QString place = placeName(latitude, longitude, texts);
        const auto deliver = [promise, place] {
            promise->addResult(place);
            promise->finish();
        };
        // Handed over through the UI thread's event queue, also when the
        // answer is ready at once: a continuation that the caller attaches
        // after this call then never runs inside the caller's own code.
        if (!receiver || !QMetaObject::invokeMethod(receiver, deliver, Qt::QueuedConnection))
            deliver();
    });
    return future;
}

int PlaceNames::cityCount() {
    return Gazetteer::instance().size();
}
