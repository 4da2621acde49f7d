/*
 * Keeps three lists of what is shown: printed lines, segments and texts at points. Each change
 * updates its list, passes a copy to registra and calls update(). paintEvent then redraws
 * everything from those lists, so every repaint rebuilds the whole picture from state.
 */
#include "app/legacy/SuperficieLista.h"

#include <QFontMetricsF>
#include <QPainter>
#include <utility>

#include "app/ui/WindowUtils.h"

namespace legacy {

SuperficieLista::SuperficieLista(QWidget* parent) : QWidget(parent) {
  setObjectName("SuperficieLista");
  setFont(ui::fixedPitchFont(9));
  setAutoFillBackground(true);
  QPalette sfondo = palette();
  sfondo.setColor(QPalette::Window, Qt::white);
  setPalette(sfondo);
}

void SuperficieLista::pulisci() {
  righe_.clear();
  // Reset along with righe_: an open line left set over an empty list would make the next stampa
  // append to righe_.last() of nothing.
  rigaAperta_ = false;
  segmenti_.clear();
  scritte_.clear();
  registra({Operazione::Tipo::Pulisci, {}, false, {}, {}});
  update();
}

void SuperficieLista::stampa(const QString& testo, bool aCapo) {
  // An open line takes the text. For example, stampa("A", false) then stampa("B") gives the single
  // line "AB", now closed.
  if (rigaAperta_) righe_.last() += testo;
  else righe_.append(testo);
  rigaAperta_ = !aCapo;
  registra({Operazione::Tipo::Stampa, testo, aCapo, {}, {}});
  update();
}

void SuperficieLista::linea(QPointF da, QPointF a) {
  segmenti_.push_back({da, a});
  registra({Operazione::Tipo::Segmento, {}, false, da, a});
  update();
}

void SuperficieLista::scritta(QPointF punto, const QString& testo) {
  scritte_.push_back({punto, testo});
  registra({Operazione::Tipo::Scritta, testo, false, punto, {}});
  update();
}

void SuperficieLista::registra(Operazione operazione) {
  if (registrando_) registro_.push_back(std::move(operazione));
}

void SuperficieLista::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setFont(font());
  const QFontMetricsF metrica(font(), this);
  double y = 0;
  for (const QString& riga : righe_) {
    // drawText places the baseline, hence the ascent added; line k starts k line spacings from the
    // top.
    p.drawText(QPointF(0, y + metrica.ascent()), riga);
    y += metrica.lineSpacing();
  }
  for (const Segmento& s : segmenti_) p.drawLine(s.da, s.a);
  for (const Scritta& s : scritte_) p.drawText(QPointF(s.punto.x(), s.punto.y() + metrica.ascent()), s.testo);
}

}  // namespace legacy
