#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace memvane {

// The languages the user reads, best first, as gettext programs pick them:
// LANGUAGE (a list such as "de:en"), else the first of LC_ALL, LC_MESSAGES
// and LANG that is set. Qt reads these into `uiLanguages`; `messagesLocale`
// is that first set one of LC_ALL, LC_MESSAGES and LANG. As in gettext, a C
// or POSIX locale (or none) means the program's own English whatever
// LANGUAGE says, so `LANG=C memvane` shows the original texts; and the list
// ends at the first English entry, since English needs no translation.
QStringList translationLanguages(const QStringList& uiLanguages, const QString& messagesLocale);

// translationLanguages() of this process's environment.
QStringList userLanguages();

// The program's translation into the first of `languages` that it has one
// for, and Qt's own translation of its standard texts (a line edit's
// menu, the buttons of a message box) into the same language where that is
// installed; both installed into the application object, which must exist,
// for as long as this object lives. With no such language nothing is
// installed, and every text stays the program's own.
class Translation final {
public:
    explicit Translation(const QStringList& languages);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    // The language installed ("de"), or empty for none.
    const QString& language() const { return language_; }

private:
    QTranslator program_;
    QTranslator qt_;
    QString language_;
};

}  // namespace memvane
