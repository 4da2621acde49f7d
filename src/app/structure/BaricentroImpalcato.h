#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/context/ModoClick.h"
#include "app/db/Value.h"
#include "app/job/Writes.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace context {
class AppContext;
}

namespace structure {

class Centro;

// The floor area and centre-of-mass tool of the structure window: its panel
// Picture2, the vertices picked on the plan (columns in the click mode
// ModoClick::CalcAreaPilastro, free points in ModoClick::CalcAreaLibera), the computation and the saves of the
// storey's area, centre of mass and seismic weight.
class BaricentroImpalcato : public QObject {
  Q_OBJECT

 public:
  BaricentroImpalcato(Centro& centro, context::AppContext& context, QWidget* central);

  // The panel in the drawing area's upper right corner.
  void colloca(QRect area);

  void avviaCalcoloBaricentro();  // MnuCalcBaricImpalc
  void sceltaVerticiPilastri();   // Option1
  void sceltaVerticiLiberi();     // Option2
  // A press on column label k, before its click: the column editor stands on
  // the column; in ModoClick::CalcAreaPilastro the column is a vertex.
  void aggiungiVerticePilastro(int k);
  // The free vertex of a press on the bare drawing, in ModoClick::CalcAreaLibera.
  void aggiungiVerticeLibero(QPointF world);
  // The plan drawn again (another storey) clears the click mode: an area tool
  // still open goes on picking as its option says.
  void riprendiModoArea();
  void calcolaAreaBaricentro();     // "Calcola"
  void azzeraPoligonoImpalcato();   // "Reset"
  void chiudiPannelloBaricentro();  // "Chiudi"
  // The tool emptied as its "Reset" empties it (vertices, results), without
  // its message, its panel closed and ListaInfoElemento hidden.
  void azzeraStrumentoArea();
  void salvaBaricentroPiano();       // "Salva per Piano  selez."
  void salvaBaricentroTuttiPiani();  // "Salva per tutti i Piani"
  // Storeys saved elsewhere: the weight box, while it shows the weight read,
  // and the weight read follow the weight stored now on the storey the tool
  // read it on. Throws db::Error.
  void rileggiPeso();

  // A weight typed in Text8 and not stored (a text the box refuses
  // included), while the tool holds the weight of the storey it started on.
  bool pesoInSospeso() const;
  // Before what is typed in Text8 would go (the panel closed, another storey
  // chosen, the tool started again, a way out of `finestra`):
  // "Salvare le modifiche?" (Sì stores it, No puts back the weight stored).
  // False when it stays typed.
  bool chiediPesoDigitato(const QString& finestra);
  // The weight typed stored on the storey the tool started on, over the
  // weight read there. False when refused or not stored (told): it stays typed.
  [[nodiscard]] bool salvaPeso();
  // The box back to the weight stored on that storey.
  void scartaPeso();

  QWidget* pannello() const { return pannello_; }
  // The holders other commands share: List2, List3 (vertex x and y as box
  // texts), Text4, Text5 (area, Xm as box texts), Text8 (the weight).
  QListWidget* verticiX() const { return verticiX_; }
  QListWidget* verticiY() const { return verticiY_; }
  QLineEdit* casellaArea() const { return area_; }
  QLineEdit* casellaXm() const { return xm_; }
  QLineEdit* casellaPeso() const { return peso_; }

 protected:
  // The pointer over the panel gets the arrow back.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // `modo` started, its end closing the panel when another tool's mode takes the plan.
  void avviaModo(context::ModoClick modo);
  // Empties List2, List3 and List11.
  void svuotaListe();
  // The lists, the result labels and boxes ("0") of "Reset"; no valid result.
  void svuotaRisultati();
  // One transaction writing what is typed in the floor window (when loaded),
  // then the four values of the panel into the job's Piano rows (all of
  // them, or storey `piano`); false after a reported failure, which writes
  // nothing. A weight typed over one another window changed since it was
  // read is refused, naming the storey.
  bool scriviValoriPiano(std::optional<std::int64_t> piano);
  // The write of scriviValoriPiano with the floor window closed: a failure
  // told, saying the values typed stay in the panel. True when written.
  bool salvaValoriPiano(const std::function<void()>& scrivi);
  // WiPiano as stored now on the storey (NULL without the storey). Throws db::Error.
  db::Value pesoOra(std::int64_t piano) const;
  std::int64_t job() const;

  Centro& centro_;
  context::AppContext& context_;
  QListWidget* verticiX_ = nullptr;         // List2
  QListWidget* verticiY_ = nullptr;         // List3
  QWidget* pannello_ = nullptr;             // Picture2
  QRadioButton* sceltaPilastri_ = nullptr;  // Option1 "Pilastri"
  QRadioButton* sceltaLibera_ = nullptr;    // Option2 "Area Libera"
  QLabel* testoArea_ = nullptr;             // Label12
  QLabel* testoBaricentro_ = nullptr;       // Label13
  QLineEdit* peso_ = nullptr;               // Text8
  QListWidget* numeriPilastri_ = nullptr;   // List11
  QLineEdit* area_ = nullptr;               // Text4
  QLineEdit* xm_ = nullptr;                 // Text5
  QLineEdit* ym_ = nullptr;                 // Text7
  // A "Calcola" gave a valid area and centre of mass, not reset since.
  bool risultatoValido_ = false;
  // The storey the area tool started on and its WiPiano as read there, then as saved.
  std::optional<job::StoreyWeight> pesoLetto_;
  // Text8 as the tool put it or last stored it: anything else is typed and not stored.
  QString pesoFermo_;
};

}  // namespace structure
