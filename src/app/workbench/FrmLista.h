#pragma once

#include <QListWidget>
#include <QMainWindow>
#include <QStringList>
#include <string>

#include "app/ui/Windows.h"
#include "app/workbench/ListatoTelaio.h"

class QPushButton;

namespace context {
class AppContext;
}

namespace workbench {

// The listing ListaRisultati: lines of fixed-pitch text in the order appended.
class ListaRisultati : public QListWidget, public Listato {
  Q_OBJECT

 public:
  explicit ListaRisultati(QWidget* parent = nullptr);

  void pulisci() override { clear(); }
  void aggiungi(const std::string& riga) override { aggiungi(QString::fromStdString(riga)); }
  void aggiungi(const QString& riga) { addItem(riga); }
  QStringList righe() const;
};

// The listing window of the workbench: shown maximised by whoever fills it;
// its printer button prints the listing. Its hidden controls serve the older
// prompt-driven frame input.
class FrmLista : public QMainWindow, public ui::RegisteredWindow {
  Q_OBJECT

 public:
  explicit FrmLista(context::AppContext& context);

  ListaRisultati& listaRisultati() { return *list3_; }
  QListWidget& list1() { return *list1_; }
  QListWidget& list2() { return *list2_; }
  QPushButton& command1() { return *command1_; }

  // Prints every line of the listing; a PDF or a failure is told to the user,
  // the listing stays either way.
  void stampaLista();
  // The listing becomes the member checks' header line alone.
  void intestazioneVerifica();

 protected:
  // Another job opened: dropped with the listing of the other job's frame.
  JobBinding jobBinding() const override { return JobBinding::Unload; }

 private:
  context::AppContext& context_;
  ListaRisultati* list3_;
  QListWidget* list1_;
  QListWidget* list2_;
  QPushButton* command1_;
};

}  // namespace workbench
