#pragma once

#include <functional>

// A window whose user's clicks and keys each make one action of what it edits (a table window
// of a design): the application delivers each such event to the window or its children inside
// the window's scope.
class CInputScope {
public:
    virtual ~CInputScope() = default;
    virtual void DeliverInput(const std::function<void()>& deliver) = 0;
};
