#include "core/places/GettextCatalog.h"

#include <QFile>
#include <QtEndian>

#include <optional>

namespace {

constexpr quint32 kMagic = 0x950412de;
// The largest catalog of the geonames data is about 1 MB; anything far above
// that is not a catalog we want to hold in memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

class MoReader {
public:
    explicit MoReader(const QByteArray& data) : _data(data) {}

    bool readHeader() {
        const auto magic = word(0);
        if (!magic)
            return false;
        if (*magic == kMagic)
            _bigEndian = false;
        else if (qbswap(*magic) == kMagic)
            _bigEndian = true;
        else
            return false;
        const auto count = word(8);
        const auto originals = word(12);
        const auto translations = word(16);
        if (!count || !originals || !translations)
            return false;
        _count = *count;
        _originals = *originals;
        _translations = *translations;
        // Both tables of (length, offset) pairs must lie inside the file.
        const quint64 tableSize = quint64(_count) * 8;
        return quint64(_originals) + tableSize <= quint64(_data.size()) &&
               quint64(_translations) + tableSize <= quint64(_data.size());
    }

    quint32 count() const { return _count; }
    std::optional<QByteArray> original(quint32 i) const { return string(_originals, i); }
    std::optional<QByteArray> translation(quint32 i) const { return string(_translations, i); }

private:
    std::optional<quint32> word(quint64 offset) const {
        if (offset + 4 > quint64(_data.size()))
            return std::nullopt;
        const uchar* p = reinterpret_cast<const uchar*>(_data.constData()) + offset;
        return _bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }

    std::optional<QByteArray> string(quint32 table, quint32 i) const {
        const auto length = word(quint64(table) + quint64(i) * 8);
        const auto offset = word(quint64(table) + quint64(i) * 8 + 4);
        if (!length || !offset || quint64(*offset) + *length > quint64(_data.size()))
            return std::nullopt;
        return _data.mid(*offset, *length);
    }

    const QByteArray& _data;
    bool _bigEndian = false;
    quint32 _count = 0;
    quint32 _originals = 0;
    quint32 _translations = 0;
};

} // namespace

GettextCatalog GettextCatalog::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return {};
    return fromData(file.readAll());
}

GettextCatalog GettextCatalog::fromData(const QByteArray& data) {
    GettextCatalog catalog;
    MoReader reader(data);
    if (!reader.readHeader())
        return catalog;
    for (quint32 i = 0; i < reader.count(); ++i) {
        const auto id = reader.original(i);
        const auto text = reader.translation(i);
        if (!id || !text)
            return {};
        // The header entry has the empty id; plural entries (an id with a NUL
        // inside) are not used by the place catalogs and keep their first form.
        if (id->isEmpty() || text->isEmpty())
            continue;
        const qsizetype end = text->indexOf('\0');
        catalog._entries.insert(*id, QString::fromUtf8(end < 0 ? *text : text->left(end)));
    }
    return catalog;
}
