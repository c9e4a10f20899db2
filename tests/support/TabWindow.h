#pragma once

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

// A view in a shown window as wide as the menu's tab content (342), as a tab stands in the menu.
template <class View> struct TabWindow
{
    QWidget window;
    View* view;

    template <class... Args> explicit TabWindow(Args&&... args) : view(new View(std::forward<Args>(args)...))
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
        window.setFixedWidth(342);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window is not shown");
    }
};
