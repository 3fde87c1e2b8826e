// The batch program's command line: arbitrary argument lists (the input split
// at NUL bytes, each argument arbitrary bytes as a shell hands them over).
// Parsing gives options or a reason, never both or neither; accepted options
// are complete and valid; every photo is one of the arguments, byte for byte.
#include "FuzzCheck.h"

#include "BatchOptions.h"
#include "core/files/FilePath.h"
#include "core/layouts/LayoutLibrary.h"

#include <QCoreApplication>
#include <QList>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QByteArray> native{QByteArrayLiteral("quorvel-batch")};
    native += input.split('\0');
    QStringList args;
    for (const QByteArray& arg : native)
        args << FilePath::fromNative(arg);

    const ParsedBatchOptions parsed = parseBatchOptions(args);
    FUZZ_CHECK(parsed.options.has_value() != !parsed.error.isEmpty(), "options and a reason, or neither");
    if (!parsed.options)
        return 0;
    const BatchOptions& options = *parsed.options;
    if (options.action == BatchOptions::Action::Help || options.action == BatchOptions::Action::Version)
        return 0;
    FUZZ_CHECK(!options.photos.isEmpty(), "a run without photos");
    FUZZ_CHECK(LayoutLibrary::contains(options.templateKey), "an unknown template accepted");
    FUZZ_CHECK(FrameKeys::allNamings.contains(options.naming), "an unknown naming rule accepted");
    FUZZ_CHECK(options.action != BatchOptions::Action::Export || !options.outFolder.isEmpty(),
               "an export without a folder");
    for (const QString& photo : options.photos)
        FUZZ_CHECK(native.contains(FilePath::toNative(photo)),
                   "a photo path that is not an argument's bytes");
    FUZZ_CHECK(options.outFolder.isEmpty() || input.contains(FilePath::toNative(options.outFolder)),
               "an output folder that is not from the arguments");
    return 0;
}
