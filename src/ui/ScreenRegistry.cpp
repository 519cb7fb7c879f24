/*
 * Keeps screen factories by name and places the screens they make in the work area, with at most
 * one visible window per name. open first looks for a visible window whose screen has that
 * objectName, and calls the factory only when there is none.
 */
#include "ui/ScreenRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

namespace medvale::ui {

ScreenRegistry::ScreenRegistry(QMdiArea& workArea, Session& session)
    : workArea_(workArea)
    , session_(session) {
    // A dialog opened over a maximised screen keeps its own size and place.
    workArea_.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
}

void ScreenRegistry::add(const QString& name, ScreenFactory factory) {
    // A second add under the same name replaces the earlier factory.
    factories_.insert(name, std::move(factory));
}

Screen* ScreenRegistry::find(const QString& name) const {
    for (QMdiSubWindow* window : workArea_.subWindowList()) {
        auto* screen = qobject_cast<Screen*>(window->widget());
        // A window being closed is hidden before it goes.
        if (screen != nullptr && screen->objectName() == name && !window->isHidden())
            return screen;
    }
    return nullptr;
}

Screen* ScreenRegistry::open(const QString& name) {
    if (Screen* screen = find(name)) {
        auto* window = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        if (window->isMinimized())
            window->showNormal();
        workArea_.setActiveSubWindow(window);
        return screen;
    }
    const auto factory = factories_.constFind(name);
    if (factory == factories_.constEnd())
        throw std::out_of_range("No screen is registered as " + name.toStdString());

    Screen* screen = (*factory)(ScreenContext{session_, *this});
    // A screen carrying another objectName is refused, because find matches on objectName and
    // would never find it again.
    if (screen->objectName() != name) {
        delete screen;
        throw std::logic_error("The screen registered as " + name.toStdString() + " has another name");
    }
    QMdiSubWindow* window = workArea_.addSubWindow(screen);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The opening work runs before the window is shown, so the screen appears already filled.
    screen->openScreen();
    if (screen->opensMaximized())
        window->showMaximized();
    else
        window->show();
    workArea_.setActiveSubWindow(window);
    return screen;
}

Screen* ScreenRegistry::handOff(const QString& name, const HandOff& values) {
    Screen* screen = open(name);
    // A new screen has already run load() inside open, so the values load on top of it; a screen
    // that was open already keeps its state and only loads the values.
    screen->acceptHandOff(values);
    return screen;
}

} // namespace medvale::ui
