// The custom logo file reader on arbitrary file contents. It returns (a bad
// file gives no custom logos, never a crash), and whatever it accepts is
// written back and read again unchanged.
#include "FuzzCheck.h"

#include "core/files/AppPaths.h"
#include "core/util/CommonUtils.h"
#include "core/util/Constants.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>

namespace {

bool sameLogos(const QList<CammeraLogo>& a, const QList<CammeraLogo>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].assetPath != b[i].assetPath || a[i].width != b[i].width ||
            a[i].height != b[i].height || a[i].label != b[i].label || a[i].value != b[i].value ||
            a[i].isCustom != b[i].isCustom) {
            return false;
        }
    }
    return true;
}

void writeRaw(const QByteArray& bytes) {
    QFile file(Constants::cstomLogoDataFile());
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the logo file");
    file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    // The reader looks in the config folder of the data folder: give it one
    // of its own for the whole run (never the user's).
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid(), "no temporary folder");
    qputenv("QUORVEL_HOME", QFile::encodeName(folder.path()));
    FUZZ_CHECK(QDir().mkpath(AppPaths::configDir()), "cannot make the config folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(Constants::cstomLogoDataFile() + QStringLiteral(".bak"));
    writeRaw(bytes);
    const QList<CammeraLogo> logos = CommonUtils::loadLogoList();
    if (logos.isEmpty()) {
        return 0;
    }
    QString error;
    FUZZ_CHECK(CommonUtils::writeLogoList(logos, &error), "accepted logos cannot be written back");
    FUZZ_CHECK(!QFile::exists(Constants::cstomLogoDataFile() + QStringLiteral(".bak")),
               "a readable file was kept as unreadable");
    const QList<CammeraLogo> again = CommonUtils::loadLogoList();
    FUZZ_CHECK(sameLogos(logos, again), "logos changed on the way through the file");
    return 0;
}
