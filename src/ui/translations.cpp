#include "ui/translations.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tesmara::ui {

namespace {

const QLocale kChinese{QLocale::Chinese, QLocale::China};

// Qt's own Chinese catalog lacks the type column of its file dialog; ours
// carries those texts in Qt's context.
[[maybe_unused]] constexpr struct {
    const char* source;
    const char* comment;
} kQtCatalogGaps[] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "File Folder", "Match Windows Explorer"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Drive", ""),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Unknown", ""),
};

// Owned by the application, so they live as long as it translates.
bool loadCatalog(QCoreApplication& app, const QString& name, const QStringList& folders) {
    auto* translator = new QTranslator(&app);
    for (const QString& folder : folders) {
        if (translator->load(kChinese, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

}  // namespace

bool installTranslations(QCoreApplication& app) {
    loadCatalog(app, QStringLiteral("tesmara"), {QStringLiteral(":/i18n")});
    const QStringList qtFolders{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    return loadCatalog(app, QStringLiteral("qtbase"), qtFolders);
}

}  // namespace tesmara::ui
