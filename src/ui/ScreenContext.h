#pragma once

namespace medvale {
class Session;
}

namespace medvale::ui {

class ScreenRegistry;

// What every screen is made with: the session and the registry through which it opens other screens.
struct ScreenContext {
    Session& session;
    ScreenRegistry& screens;
};

} // namespace medvale::ui
