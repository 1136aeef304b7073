// The main of the widget tests: one Application for the whole run, on the
// offscreen platform so that no display is needed and nothing shows.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/Application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    // The user's own configuration (the sound switch) is never read: the
    // tests' is an empty folder of their own.
    const QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    memvane::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
