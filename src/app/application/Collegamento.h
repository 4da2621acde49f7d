#pragma once

namespace context {
class AppContext;
}

namespace application {

// Wires each view of the context to the window class that shows it. Called
// once, after the context exists and before any window is loaded.
void collegaFinestre(context::AppContext& context);

}  // namespace application
