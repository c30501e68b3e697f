/*
 * Gives a tab widget two shortcuts, owned by it, that step one page forward or back.
 */
#include "common/TabKeysGui.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

void AddTabSwitchKeys(QTabWidget* ATabs) {
    const auto add = [ATabs](const QList<QKeySequence>& AKeys, int AStep) {
        auto* shortcut = new QShortcut(ATabs);
        shortcut->setKeys(AKeys);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, ATabs, [ATabs, AStep] {
            const int count = ATabs->count();
            if (count > 1) {
                // Adding count keeps the sum from going negative: with three pages, stepping back
                // from page 0 gives (0 - 1 + 3) % 3 = 2.
                ATabs->setCurrentIndex((ATabs->currentIndex() + AStep + count) % count);
            }
        });
    };
    add({QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1);
    // Shift turns Tab into Backtab on most keyboards, but not on all.
    add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        -1);
}
