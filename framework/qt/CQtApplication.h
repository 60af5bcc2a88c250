#pragma once

#include <QApplication>

// The program's QApplication: every event is delivered under the installed failure guard, so an
// exception thrown by a handler is abandoned before it can unwind through Qt. A click or key in a
// window that is an input scope is delivered inside that scope.
class CQtApplication : public QApplication {
public:
    CQtApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
