#pragma once

#include <vector>

#include <QApplication>
#include <QMainWindow>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Keys as a keyboard sends them: to the application's focus widget, wherever the last click or
// the program put it, never to a widget the test picks. A key nobody would receive fails.
namespace focus_keys {

inline void Activate(QWidget* window)
{
    if (QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        << window->metaObject()->className() << " did not become the active window";
}

// Without a window manager (the offscreen platform) a dialog shown is not made the active window,
// and no window takes the activation back when one closes: the keyboard goes where a desktop
// sends it, to the modal dialog, else to the active window, else to the main window, else to the
// one window shown.
inline void ActivateAsTheDesktopWould()
{
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr && QApplication::activeWindow() != nullptr)
        return;
    std::vector<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowType() != Qt::ToolTip)
            shown.push_back(top);
    }
    for (QWidget* top : shown) {
        if (window == nullptr && qobject_cast<QMainWindow*>(top) != nullptr)
            window = top;
    }
    if (window == nullptr && shown.size() == 1)
        window = shown.front();
    if (window != nullptr)
        Activate(window);
}

// A click as the desktop delivers it: the window clicked becomes the active one first.
inline void Click(QWidget* widget)
{
    Activate(widget->window());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The focus widget, or the active window itself where no widget of it takes the focus (an empty
// main window), as the window system delivers a key.
inline QWidget* Target()
{
    ActivateAsTheDesktopWould();
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        focus = QApplication::activeWindow();
    EXPECT_NE(focus, nullptr) << "no window takes the keys";
    return focus;
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* focus = Target())
        QTest::keyClick(focus, key, modifiers);
}

inline void Press(char key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* focus = Target())
        QTest::keyClick(focus, key, modifiers);
}

inline void Type(const QString& text)
{
    // Each key goes where the one before it left the focus (the first may open an editor).
    for (const QChar c : text) {
        if (QWidget* focus = Target())
            QTest::keyClicks(focus, QString(c));
    }
}

} // namespace focus_keys
