/*
 * Installs Qt's Japanese translator on the first call and repeats that call's result afterwards.
 */
#include "shell/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

bool install_qt_japanese() {
  // Static because the application keeps only a pointer to it.
  static QTranslator translator;
  // Runs once, so a failure is reported once and not retried.
  static const bool installed = [] {
    if (translator.load(QStringLiteral("qt_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&translator))
      return true;
    std::fprintf(stderr, "kobu: Qt's Japanese translation is missing; Qt's own dialogs stay in English\n");
    return false;
  }();
  return installed;
}
