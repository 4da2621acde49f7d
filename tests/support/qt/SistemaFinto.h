#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/ui/AvvioProgramma.h"
#include "app/ui/RegistroSistema.h"

namespace testsupport {

// A registry of the test's own: keys by (root, path), values by name. It
// keeps the keys opened and not yet closed.
class RegistroFinto : public ui::RegistroSistema {
 public:
  void metti(const QString& percorso, const QString& nome, std::uint32_t tipo, std::vector<unsigned char> dati,
             std::uint32_t radice = kLocalMachine) {
    chiavi_[{radice, percorso}][nome] = Valore{tipo, std::move(dati)};
  }
  // A text value, with or without its terminating zero.
  void mettiTesto(const QString& percorso, const QString& nome, const QByteArray& testo, bool zeroFinale = true) {
    std::vector<unsigned char> dati(testo.begin(), testo.end());
    if (zeroFinale) dati.push_back(0);
    metti(percorso, nome, kTesto, std::move(dati));
  }

  std::optional<Chiave> apri(std::uint32_t radice, const QString& percorso) override {
    auto found = chiavi_.find({radice, percorso});
    if (found == chiavi_.end()) return std::nullopt;
    const Chiave chiave = ++ultima_;
    aperte_[chiave] = &found->second;
    return chiave;
  }
  std::optional<Valore> leggi(Chiave chiave, const QString& nome, std::size_t capienza) override {
    auto aperta = aperte_.find(chiave);
    if (aperta == aperte_.end()) return std::nullopt;
    auto valore = aperta->second->find(nome);
    if (valore == aperta->second->end() || valore->second.dati.size() > capienza) return std::nullopt;
    return valore->second;
  }
  void chiudi(Chiave chiave) override { aperte_.erase(chiave); }

  std::size_t chiaviAperte() const { return aperte_.size(); }

 private:
  std::map<std::pair<std::uint32_t, QString>, std::map<QString, Valore>> chiavi_;
  std::map<Chiave, std::map<QString, Valore>*> aperte_;
  Chiave ultima_ = 0;
};

// Records every program it is asked to start and answers with `riesce`.
class AvvioRegistrato : public ui::AvvioProgramma {
 public:
  struct Avvio {
    QString programma;
    QStringList argomenti;
    bool operator==(const Avvio&) const = default;
  };

  bool avvia(const QString& programma, const QStringList& argomenti) override {
    avvii.push_back({programma, argomenti});
    return riesce;
  }

  std::vector<Avvio> avvii;
  bool riesce = true;
};

}  // namespace testsupport
