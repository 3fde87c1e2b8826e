/*
 * Splits explicitly chosen paths into supported and refused files, hands the supported ones to the
 * caller's import callback, and names the refused ones in a warning prompt; nothing happens while
 * the photo set is still importing.
 */
#include "ui/app/ImportPaths.h"

#include "core/files/PhotoFormats.h"
#include "core/i18n/S.h"
#include "core/photos/PhotoSet.h"
#include "ui/dialogs/DialogHost.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcImportPaths, "ImportPaths")

bool ImportPaths::importChosen(const PhotoSet& photos, const std::function<void(const QStringList&)>& import,
                               QWidget* parent, const QStringList& paths) {
    if (paths.isEmpty())
        return false;
    // Checked before splitting, so a busy set drops the whole choice, refused files included,
    // without any prompt.
    if (photos.importing()) {
        qCWarning(lcImportPaths) << "ProcessingThumbnail is running, do it later.";
        return false;
    }
    const PhotoFormats::Split split = PhotoFormats::split(paths);
    if (!split.accepted.isEmpty())
        import(split.accepted);
    if (!split.refused.isEmpty()) {
        QStringList names;
        for (const QString& path : split.refused)
            names << QFileInfo(path).fileName();
        qCWarning(lcImportPaths).noquote()
            << QStringLiteral("Left out files of other types: ") + names.join(", ");
        DialogHost::instance().prompt(parent,
                                      S::current().messageFileTypeRestrict() + QLatin1Char('\n') +
                                          names.join(QLatin1Char('\n')),
                                      PromptIcon::Warning, 2);
    }
    // True even when some files were refused, as long as at least one went to import.
    return !split.accepted.isEmpty();
}
