// The window's settings file (quorvel.conf) on arbitrary contents. The start
// check and every reader return, never crash, and every value read is one the
// program knows (a language it offers, a naming rule, a template, export
// options within their bounds); a change written afterwards reads back.
#include "FuzzCheck.h"

#include "core/files/FilePath.h"
#include "core/frame/FrameKeys.h"
#include "core/settings/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>

// Silences logging and sets QUORVEL_HOME to a temporary folder. The folder is static, so it
// outlives this call and is removed only when the process exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The rule "*=false" turns off every logging category, so a rejected input does not print on
    // every run.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid(), "no temporary folder");
    qputenv("QUORVEL_HOME", QFile::encodeName(folder.path()));
    return 0;
}

// Each input replaces the whole settings file, then goes through the start check, every reader and
// one write, in that order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = AppSettings::filePath();
    // A .bak left by the previous input is removed first, so the setAside check below sees only a
    // copy that this run's checkAtStart made.
    QFile::remove(path + QStringLiteral(".bak"));
    {
        // The scope closes the QFile, which flushes the bytes, before checkAtStart reads the path.
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the settings");
        file.write(bytes);
    }
    const AppSettings::StartCheck check = AppSettings::checkAtStart();
    // The path was just written as a regular file, so notAFile can only be a misjudgement.
    FUZZ_CHECK(check != AppSettings::StartCheck::notAFile, "a regular file was taken for something else");
    // The check holds in both directions: setAside without a .bak fails, and a .bak without
    // setAside fails too.
    FUZZ_CHECK((check == AppSettings::StartCheck::setAside) == QFile::exists(path + QStringLiteral(".bak")),
               "a file was set aside without saying so, or the other way round");

    const QString language = AppSettings::language();
    FUZZ_CHECK(language.isEmpty() || language == QStringLiteral("en") ||
                   language == QStringLiteral("zh-CN") || language == QStringLiteral("zh-TW"),
               "a language the program does not offer");
    FUZZ_CHECK(FrameKeys::allNamings.contains(AppSettings::naming()), "an unknown naming rule");
    FUZZ_CHECK(FrameKeys::allTemplates.contains(AppSettings::templateChoice().templateKey),
               "an unknown template");
    const ExportOptions options = AppSettings::exportOptions();
    FUZZ_CHECK(
        options.quality == ExportOptions::kSameAsPhoto ||
            (options.quality >= ExportOptions::kMinQuality && options.quality <= ExportOptions::kMaxQuality),
        "a quality out of bounds");
    // An empty size passes. Otherwise each side must lie between 1 and kMaxLongEdge.
    FUZZ_CHECK(options.size.isEmpty() || (options.size.width() >= 1 && options.size.height() >= 1 &&
                                          options.size.width() <= ExportOptions::kMaxLongEdge &&
                                          options.size.height() <= ExportOptions::kMaxLongEdge),
               "an output size out of bounds");
    FUZZ_CHECK(options.longEdge >= 0 && options.longEdge <= ExportOptions::kMaxLongEdge,
               "a long edge out of bounds");
    FUZZ_CHECK(options.ratio.isEmpty() || (options.ratio.width() > 0 && options.ratio.height() > 0),
               "a ratio that is no ratio");
    const QString folder = AppSettings::saveFolder();
    // An empty folder passes. A non-empty one must exist on disk.
    FUZZ_CHECK(folder.isEmpty() || QDir(folder).exists(), "a save folder that does not exist");
    (void)AppSettings::showFrame();
    (void)AppSettings::startingPreset();

    // The write comes after every read, so it lands on top of whatever the fuzzed file left
    // behind, and must still read back.
    AppSettings::setNaming(FrameKeys::namingFilenameNo);
    FUZZ_CHECK(AppSettings::naming() == FrameKeys::namingFilenameNo, "a written setting does not read back");
    return 0;
}
