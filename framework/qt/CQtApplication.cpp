#include "framework/qt/CQtApplication.h"

#include <QWidget>

#include "framework/CFailureGuard.h"
#include "framework/qt/CInputScope.h"

namespace {

bool IsUserInput(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

} // namespace

CQtApplication::CQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CQtApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    const auto deliver = [&] { handled = QApplication::notify(receiver, event); };
    CInputScope* scope = nullptr;
    if (IsUserInput(event->type()) && receiver->isWidgetType())
        scope = dynamic_cast<CInputScope*>(static_cast<QWidget*>(receiver)->window());
    if (scope != nullptr)
        CFailureGuard::Run([&] { scope->DeliverInput(deliver); });
    else
        CFailureGuard::Run(deliver);
    return handled;
}
