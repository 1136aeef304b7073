#include "platform/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QtGlobal>

namespace memvane {

namespace {

// Where the program's translations are compiled into it.
const QString& programTranslationFolder() {
    static const QString kFolder = QStringLiteral(":/i18n");
    return kFolder;
}

// "de" of "de-Latn-DE", "de_DE.UTF-8" or "de".
QString languageOf(const QString& name) {
    qsizetype end = 0;
    while (end < name.size() && name.at(end).isLetter()) {
        ++end;
    }
    return name.left(end).toLower();
}

bool isCLocale(const QString& locale) {
    return locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX") ||
           locale.startsWith(QLatin1String("C."));
}

}  // namespace

QStringList translationLanguages(const QStringList& uiLanguages, const QString& messagesLocale) {
    QStringList languages;
    if (isCLocale(messagesLocale)) {
        return languages;
    }
    for (const QString& name : uiLanguages) {
        const QString language = languageOf(name);
        if (language == QLatin1String("en")) {
            break;
        }
        // "C" and names Qt could not read: passed by, as gettext does.
        if (language.size() < 2) {
            continue;
        }
        // "de-DE" as the file names have it: "de_DE".
        QString fileName = name;
        fileName.replace(QLatin1Char('-'), QLatin1Char('_'));
        languages.append(fileName);
    }
    return languages;
}

QStringList userLanguages() {
    QString messagesLocale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messagesLocale = qEnvironmentVariable(variable);
        if (!messagesLocale.isEmpty()) {
            break;
        }
    }
    return translationLanguages(QLocale::system().uiLanguages(), messagesLocale);
}

Translation::Translation(const QStringList& languages) {
    for (const QString& language : languages) {
        // "memvane_de_DE" is tried, then "memvane_de".
        if (program_.load(QStringLiteral("memvane_") + language, programTranslationFolder())) {
            break;
        }
    }
    if (program_.isEmpty()) {
        return;
    }
    language_ = program_.language();
    QCoreApplication::installTranslator(&program_);
    // Qt's texts in the language of the program's, or in English with it.
    if (qt_.load(QStringLiteral("qtbase_") + language_,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_);
    }
}

Translation::~Translation() {
    QCoreApplication::removeTranslator(&qt_);
    QCoreApplication::removeTranslator(&program_);
}

}  // namespace memvane
