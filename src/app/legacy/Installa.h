#pragma once

namespace context {
class AppContext;
}

namespace legacy {

// Registers the load hooks of the legacy commands: each window, every time it
// is built afresh, gets its hidden controls and its companion. Called once,
// after the context exists and before any window is loaded.
void installa(context::AppContext& context);

}  // namespace legacy
