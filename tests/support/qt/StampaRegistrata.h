#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/ui/PrintService.h"

namespace testsupport {

// A printer that keeps every document it is given and answers with `esito`.
class StampaRegistrata : public ui::PrintService {
 public:
  struct Documento {
    QString titolo;
    QStringList righe;
  };

  ui::EsitoStampa stampaRighe(const QStringList& righe, const QString& titolo) override {
    documenti.push_back({titolo, righe});
    return esito;
  }

  std::vector<Documento> documenti;
  ui::EsitoStampa esito = ui::EsitoStampa::stampata();
};

}  // namespace testsupport
