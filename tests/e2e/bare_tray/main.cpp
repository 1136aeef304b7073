// The smallest honest Qt 6 tray program: one icon, one menu, nothing else.
// The end-to-end harness checks itself against it, and the performance
// comparisons measure Memvane against it (time to icon, memory, wake-ups).
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap picture(16, 16);
    picture.fill(QColor(0x20, 0x60, 0xc0));

    QMenu menu;
    menu.addAction(QStringLiteral("E&xit"), &app, &QCoreApplication::quit);

    QSystemTrayIcon icon{QIcon(picture)};
    icon.setToolTip(QStringLiteral("Bare Tray"));
    icon.setContextMenu(&menu);
    icon.show();

    // "--alternate": two pictures every 500 ms, the floor for an alerting
    // tray icon in the performance comparison.
    QPixmap other(16, 16);
    other.fill(QColor(0xc0, 0x40, 0x20));
    const QIcon pictures[] = {QIcon(picture), QIcon(other)};
    int shown = 0;
    QTimer cycle;
    QObject::connect(&cycle, &QTimer::timeout, &icon, [&] {
        shown = 1 - shown;
        icon.setIcon(pictures[shown]);
    });
    if (QApplication::arguments().contains(QStringLiteral("--alternate"))) {
        cycle.start(500);
    }

    return QApplication::exec();
}
