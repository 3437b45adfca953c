/*
 * One event filter, shared by the line edits of a window, steps in before a field handles a
 * double-click, a copy key or a context menu. Where it returns true the field never sees the
 * event; where it returns false the field's own handling runs, which is how copying a selection
 * keeps working.
 */
#include "FieldClipboard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {

void CopyWhole(const QLineEdit* field) {
    // An empty field leaves the clipboard's earlier contents alone.
    if (!field->text().isEmpty()) QGuiApplication::clipboard()->setText(field->text());
}

class CopyWholeFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field) return false;
        switch (event->type()) {
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                field->setFocus(Qt::MouseFocusReason);
                field->selectAll();
                // Passed on, the double-click would make the field select just the word under the
                // pointer.
                return true;
            case QEvent::KeyPress:
                if (field->hasSelectedText() ||
                    !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
                    return false;
                CopyWhole(field);
                return true;
            case QEvent::ContextMenu:
                if (field->hasSelectedText()) return false;
                ShowMenu(field, static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            default:
                return false;
        }
    }

  private:
    // The menu's Copy: named so by newer Qt, and shown with Copy's shortcut by every one.
    static QAction* CopyActionOf(QMenu* menu) {
        // Qt's menu text carries the shortcut after a tab, as in "Copy\tCtrl+C", so the match
        // holds in any language.
        const QString shortcut =
            QLatin1Char('\t') + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-copy") ||
                action->text().endsWith(shortcut))
                return action;
        }
        return nullptr;
    }

    // The field's own menu, its Copy taking the whole text.
    static void ShowMenu(QLineEdit* field, const QPoint& at) {
        // exec() runs an event loop in which the field, the menu's parent, may be destroyed; the
        // pointer is then null and the delete harmless.
        QPointer<QMenu> menu = field->createStandardContextMenu();
        if (QAction* copy = CopyActionOf(menu)) {
            // Without a selection Qt's own Copy is disabled and would copy nothing, so both its
            // connection and its state are replaced.
            copy->disconnect();
            copy->setEnabled(!field->text().isEmpty());
            QObject::connect(copy, &QAction::triggered, field, [field] { CopyWhole(field); });
        }
        menu->exec(at);
        delete menu;
    }
};

}  // namespace

void CopyFieldsWhole(QWidget* window) {
    auto* filter = new CopyWholeFilter(window);
    // Fields added to the window after this call are not covered.
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) field->installEventFilter(filter);
}
