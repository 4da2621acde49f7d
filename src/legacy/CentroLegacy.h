#pragma once

#include <QObject>

namespace model {
class AppContext;
}
namespace structure {
class Centro;
}

namespace legacy {

// The legacy commands of the structure window: the handlers of the hidden
// controls that the load hook adds to Centro. A child of the window, built
// with it and gone with it.
class CentroLegacy : public QObject {
  Q_OBJECT

 public:
  CentroLegacy(structure::Centro& centro, model::AppContext& context);

  static CentroLegacy& of(structure::Centro& centro);

 private:
  structure::Centro& centro_;
  model::AppContext& context_;
};

}  // namespace legacy
