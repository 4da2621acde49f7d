#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace legacy {

// The listing window's own surface, on which the interactive frame input
// prints its lines and draws its sketch: lines of fixed-pitch text from the
// print position, straight lines and texts at points in pixels. It keeps what
// it shows since it was last cleared; a test can have it record every operation.
class SuperficieLista : public QWidget {
  Q_OBJECT

 public:
  struct Segmento {
    QPointF da, a;
  };
  struct Scritta {
    QPointF punto;  // top-left corner
    QString testo;
  };
  // One operation, as recorded.
  struct Operazione {
    enum class Tipo { Pulisci, Stampa, Segmento, Scritta } tipo;
    QString testo;    // Stampa, Scritta
    bool aCapo = false;  // Stampa: with a line end
    QPointF da, a;    // Segmento; Scritta: da
  };

  explicit SuperficieLista(QWidget* parent = nullptr);

  // Empties the surface; the print position goes back to the top-left.
  void pulisci();
  // The text at the print position; with a line end the position moves to
  // the start of the next line, without it just after the text.
  void stampa(const QString& testo, bool aCapo = true);
  void linea(QPointF da, QPointF a);
  void scritta(QPointF punto, const QString& testo);

  // What the surface shows: the printed lines (the last one possibly open),
  // the segments and the texts since the last clear.
  const QStringList& righe() const { return righe_; }
  const std::vector<Segmento>& segmenti() const { return segmenti_; }
  const std::vector<Scritta>& scritte() const { return scritte_; }
  // From now on every operation is kept in registro(). Off unless asked for,
  // so that a long session does not pile up what it once drew. Test seam:
  // only the tests ask for it.
  void avviaRegistro() { registrando_ = true; }
  const std::vector<Operazione>& registro() const { return registro_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList righe_;
  bool rigaAperta_ = false;
  std::vector<Segmento> segmenti_;
  std::vector<Scritta> scritte_;
  void registra(Operazione operazione);

  std::vector<Operazione> registro_;
  bool registrando_ = false;
};

}  // namespace legacy
