#include "core/i18n/Reason.h"

#include "core/i18n/S.h"

#include <QDebug>

Reason::Reason(Key key, QStringList args) : _key(key), _args(std::move(args)) {}

// The cause is copied into its own shared, immutable node, so copies of the Reason share it.
Reason::Reason(Key key, QStringList args, const Reason& cause)
    : _key(key), _args(std::move(args)), _cause(std::make_shared<const Reason>(cause)) {}

Reason Reason::plain(const QString& text) {
    return text.isEmpty() ? Reason() : Reason(Key::plain, {text});
}

QString Reason::text() const {
    return S::current().reason(*this);
}

bool Reason::operator==(const Reason& other) const {
    if (_key != other._key || _args != other._args || bool(_cause) != bool(other._cause))
        return false;
    // Two reasons are equal only when key, arguments and the whole cause chain match; the
    // comparison recurses down each cause.
    return !_cause || *_cause == *other._cause;
}

QDebug operator<<(QDebug debug, const Reason& reason) {
    return debug << reason.text();
}
